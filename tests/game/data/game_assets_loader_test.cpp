/*
 * Checks how authored JSON content becomes a GameAssets registry and which messages the log gets
 * on the way. One fixture writes a small, consistent content folder to a temporary place; a test
 * overwrites or removes a file there, starts a LogCapture, then calls Load, which reads the folder
 * and initializes the result. The capture has to exist before the load, because the messages are
 * written during it. Tests on bad input look at both the message, which names the file and the
 * JSON path, and what is left in the registry. The last fixture runs the same loader over the
 * repository's own content and checks rules between its assets.
 */
#include "engine/core/log.h"
#include "game/data/game_assets_loader.h"
#include "game/data/json_object_reader.h"
#include "tests/game/data/fake_upgrade_levels.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// A small content folder that loads without a message; tests replace one file at a time.
class GameAssetsLoaderTest : public ::testing::Test {
protected:
    // The files refer to one another by name: the trade needs Corn, Soft and Pipe, the level needs
    // Soft and all three upgrades, and the content infos are priced in Soft. A test that replaces
    // one file has to keep the names the others use, or expect further errors from them.
    void SetUp() override {
        m_folder.Write(GameAssetsLoader::RegistryFile,
                       R"({"initializeFunctions": ["InitializeVok"],
                           "vokGameAssets": {"buffAssetList": [{"type": "Money", "name": "Cash"}]}})");
        m_folder.Write(GameAssetsLoader::CurrenciesFile, R"({
            "mainCurrencyAssetList": [{"name": "Soft", "sprite": {"shape": "coin"},
                                       "currencyColor": "#FFC83D"}],
            "secondaryCurrencyAssetList": [{"name": "Corn", "sprite": {"shape": "corn"},
                                            "currencyColor": "#F2D04B80", "stackable": true}]})");
        // Three upgrades, because a level naming fewer than three is refused.
        m_folder.Write(GameAssetsLoader::UpgradesFile, R"({"upgrades": [)" + Upgrade("Pipe") + "," +
                                                           Upgrade("Spray") + "," +
                                                           Upgrade("Tank") + "]}");
        m_folder.Write(GameAssetsLoader::TradesFile,
                       R"({"trades": [{"name": "CornToSoft", "baseCurrencyType": "Corn",
                                       "currencyGivenType": "Soft", "upgradeAsset": "Pipe",
                                       "m_valueMultiplier": 2}]})");
        // One info for each of the three types; a type without a valid info is reported as an
        // error, which would break the tests that count errors.
        m_folder.Write(GameAssetsLoader::ContentsFile,
                       R"({"unlockableContentInfoArray": [)" + Info("CHARACTER_SKIN") + "," +
                           Info("HAIRCUT") + "," + Info("ACCESSORIES") + "]}");
        m_folder.Write(GameAssetsLoader::PlantsFile,
                       R"({"plantVisuals": [{"name": "Daisy", "category": ["Flower"],
                                             "model": "daisy"}]})");
        m_folder.Write(GameAssetsLoader::LevelsFile,
                       R"({"gameLevels": [)" + Level("Garden") + "]}");
        m_folder.Write(GameAssetsLoader::ButtonPresetsFile,
                       R"({"buttonColorPresets": [{"name": "Blue", "mainColor": "#0000FF"}]})");
    }

    // The extra text goes behind the standard fields and must start with its own comma. It may
    // repeat a key: the later one is read, so `, "priceMultiplier": 0` replaces the 1.5 written
    // before it.
    static std::string Upgrade(const std::string& name, const std::string& extra = {}) {
        return R"({"name": ")" + name + R"(", "upgradeDisplayName": ")" + name +
               R"(", "upgradeCurrencyAsset": "Soft", "firstUpgradePrice": 10,
                  "priceMultiplier": 1.5, "upgradeBaseValue": 2, "upgradeValueMultiplier": 1.1)" +
               extra + "}";
    }
    // Without contents the array gets one free default entry, since an info whose default content
    // is missing or bad is refused. Given contents are pasted as raw JSON elements, separated by
    // commas and without the brackets.
    static std::string Info(const std::string& type, const std::string& contents = {}) {
        return R"({"name": ")" + type + R"(", "unlockableContentType": ")" + type +
               R"(", "priceCurrency": "Soft", "firstBuyPrice": 100, "classicBuyPrice": 300,
                  "unlockableContentArray": [)" +
               (contents.empty() ? R"({"name": "Default", "displayName": "Default"})" : contents) +
               "]}";
    }
    // The upgrades are a raw JSON array, brackets included. Their order matters, as LevelAsset
    // finds an upgrade by its place: Tank, the third, is the one at MaxWaterAmountIndex.
    static std::string Level(const std::string& name,
                             const std::string& upgrades = R"(["Pipe", "Spray", "Tank"])") {
        return R"({"name": ")" + name + R"(", "layout": "world_1", "currencyKeys": ["Soft"],
                   "m_upgradeAssets": )" +
               upgrades + "}";
    }

    // Gives the path as the loader prints it at the start of a message, so that the tests can
    // compare whole messages.
    std::string File(std::string_view relative) const {
        return (m_folder.Path() / relative).string();
    }
    // Initialize has to follow the load: it builds the dictionaries behind the lookups and runs
    // the functions named in the registry file.
    std::unique_ptr<GameAssets> Load() {
        auto assets = GameAssetsLoader::Load(m_folder.Path());
        assets->Initialize();
        return assets;
    }

    Testing::TempFolder m_folder;
};

// Follows one asset of several kinds from its JSON text to the loaded object, including the links
// between them.
TEST_F(GameAssetsLoaderTest, SmallContentLoadsWithoutMessages) {
    LogCapture log;
    const auto assets = Load();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

    const CurrencyAsset* corn = assets->GetCurrencyAsset("Corn");
    ASSERT_NE(corn, nullptr);
    EXPECT_TRUE(corn->stackable);
    EXPECT_EQ(corn->sprite.shape, "corn");
    // Eight hex digits carry alpha in the last pair: #F2D04B80 gives F2, D0, 4B and an alpha of
    // 0x80. The colours with six digits leave it out.
    EXPECT_EQ(corn->currencyColor.ToColor32(), (Engine::Color32{0xF2, 0xD0, 0x4B, 0x80}));

    const TradeAsset* trade = assets->GetTradeAsset("CornToSoft");
    ASSERT_NE(trade, nullptr);
    // Comparing pointers shows that the names in the trade were resolved to the registry's own
    // objects and not to copies of them.
    EXPECT_EQ(trade->baseCurrencyType, corn);
    EXPECT_EQ(trade->currencyGivenType, assets->GetCurrencyAsset("Soft"));
    EXPECT_EQ(trade->upgradeAsset, assets->GetUpgradeAsset("Pipe"));
    Testing::FakeUpgradeLevels levels;
    // The fake holds no levels and answers 0 for Pipe, so the upgrade is worth its base value of
    // 2, which the trade's multiplier of 2 turns into 4.
    EXPECT_EQ(trade->GetValue(levels), 4); // 2 x trunc(2)

    const LevelAsset* level = assets->GetLevel(0);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->upgradeAssets.size(), 3u);
    EXPECT_EQ(level->upgradeAssets[LevelAsset::MaxWaterAmountIndex]->name, "Tank");
    // Level() does not write this field, so 0.8 is the default.
    EXPECT_FLOAT_EQ(level->completionRatioToNextWorld, 0.8f);

    const UnlockableContentInfo* hair =
        assets->GetUnlockableContentInfo(UnlockableContentType::HAIRCUT);
    ASSERT_NE(hair, nullptr);
    // The JSON gives the type only on the info; each content must have received it from the info
    // that holds it.
    EXPECT_EQ(hair->unlockableContentArray[0]->unlockableContentType,
              UnlockableContentType::HAIRCUT);
    // The buff lookup finds something only after InitializeVok has run, so this also shows that
    // the function named in the registry file was called.
    ASSERT_NE(assets->vokGameAssets.GetBuffAsset(BuffType::Money), nullptr);
}

// Entries 0 and 1 are valid and each of the entries 2 to 7 is wrong in its own way. Entry 0 also
// shows that the multiplier and the upgrade may be left out.
TEST_F(GameAssetsLoaderTest, BadTradesAreSkippedAndTheValidOnesKept) {
    m_folder.Write(GameAssetsLoader::TradesFile, R"({"trades": [
        {"name": "A", "baseCurrencyType": "Corn", "currencyGivenType": "Soft"},
        {"name": "B", "baseCurrencyType": "Soft", "currencyGivenType": "Corn", "m_valueMultiplier": 3},
        {"name": "C", "baseCurrencyType": "Corn", "currencyGivenType": "Gold"},
        {"name": "D", "baseCurrencyType": "Corn"},
        {"name": "E", "baseCurrencyType": "Corn", "currencyGivenType": "Soft", "m_valueMultiplier": 1.5},
        {"name": "F", "baseCurrencyType": "Corn", "currencyGivenType": "Soft", "upgradeAsset": "Hose"},
        {"name": "A", "baseCurrencyType": "Corn", "currencyGivenType": "Soft", "colour": "red"},
        7
    ]})");
    LogCapture log;
    const auto assets = Load();
    const std::string f = File(GameAssetsLoader::TradesFile) + ": ";
    EXPECT_TRUE(log.Contains(f + "trades[2].currencyGivenType: unknown currency \"Gold\"",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "trades[3].currencyGivenType: missing field", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(f + "trades[4].m_valueMultiplier: expected an integer", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(f + "trades[5].upgradeAsset: unknown upgrade \"Hose\"", LogLevel::Error));
    // Entry 6 repeats the name of entry 0 and draws two messages: an error for the name and only a
    // warning for the field nobody knows.
    EXPECT_TRUE(log.Contains(f + "trades[6].name: duplicate trade \"A\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "trades[6].colour: unknown field", LogLevel::Warning));
    EXPECT_TRUE(log.Contains(f + "trades[7]: expected an object", LogLevel::Error));
    // One error for each of the entries 2 to 7 makes 6. An error beyond that would mean that one
    // fault is reported twice or that a valid trade was refused.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);

    // Refused trades leave no gap, unlike levels, contents and plants: of 8 entries 2 remain, and
    // they are looked up by name.
    ASSERT_EQ(assets->tradeAssets.size(), 2u);
    EXPECT_EQ(assets->GetTradeAsset("A")->currencyGivenType, assets->GetCurrencyAsset("Soft"));
    EXPECT_EQ(assets->GetTradeAsset("B")->ValueMultiplier(), 3);
    EXPECT_EQ(assets->GetTradeAsset("C"), nullptr);
    // The rest of the registry is untouched.
    EXPECT_EQ(assets->levels().size(), 1u);
}

// Covers a list at the top of a file and one inside an asset, because the outcome differs: the
// first leaves the whole list empty, the second spoils only the asset that holds it.
TEST_F(GameAssetsLoaderTest, ListsLongerThanTheLimitAreRefused) {
    std::string trades;
    // The loop includes the limit itself, so it writes one entry too many: 0 to 1000 makes 1001.
    // The numbered names keep the trades free of duplicates, leaving the length as the only fault.
    for (std::size_t i = 0; i <= JsonObjectReader::ListLimit; ++i) {
        trades += std::string(i == 0 ? "" : ",") + R"({"name": "T)" + std::to_string(i) +
                  R"(", "baseCurrencyType": "Corn", "currencyGivenType": "Soft"})";
    }
    m_folder.Write(GameAssetsLoader::TradesFile, R"({"trades": [)" + trades + "]}");
    std::string keys;
    // Every key is the known currency Soft, so again nothing but the count can be refused.
    for (std::size_t i = 0; i <= JsonObjectReader::ListLimit; ++i) {
        keys += std::string(i == 0 ? "" : ",") + R"("Soft")";
    }
    // The second level is written by hand because Level() has a fixed list of currency keys.
    // Garden stays valid beside it.
    m_folder.Write(
        GameAssetsLoader::LevelsFile,
        R"({"gameLevels": [)" + Level("Garden") + "," +
            R"({"name": "Keys", "layout": "world_1", "m_upgradeAssets": ["Pipe", "Spray", "Tank"], "currencyKeys": [)" +
            keys + "]}]}");
    LogCapture log;
    const auto assets = Load();
    // The list is refused as a whole and not cut down to its first 1000 entries.
    EXPECT_TRUE(assets->tradeAssets.empty());
    EXPECT_TRUE(log.Contains(File(GameAssetsLoader::TradesFile) +
                                 ": trades: 1001 entries, more than the 1000 allowed",
                             LogLevel::Error));
    // Both levels are still there; the refused one is only marked as not usable.
    ASSERT_EQ(assets->levels().size(), 2u);
    EXPECT_FALSE(assets->levels()[1]->usable) << "the level with too many currency keys is refused";
    EXPECT_TRUE(log.Contains(File(GameAssetsLoader::LevelsFile) +
                                 ": gameLevels[1].currencyKeys: 1001 entries, more than the 1000 "
                                 "allowed",
                             LogLevel::Error));
}

// A bad world keeps its place, so the saved world indices of the later ones stay right.
TEST_F(GameAssetsLoaderTest, BadUpgradeIsSkippedAndALevelNamingItKeepsItsPlaceUnusable) {
    // Pipe is the only valid upgrade. Each of the other five has one bad value, appended behind
    // the good one.
    m_folder.Write(GameAssetsLoader::UpgradesFile,
                   R"({"upgrades": [)" + Upgrade("Pipe") + "," +
                       Upgrade("Spray", R"(, "priceMultiplier": 0)") + "," +
                       Upgrade("Tank", R"(, "firstUpgradePrice": -10)") + "," +
                       Upgrade("Extra", R"(, "upgradeCurrencyAsset": 5)") + "," +
                       Upgrade("Limit", R"(, "maxUpgradeLevel": -2)") + "," +
                       Upgrade("Base", R"(, "upgradeBaseValue": -0.5)") + "]}");
    // Garden names upgrades that were skipped, and Short has too few. Orchard names Pipe three
    // times, which meets the minimum of three with the one upgrade that loads.
    m_folder.Write(GameAssetsLoader::LevelsFile,
                   R"({"gameLevels": [)" + Level("Garden") + "," + Level("Short", R"(["Pipe"])") +
                       "," + Level("Orchard", R"(["Pipe", "Pipe", "Pipe"])") + "]}");
    LogCapture log;
    const auto assets = Load();
    const std::string u = File(GameAssetsLoader::UpgradesFile) + ": ";
    const std::string l = File(GameAssetsLoader::LevelsFile) + ": ";
    // Duplicated keys in JSON text keep the last one, so the bad value is what is read.
    EXPECT_TRUE(
        log.Contains(u + "upgrades[1].priceMultiplier: must be greater than 0", LogLevel::Error));
    EXPECT_TRUE(log.Contains(u + "upgrades[2].firstUpgradePrice: expected a non-negative integer",
                             LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(u + "upgrades[3].upgradeCurrencyAsset: expected a text", LogLevel::Error));
    // -1 stands for no limit, so -2 is the first value that is out of range.
    EXPECT_TRUE(log.Contains(u + "upgrades[4].maxUpgradeLevel: must be -1 (no limit) or more",
                             LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(u + "upgrades[5].upgradeBaseValue: must not be negative", LogLevel::Error));
    // Levels are resolved against the upgrades that passed their checks, so a bad upgrade shows up
    // a second time here, as an unknown name in the level that uses it.
    EXPECT_TRUE(log.Contains(l + "gameLevels[0].m_upgradeAssets[1]: unknown upgrade \"Spray\"",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(l + "gameLevels[1].m_upgradeAssets: needs at least 3 upgrades",
                             LogLevel::Error));

    // Upgrades are dropped from their list, 1 of 6 remaining, while all 3 levels keep their
    // places.
    ASSERT_EQ(assets->upgradeAssets.size(), 1u);
    ASSERT_EQ(assets->levels().size(), 3u);
    EXPECT_FALSE(assets->levels()[0]->usable);
    EXPECT_FALSE(assets->levels()[1]->usable);
    // levels() still shows the unusable level, but GetLevel answers null for it, so callers that
    // ask by index have to handle null.
    EXPECT_EQ(assets->GetLevel(0), nullptr);
    ASSERT_NE(assets->GetLevel(2), nullptr);
    EXPECT_EQ(assets->GetLevel(2)->name, "Orchard");
    // Places 0 and 1 are unusable, which makes 2 the first level that can be played.
    EXPECT_EQ(assets->FirstUsableLevel(), 2);
}

// Saved content indices (worn, unlocked) name the content's place in its array.
TEST_F(GameAssetsLoaderTest, BadContentKeepsItsPlaceUnusable) {
    // The first info mixes two good contents, at 0 and 3, with three bad ones at 1, 2 and 4. The
    // second repeats its type, and the third has a default content with an empty name. HAIRCUT is
    // left out altogether.
    m_folder.Write(GameAssetsLoader::ContentsFile,
                   R"({"unlockableContentInfoArray": [)" +
                       Info("CHARACTER_SKIN",
                            R"({"name": "Default", "displayName": "Gardener"},
                               {"name": "Bad", "displayName": "Bad", "rarity": "Mythic"},
                               {"name": "Paid", "displayName": "Paid", "price": 50},
                               {"name": "Coat", "displayName": "Coat", "price": 50,
                                "priceCurrency": "Soft", "claimType": "RV", "itemRVCountPrice": 2},
                               "not a content")") +
                       "," + Info("CHARACTER_SKIN") + "," +
                       Info("ACCESSORIES", R"({"name": "", "displayName": "x"})") + "]}");
    LogCapture log;
    const auto assets = Load();
    const std::string f = File(GameAssetsLoader::ContentsFile) + ": ";
    const std::string a = "unlockableContentInfoArray";
    EXPECT_TRUE(log.Contains(
        f + a + "[0].unlockableContentArray[1].rarity: unknown value \"Mythic\"", LogLevel::Error));
    // A price needs a currency. Default has neither and loads, while Paid asks for 50 without
    // saying of what.
    EXPECT_TRUE(log.Contains(f + a + "[0].unlockableContentArray[2].priceCurrency: missing field",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(
        f + a + "[1].unlockableContentType: second info of type CHARACTER_SKIN", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + a + "[2].unlockableContentArray[0].name: must not be empty",
                             LogLevel::Error));
    // Place 0 holds the default content, so an info whose first content is bad is refused
    // completely, not just that one entry.
    EXPECT_TRUE(log.Contains(
        f + a + "[2].unlockableContentArray: needs at least the default content", LogLevel::Error));
    // A type that was never written and one whose only info was refused are reported in the same
    // way.
    EXPECT_TRUE(log.Contains(f + a + ": no valid info of type HAIRCUT", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + a + ": no valid info of type ACCESSORIES", LogLevel::Error));

    const UnlockableContentInfo* skins =
        assets->GetUnlockableContentInfo(UnlockableContentType::CHARACTER_SKIN);
    ASSERT_NE(skins, nullptr);
    // All 5 elements keep a place, even the plain text at the end, and the first info of the type
    // is the one kept.
    ASSERT_EQ(skins->unlockableContentArray.size(), 5u);
    EXPECT_TRUE(skins->unlockableContentArray[0]->usable);
    EXPECT_FALSE(skins->unlockableContentArray[1]->usable);
    EXPECT_FALSE(skins->unlockableContentArray[2]->usable);
    EXPECT_FALSE(skins->unlockableContentArray[4]->usable) << "an element that is no object";
    EXPECT_EQ(skins->unlockableContentArray[4]->index, 4);
    EXPECT_TRUE(
        log.Contains(f + a + "[0].unlockableContentArray[4]: expected an object", LogLevel::Error));
    // Two unusable contents come before Coat, yet its index is 3, its place in the file.
    const UnlockableContent& coat = *skins->unlockableContentArray[3];
    EXPECT_TRUE(coat.usable);
    EXPECT_EQ(coat.name, "Coat");
    EXPECT_EQ(coat.index, 3);
    EXPECT_EQ(coat.claimType, ClaimType::RV);
    EXPECT_EQ(coat.priceCurrency, assets->GetCurrencyAsset("Soft"));
    EXPECT_EQ(assets->GetUnlockableContentInfo(UnlockableContentType::HAIRCUT), nullptr);
}

// SetUp has already written both files; one is now deleted and the other cut off in the middle of
// its array.
TEST_F(GameAssetsLoaderTest, MissingOrBrokenFileIsReportedAndTheOthersStillLoad) {
    std::filesystem::remove(m_folder.Path() / GameAssetsLoader::TradesFile);
    m_folder.Write(GameAssetsLoader::PlantsFile, R"({"plantVisuals": [)");
    LogCapture log;
    const auto assets = Load();
    EXPECT_TRUE(
        log.Contains(File(GameAssetsLoader::TradesFile) + ": cannot be read", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(File(GameAssetsLoader::PlantsFile) + ": not valid JSON", LogLevel::Error));
    // Nothing in the small content refers to trades or plants, so their loss causes no further
    // errors: one for each file makes 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(assets->tradeAssets.empty());
    EXPECT_TRUE(assets->plantVisuals.empty());
    EXPECT_EQ(assets->levels().size(), 1u);
    EXPECT_NE(assets->GetCurrencyAsset("Soft"), nullptr);
}

// Only Berry is valid. The others have an empty category list, a colour with G, which is no hex
// digit, and no model.
TEST_F(GameAssetsLoaderTest, PlantCategoriesAndColoursAreChecked) {
    m_folder.Write(GameAssetsLoader::PlantsFile, R"({"plantVisuals": [
        {"name": "Berry", "category": ["Fruit", "Shrub"], "model": "bush", "bloomColor": "#FF0000"},
        {"name": "Nothing", "category": [], "model": "bush"},
        {"name": "Blot", "category": ["Tree"], "model": "tree", "growthColor": "#12345G"},
        {"name": "NoModel", "category": ["Tree"]}
    ]})");
    LogCapture log;
    const auto assets = Load();
    const std::string f = File(GameAssetsLoader::PlantsFile) + ": ";
    EXPECT_TRUE(log.Contains(f + "plantVisuals[1].category: must name at least one category",
                             LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(f + "plantVisuals[2].growthColor: expected a colour", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "plantVisuals[3].model: missing field", LogLevel::Error));
    ASSERT_EQ(assets->plantVisuals.size(), 4u) << "saved plants name their visual's place";
    // The names in the list are combined as bits into one value: Fruit and Shrub together give 6,
    // binary 110.
    EXPECT_EQ(static_cast<int>(assets->plantVisuals[0]->category), 6);
    EXPECT_EQ(assets->plantVisuals[0]->bloomColor, Engine::Color::Red());
    EXPECT_NE(assets->GetPlantVisual(0), nullptr);
    // Places 1 to 3 exist in plantVisuals but hold unusable visuals, for which the lookup answers
    // null.
    for (std::int64_t bad = 1; bad < 4; ++bad) {
        EXPECT_EQ(assets->GetPlantVisual(bad), nullptr) << bad;
    }
    // Load has already initialized once, so this second run also shows that the groups are
    // rebuilt: if they were added to, Berry would stand in its group twice. The unusable visuals
    // must not appear in a group at all.
    assets->Initialize();
    for (const auto& [category, visuals] : assets->plantVisualsByCategory()) {
        EXPECT_EQ(visuals, std::vector<const PlantVisualDescription*>{assets->GetPlantVisual(0)});
    }
}

// Odd names a veil that does not exist and is dropped. Odder names Odd, which does exist in the
// file, and has to go as well, or it would refer to a preset that is no longer there.
TEST_F(GameAssetsLoaderTest, ButtonPresetWithAnUnknownVeilIsDroppedWithThoseVeiledByIt) {
    m_folder.Write(GameAssetsLoader::ButtonPresetsFile, R"({"buttonColorPresets": [
        {"name": "BlackVeil"},
        {"name": "Blue", "blackVeilColorPreset": "BlackVeil"},
        {"name": "Odd", "blackVeilColorPreset": "Missing"},
        {"name": "Odder", "blackVeilColorPreset": "Odd"}
    ]})");
    LogCapture log;
    const auto assets = Load();
    const std::string f = File(GameAssetsLoader::ButtonPresetsFile) + ": ";
    EXPECT_TRUE(log.Contains(
        f + "buttonColorPresets[2].blackVeilColorPreset: unknown button colour preset \"Missing\"",
        LogLevel::Error));
    EXPECT_TRUE(log.Contains(
        f + "buttonColorPresets[3].blackVeilColorPreset: unknown button colour preset \"Odd\"",
        LogLevel::Error));
    ASSERT_EQ(assets->buttonColorPresets.size(), 2u);
    // The veil is a link to the other loaded preset, so dropping a preset concerns those that
    // point at it.
    EXPECT_EQ(assets->GetButtonColorPreset("Blue")->blackVeilColorPreset,
              assets->GetButtonColorPreset("BlackVeil"));
    // BlackVeil is written with a name only, so black is the default main colour.
    EXPECT_EQ(assets->GetButtonColorPreset("BlackVeil")->mainColor, Engine::Color::Black());
}

// Walks every authored asset of the repository's content folder.
class AuthoredRegistryTest : public ::testing::Test {
protected:
    // The source folder comes in as a preprocessor definition from the build.
    static std::filesystem::path Content() {
        return std::filesystem::path(TOVEL_SOURCE_DIR) / "content";
    }
};

TEST_F(AuthoredRegistryTest, EveryAuthoredAssetLoadsWithoutAMessage) {
    LogCapture log;
    const auto assets = GameAssetsLoader::Load(Content());
    assets->Initialize();
    // ADD_FAILURE does not end the test, so one run lists all the messages and not just the first.
    for (const auto& entry : log.Entries()) {
        ADD_FAILURE() << entry.message;
    }

    ASSERT_FALSE(assets->mainCurrencyAssetList.empty());
    EXPECT_EQ(assets->mainCurrencyAssetList[0]->name, "Soft");
    EXPECT_GE(assets->secondaryCurrencyAssetList.size(), 2u);
    for (const auto* list : {&assets->mainCurrencyAssetList, &assets->secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            EXPECT_FALSE(currency->sprite.IsEmpty()) << currency->name;
            // Both lists share one dictionary in which a later name replaces an earlier one. A
            // currency whose name is used twice would find the other object here and fail.
            EXPECT_EQ(assets->GetCurrencyAsset(currency->name), currency.get()) << currency->name;
        }
    }

    ASSERT_EQ(assets->levels().size(), 3u);
    // Collects the required upgrades of all worlds. Upgrade levels are stored by upgrade name
    // alone, so two worlds sharing one would also share its level. Upgrades after the required
    // ones are not checked.
    std::set<std::string> hoseUpgrades;
    for (const auto& level : assets->levels()) {
        // Has to be fatal, since the loop below indexes up to the required count.
        ASSERT_GE(level->upgradeAssets.size(), LevelAsset::RequiredUpgradeCount) << level->name;
        for (std::size_t i = 0; i < LevelAsset::RequiredUpgradeCount; ++i) {
            // insert() reports false in second when the name is already in the set, that is, when
            // an earlier slot used it.
            EXPECT_TRUE(hoseUpgrades.insert(level->upgradeAssets[i]->name).second)
                << level->upgradeAssets[i]->name << " serves two worlds";
        }
        // The level keeps its currency keys as text, so each has to be looked up to show that it
        // names a currency.
        for (const std::string& key : level->currencyKeys) {
            EXPECT_NE(assets->GetCurrencyAsset(key), nullptr) << level->name << ": " << key;
        }
    }

    for (const auto& trade : assets->tradeAssets) {
        EXPECT_NE(trade->baseCurrencyType, trade->currencyGivenType) << trade->name;
    }
    EXPECT_FALSE(assets->tradeAssets.empty());
    EXPECT_FALSE(assets->plantVisuals.empty());

    // Goes through the table of type names, so a type added there needs an authored info before
    // this passes.
    for (const auto& type : kUnlockableContentTypeNames) {
        const UnlockableContentInfo* info = assets->GetUnlockableContentInfo(type.value);
        ASSERT_NE(info, nullptr) << type.name;
        EXPECT_EQ(info->unlockableContentType, type.value);
        ASSERT_FALSE(info->unlockableContentArray.empty()) << type.name;
        // The default content is free and everyone's from the start.
        EXPECT_EQ(info->unlockableContentArray[0]->price, 0u) << type.name;
        for (std::size_t i = 0; i < info->unlockableContentArray.size(); ++i) {
            EXPECT_EQ(info->unlockableContentArray[i]->index, static_cast<std::int32_t>(i));
        }
    }

    // Initialize skips names it does not know, so a misspelt one would simply not run; the
    // registry is therefore asked directly.
    for (const std::string& name : assets->initializeFunctions) {
        EXPECT_TRUE(GameAssets::GetCallRegistry().Has(name)) << name;
    }
    for (BuffType type : {BuffType::Money, BuffType::Task}) {
        EXPECT_NE(assets->vokGameAssets.GetBuffAsset(type), nullptr);
    }
    for (const auto& preset : {"BlackVeil", "Blue", "Green", "Green_2", "Red", "White", "Yellow"}) {
        EXPECT_NE(assets->GetButtonColorPreset(preset), nullptr) << preset;
    }
}

// The shop config is loaded by a call of its own and does not need a GameAssets.
TEST_F(AuthoredRegistryTest, ShopConfigLoads) {
    LogCapture log;
    const ShopConfig shop = GameAssetsLoader::LoadShopConfig(Content());
    EXPECT_TRUE(log.Entries().empty());
    // The count is a value of its own beside the list, and the two have to agree.
    EXPECT_EQ(shop.categoryCount, static_cast<std::int32_t>(shop.shopInfos.size()));
}

} // namespace
} // namespace Tovel

/*
 * Runs CheckContent on three kinds of folder: the shipped content, a copy of it with one thing
 * broken, and an empty folder. A broken copy is made by reading one JSON file, passing it through
 * the row's edit and writing it back, so the problem looked for comes from that edit. This leans
 * on the first test: if the shipped content had problems of its own, the copies would carry them
 * too. Problems are matched as text, and in the table one has to start with the full path of its
 * file.
 */
#include "engine/platform/atomic_file.h"
#include "game/app/content_check.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ContentCheckTest, TheShippedContentIsClean) {
    const ContentCheckReport report = CheckContent(DefaultContentDirectory());
    // The problems are printed on failure, so a mistake in the content can be found from the
    // test's output.
    EXPECT_TRUE(report.clean()) << ::testing::PrintToString(report.problems);
    // Fixes the number of levels and layouts, so content that quietly stopped being read would
    // fail here even with no problem reported. Adding a level or a layout means changing this
    // text.
    EXPECT_NE(report.summary.find("3 levels, 3 layouts"), std::string::npos) << report.summary;
}

// Each case breaks one thing in a copy of the shipped content; the check names the file, the
// field and the reason.
TEST(ContentCheckTest, EachBrokenReferenceOrValueIsReportedWithFileAndField) {
    // The field is the path of the edited value with indices from 0:
    // j["gameLevels"][1]["m_upgradeAssets"][3] is reported as gameLevels[1].m_upgradeAssets[3].
    // The rows therefore depend on the order of the shipped lists. On a non-const json, an index
    // past the end fills the array with nulls and a missing key is added, so after a list shrinks
    // or a field is renamed an edit still goes through, and the mismatch has to be found in the
    // report.
    const struct {
        const char* name;
        const char* file;
        // Edits the parsed file in place, which is why it takes a reference.
        std::function<void(json&)> breakIt;
        const char* field;
        const char* reason;
    } cases[] = {
        {"level names an unknown upgrade", "assets/levels.json",
         [](json& j) { j["gameLevels"][1]["m_upgradeAssets"][3] = "Trade_Melon"; },
         "gameLevels[1].m_upgradeAssets[3]", "unknown upgrade \"Trade_Melon\""},
        {"level names an unknown currency", "assets/levels.json",
         [](json& j) { j["gameLevels"][0]["currencyKeys"][2] = "Carrot"; },
         "gameLevels[0].currencyKeys[2]", "unknown currency \"Carrot\""},
        {"trade pays an unknown currency", "assets/trades.json",
         [](json& j) { j["trades"][2]["currencyGivenType"] = "Gold"; },
         "trades[2].currencyGivenType", "unknown currency \"Gold\""},
        {"content priced in an unknown currency", "assets/contents.json",
         [](json& j) {
             j["unlockableContentInfoArray"][0]["unlockableContentArray"][1]["priceCurrency"] =
                 "Ruby";
         },
         "unlockableContentInfoArray[0].unlockableContentArray[1].priceCurrency",
         "unknown currency \"Ruby\""},
        {"preset veiled by an unknown preset", "assets/button_presets.json",
         [](json& j) { j["buttonColorPresets"][1]["blackVeilColorPreset"] = "Night"; },
         "buttonColorPresets[1].blackVeilColorPreset", "unknown button colour preset \"Night\""},
        {"a button style without its preset", "assets/button_presets.json",
         [](json& j) {
             // A reference, since erasing from a copy would leave the content as it was.
             auto& presets = j["buttonColorPresets"];
             for (std::size_t i = 0; i < presets.size(); ++i) {
                 // Found by name, so the presets may be reordered. With the entry gone there is no
                 // index to point at, and the problem names the list as a whole.
                 if (presets[i]["name"] == "Green_2") {
                     presets.erase(i);
                     // Erasing moves the later entries down one place, so going on with the same
                     // index would skip one.
                     break;
                 }
             }
         },
         "buttonColorPresets", "no preset \"Green_2\""},
        {"trading post names an unknown trade", "levels/world_1.json",
         [](json& j) { j["tradingPosts"][0]["trades"][0] = "MelonToSoft"; },
         "tradingPosts[0].trades[0]", "unknown trade \"MelonToSoft\""},
        {"task spot pays an unknown currency", "levels/world_2.json",
         [](json& j) { j["taskSpots"][0]["currency"] = "Carrot"; }, "taskSpots[0].currency",
         "unknown currency \"Carrot\""},
        {"an operation list names an unknown operation", "assets/game_datas.json",
         [](json& j) { j["updateDataFunctions"][0] = "UpdateSaveDatasVokk"; },
         "updateDataFunctions[0]", "unknown operation \"UpdateSaveDatasVokk\""},
        {"a bad number", "assets/upgrades.json",
         [](json& j) { j["upgrades"][0]["priceMultiplier"] = -2; }, "upgrades[0].priceMultiplier",
         "must be greater than 0"},
        {"a currency icon of an unknown shape", "assets/currencies.json",
         [](json& j) { j["mainCurrencyAssetList"][0]["sprite"]["shape"] = "coinn"; },
         "mainCurrencyAssetList[0].sprite.shape", "unknown icon \"coinn\""},
        {"the silhouette of an unknown shape", "assets/currencies.json",
         [](json& j) {
             // The silhouette has its own shape beside the one in sprite, so a good icon does not
             // vouch for it.
             j["secondaryCurrencyAssetList"][0]["outlineSprite"]["shape"] = "carrot_outline";
         },
         "secondaryCurrencyAssetList[0].outlineSprite.shape", "unknown icon \"carrot_outline\""},
        {"an upgrade icon of an unknown shape", "assets/upgrades.json",
         [](json& j) { j["upgrades"][0]["sprite"]["shape"] = "hosepipe"; },
         "upgrades[0].sprite.shape", "unknown icon \"hosepipe\""},
        {"a plant of an unknown model", "assets/plants.json",
         [](json& j) { j["plantVisuals"][2]["model"] = "cactus"; }, "plantVisuals[2].model",
         "unknown plant model \"cactus\""},
        {"an outfit of an unknown look", "assets/contents.json",
         [](json& j) {
             // Looks are checked by type: the reason shows that this list wants a CHARACTER_SKIN.
             j["unlockableContentInfoArray"][0]["unlockableContentArray"][1]["contentToLoad"] =
                 "outfit_astronaut";
         },
         "unlockableContentInfoArray[0].unlockableContentArray[1].contentToLoad",
         "unknown CHARACTER_SKIN look \"outfit_astronaut\""},
        {"an outfit's name as a haircut", "assets/contents.json",
         [](json& j) {
             // An outfit's name in the HAIRCUT list: a check against the looks of all types
             // together would let it pass.
             j["unlockableContentInfoArray"][1]["unlockableContentArray"][2]["contentToLoad"] =
                 "outfit_overalls";
         },
         "unlockableContentInfoArray[1].unlockableContentArray[2].contentToLoad",
         "unknown HAIRCUT look \"outfit_overalls\""},
        {"an unknown field", "config/game_config.json",
         [](json& j) { j["game"]["autosaveSecond"] = 3; }, "autosaveSecond", "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row keeps the breaks from adding up.
        const Testing::TempFolder folder;
        // Without recursive the copy would leave out subfolders such as assets and levels, where
        // the edited files are.
        fs::copy(DefaultContentDirectory(), folder.Path(), fs::copy_options::recursive);
        std::string text;
        ASSERT_TRUE(Engine::ReadWholeFile(folder / c.file, text));
        json content = json::parse(text);
        c.breakIt(content);
        folder.Write(c.file, content.dump(2));

        const ContentCheckReport report = CheckContent(folder.Path());
        ASSERT_FALSE(report.clean());
        // Built from the same folder that CheckContent is given, so that both spell the path
        // alike.
        const std::string file = (folder / c.file).string();
        // One problem has to carry the file, the field and the reason together; spread over
        // several they do not count. Further problems are allowed, as one break may bring others
        // with it.
        const bool found = std::any_of(report.problems.begin(), report.problems.end(),
                                       [&](const std::string& problem) {
                                           // The path must open the message, and the colon after
                                           // it keeps a longer file name from matching.
                                           return problem.starts_with(file + ": ") &&
                                                  problem.find(c.field) != std::string::npos &&
                                                  problem.find(c.reason) != std::string::npos;
                                       });
        EXPECT_TRUE(found) << ::testing::PrintToString(report.problems);
    }
}

// Missing files do not end the check: the same report holds both the file that cannot be read and
// the currency the game needs.
TEST(ContentCheckTest, AFolderWithoutContentReportsTheMissingFilesAndWhatTheGameNeeds) {
    const Testing::TempFolder folder;
    const ContentCheckReport report = CheckContent(folder.Path());
    ASSERT_FALSE(report.clean());
    // Asks for a problem with the text anywhere in it, so neither the order nor the number of
    // problems matters.
    const auto mentions = [&](const std::string& text) {
        return std::any_of(report.problems.begin(), report.problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    // One file stands for the rest. Its name comes from the loader, so renaming it there carries
    // over to this test.
    EXPECT_TRUE(mentions((folder / GameAssetsLoader::UpgradesFile).string() + ": cannot be read"));
    EXPECT_TRUE(mentions("has no valid currency \"Soft\""));
}

} // namespace
} // namespace Tovel

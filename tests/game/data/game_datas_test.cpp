/*
 * Checks the service that holds the player's saved record, from loading and initialising to
 * changing and saving it. Tests build a small asset registry, bind a GameDatas to it and to a
 * temporary folder, and then compare the record in memory, the dirty flag, the raised events and
 * the file read back from disk. The normal order is Bind, LoadDatas, Initialize, and only then do
 * saves write, provided the dirty flag is set. Events, the initialised state and waiting callbacks
 * are shared by the class, which is why the fixture resets them around each test.
 */
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "game/data/game_assets.h"
#include "game/data/game_datas.h"
#include "game/data/observed_list.h"
#include "game/data/save_file_codec.h"
#include "tests/support/event_recorder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Testing::EventRecorder;

constexpr auto kHaircut = UnlockableContentType::HAIRCUT;

// A failed read is recorded with EXPECT, because ASSERT can only be used in functions that return
// void. The test then goes on with whatever bytes were read.
std::string FileBytes(const fs::path& file) {
    std::string bytes;
    EXPECT_TRUE(Engine::ReadWholeFile(file, bytes)) << file;
    return bytes;
}

// Decodes the file independently of the service under test. A file that does not decode makes
// value() throw, which ends the test as failed.
SavedDatas ReadSaveFile(const fs::path& file) {
    return DecodeSavedDatas(FileBytes(file)).value();
}

// A registry of three worlds, two currencies and, for each content type, eight contents. Of the
// haircuts, those sold in the shop and not owned on a fresh save are 2, 5 and 7 (3 is a shop
// haircut the tests unlock, the others are not sold in the shop, 0 is owned from the start).
void FillAssets(GameAssets& assets) {
    for (int i = 0; i < 3; ++i) {
        assets.AddLevel(std::make_unique<LevelAsset>());
    }
    for (const char* name : {"Soft", "Gem"}) {
        auto currency = std::make_unique<CurrencyAsset>();
        currency->name = name;
        // The dictionary keeps a plain pointer while the list owns the object, so the pointer has
        // to be taken before the move in the next line empties the unique_ptr.
        assets.currencyAssetDictionary[name] = currency.get();
        assets.mainCurrencyAssetList.push_back(std::move(currency));
    }
    const ClaimType claims[8] = {ClaimType::Shop, ClaimType::RV,      ClaimType::Shop,
                                 ClaimType::Shop, ClaimType::Premium, ClaimType::Shop,
                                 ClaimType::VIP,  ClaimType::Shop};
    // The position in the registry array is the numeric value of the type, and the position of a
    // content is its index. Tests rely on both when they write to a slot directly.
    for (std::size_t t = 0; t < kUnlockableContentTypeCount; ++t) {
        auto info = std::make_unique<UnlockableContentInfo>();
        info->unlockableContentType = static_cast<UnlockableContentType>(t);
        for (int i = 0; i < 8; ++i) {
            auto content = std::make_unique<UnlockableContent>();
            content->name = "content" + std::to_string(t) + "_" + std::to_string(i);
            content->index = i;
            content->unlockableContentType = info->unlockableContentType;
            content->claimType = claims[i];
            // Only content 4 has a price, three rewarded videos. The rest cost 0 and unlock with a
            // single call.
            content->itemRVCountPrice = i == 4 ? 3 : 0;
            info->unlockableContentArray.push_back(std::move(content));
        }
        assets.unlockableContentInfoArray[t] = std::move(info);
    }
}

class GameDatasTest : public ::testing::Test {
protected:
    GameDatasTest() { FillAssets(m_assets); }
    void SetUp() override { GameDatas::ResetClassState(); }
    void TearDown() override { GameDatas::ResetClassState(); }

    // The platform creates the data folder before the game data are loaded.
    std::unique_ptr<GameDatas> MakeDatas() {
        fs::create_directories(DataFolder());
        // Stops before loading, so a test can still choose the function names, register callbacks
        // or watch the load itself.
        auto datas = std::make_unique<GameDatas>();
        // Functions are given by name and looked up in a registry when needed. Tests of that
        // lookup replace the second list after this call.
        datas->updateDataFunctions = {"UpdateSaveDatasVok"};
        datas->initializeFunctions = {"InitializeVok"};
        datas->Bind(m_assets, m_preferences, DataFolder(), m_random);
        return datas;
    }
    // Loaded and initialised, with the dirty flag cleared.
    std::unique_ptr<GameDatas> ReadyDatas() {
        auto datas = MakeDatas();
        datas->LoadDatas();
        datas->Initialize();
        // Last on purpose, since it leaves the dirty flag cleared. Tests call it again later just
        // to get a clean flag before the change they examine.
        datas->LoadSettings();
        return datas;
    }

    fs::path DataFolder() const { return m_folder / "data"; }
    fs::path MainFile() const { return SavedDatas::path(DataFolder()); }
    fs::path BackupFile() const { return SavedDatas::backupPath(DataFolder()); }
    void WriteSave(SavedDatas record) {
        fs::create_directories(DataFolder());
        // A failed ASSERT leaves only this helper, not the calling test, which then continues
        // without its save file.
        ASSERT_TRUE(SavedDatas::SaveData(record, DataFolder()));
    }

    // Declared first because the preferences below take their path from it. Members are destroyed
    // in reverse order, so the folder outlives everything that uses it.
    Testing::TempFolder m_folder;
    Engine::LogCapture m_log;
    GameAssets m_assets;
    Engine::KeyValueStore m_preferences{m_folder / "preferences.json"};
    // A fixed seed makes the random selections the same in each run.
    Engine::Random m_random{7};
};

// Loading.

TEST_F(GameDatasTest, FirstLoadWritesACompletedMainFileAndNoBackup) {
    // Connected before the load, as the event is raised during LoadDatas.
    EventRecorder<> loaded(GameDatas::onLoadComplete);
    auto datas = MakeDatas();
    datas->LoadDatas();

    EXPECT_EQ(loaded.Count(), 1u);
    ASSERT_TRUE(fs::exists(MainFile()));
    // The backup is made from an existing main file, and on the first run there was none to copy.
    EXPECT_FALSE(fs::exists(BackupFile()));
    const SavedDatas onDisk = ReadSaveFile(MainFile());
    // The sizes come from the registry, three worlds and one entry per content type: the record is
    // completed before it is written, not only in memory.
    EXPECT_EQ(onDisk.plantsDatasByPosByWorld->size(), 3u);
    EXPECT_EQ(onDisk.unlockableContentDataList->size(), kUnlockableContentTypeCount);
    EXPECT_EQ(datas->savedDatas().plantsDatasByPosByWorld->size(), 3u);
}

TEST_F(GameDatasTest, SecondLoadWritesTheBackupFromTheMainFile) {
    // The temporary service is destroyed at the end of this statement, so the second one below
    // works alone, as after a restart.
    MakeDatas()->LoadDatas();
    const std::string firstRun = FileBytes(MainFile());

    EventRecorder<> loaded(GameDatas::onLoadComplete);
    auto datas = MakeDatas();
    datas->LoadDatas();
    EXPECT_EQ(loaded.Count(), 1u);
    // Compared byte by byte: the backup holds exactly what the first run wrote, and loading an
    // already complete record leaves the main file as it was.
    EXPECT_EQ(FileBytes(BackupFile()), firstRun);
    EXPECT_EQ(FileBytes(MainFile()), firstRun);
}

TEST_F(GameDatasTest, LoadUsesTheSavedRecord) {
    SavedDatas saved;
    saved.sessionCount = 12;
    saved.currentWorldIndex = 2;
    saved.currencyDictionary->Set("Soft", 900);
    WriteSave(saved);

    // The values are read without Initialize, which shows that loading alone makes the record
    // available.
    auto datas = MakeDatas();
    datas->LoadDatas();
    EXPECT_EQ(datas->sessionCount(), 12u);
    EXPECT_EQ(datas->currentWorldIndex(), 2);
    EXPECT_EQ(datas->GetCurrencyValue("Soft"), 900u);
}

TEST_F(GameDatasTest, CloudHookAnswersAtOnceWithNoRecord) {
    int calls = 0;
    GameDatas::LoadCloudDatas([&](std::optional<SavedDatas> record) {
        // The counter is needed as well as the check inside the callback, which would pass
        // unnoticed if the callback were never called.
        ++calls;
        EXPECT_FALSE(record.has_value());
    });
    EXPECT_EQ(calls, 1);
}

// Dirty flag and display events.

struct SetterCase {
    const char* name;
    std::function<void(GameDatas&)> change;
    bool setsDirty;
    Engine::Event<>* event; // raised once by the change, when given
};

TEST_F(GameDatasTest, SettersSetDirtyAndRaiseTheirEvents) {
    // Rows named "unchanged" set the value already held and show which setters compare first: the
    // shop button and the random popup ignore such a call, while the others set the flag and raise
    // their event regardless. Even reading localNotifications sets the flag, whereas
    // worldProgression and money leave it alone. All rows run on one service, so a value set by
    // one row is still there in the next.
    const std::vector<SetterCase> cases = {
        {"lastApplicationLaunchTime", [](GameDatas& d) { d.SetLastApplicationLaunchTime(5); }, true,
         nullptr},
        {"consecutiveDaysLaunches", [](GameDatas& d) { d.SetConsecutiveDaysLaunches(2); }, true,
         nullptr},
        {"firstApplicationLaunchTime", [](GameDatas& d) { d.SetFirstApplicationLaunchTime(3); },
         true, nullptr},
        {"lastApplicationQuitTime", [](GameDatas& d) { d.SetLastApplicationQuitTime(9); }, true,
         nullptr},
        {"sessionCount", [](GameDatas& d) { d.SetSessionCount(1); }, true, nullptr},
        {"appVersion", [](GameDatas& d) { d.SetAppVersion("1.2"); }, true, nullptr},
        {"localNotifications read", [](GameDatas& d) { (void)d.localNotifications(); }, true,
         nullptr},
        {"highestTilePriceEncountered", [](GameDatas& d) { d.SetHighestTilePriceEncountered(100); },
         true, nullptr},
        {"lowestTilePriceAvailable", [](GameDatas& d) { d.SetLowestTilePriceAvailable(1); }, true,
         nullptr},
        {"hasAvailablePriceCondition", [](GameDatas& d) { d.SetHasAvailablePriceCondition(true); },
         true, nullptr},
        {"isVibrationActive", [](GameDatas& d) { d.SetIsVibrationActive(false); }, true, nullptr},
        {"isStackingVisible unchanged", [](GameDatas& d) { d.SetIsStackingVisible(true); }, true,
         &GameDatas::onStackingVisibilityUpdated},
        {"enableNotifications unchanged", [](GameDatas& d) { d.SetEnableNotifications(true); },
         true, &GameDatas::onNotificationSettingChanged},
        {"isFPSCounterVisible unchanged", [](GameDatas& d) { d.SetIsFPSCounterVisible(false); },
         true, &GameDatas::onFPSCounterVisibilityUpdated},
        {"enableShadow", [](GameDatas& d) { d.SetEnableShadow(false); }, true,
         &GameDatas::onShadowSettingUpdated},
        {"rateboxShown", [](GameDatas& d) { d.SetRateboxShown(2); }, true, nullptr},
        {"haveCompleteTutorial", [](GameDatas& d) { d.SetHaveCompleteTutorial(true); }, true,
         nullptr},
        {"hasAlreadyUpgradeTrade", [](GameDatas& d) { d.SetHasAlreadyUpgradeTrade(true); }, true,
         nullptr},
        {"hasAlreadySellLoot", [](GameDatas& d) { d.SetHasAlreadySellLoot(true); }, true, nullptr},
        {"shopBtnVisible unchanged", [](GameDatas& d) { d.SetShopBtnVisible(false); }, false,
         nullptr},
        {"shopBtnVisible true twice",
         [](GameDatas& d) {
             // The first call turns false into true and raises the event. The second finds true
             // already stored and must stay silent, which the count of 1 confirms.
             d.SetShopBtnVisible(true);
             d.SetShopBtnVisible(true);
         },
         true, &GameDatas::onShopSetVisible},
        {"allowRandomPopupSpawn unchanged", [](GameDatas& d) { d.SetAllowRandomPopupSpawn(false); },
         false, nullptr},
        {"allowRandomPopupSpawn true twice",
         [](GameDatas& d) {
             // The row before leaves the value at false, so the first of these calls is a real
             // change and only that one may raise the event.
             d.SetAllowRandomPopupSpawn(true);
             d.SetAllowRandomPopupSpawn(true);
         },
         true, &GameDatas::onAllowRandomPopup},
        {"worldProgression", [](GameDatas& d) { d.SetWorldProgression(1); }, false, nullptr},
        {"currentWorldIndex", [](GameDatas& d) { d.SetCurrentWorldIndex(1); }, true, nullptr},
        {"isJoystickVisible unchanged", [](GameDatas& d) { d.SetIsJoystickVisible(false); }, true,
         &GameDatas::onJoystickVisibilityUpdated},
        {"joystickIsDynamic", [](GameDatas& d) { d.SetJoystickIsDynamic(true); }, true,
         &GameDatas::onJoystickTypeUpdated},
        {"IncreaseUpgradeLevel", [](GameDatas& d) { d.IncreaseUpgradeLevel("PipeSize"); }, true,
         nullptr},
        {"AddChoice",
         [](GameDatas& d) {
             d.AddChoice({"c", 4.0f, ChoiceState::FirstOption});
         },
         true, nullptr},
        {"AddBuff", [](GameDatas& d) { d.AddBuff({}); }, true, nullptr},
        {"money", [](GameDatas& d) { d.currencyDictionary().Set("Soft", 50); }, false, nullptr},
        {"plants",
         [](GameDatas& d) {
             // Goes into world 1, which the currentWorldIndex row selected earlier.
             d.AddPlant({1, 0, 2}, 3);
         },
         true, nullptr},
        {"getters", [](GameDatas& d) { (void)d.GetCurrencyValue("Soft"); }, false, nullptr},
    };
    // Each row is checked against the full list, so a setter that raises the wrong event fails
    // too. A new event of this kind has to be added here to be covered.
    std::vector<Engine::Event<>*> allEvents = {&GameDatas::onStackingVisibilityUpdated,
                                               &GameDatas::onNotificationSettingChanged,
                                               &GameDatas::onFPSCounterVisibilityUpdated,
                                               &GameDatas::onShadowSettingUpdated,
                                               &GameDatas::onShopSetVisible,
                                               &GameDatas::onAllowRandomPopup,
                                               &GameDatas::onJoystickVisibilityUpdated,
                                               &GameDatas::onJoystickTypeUpdated};
    auto datas = ReadyDatas();
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        datas->LoadSettings();
        // Made anew for each row, so the counts start at 0 and the preparation above is not
        // counted.
        std::vector<std::unique_ptr<EventRecorder<>>> recorders;
        for (Engine::Event<>* event : allEvents) {
            recorders.push_back(std::make_unique<EventRecorder<>>(*event));
        }
        c.change(*datas);
        EXPECT_EQ(datas->dirty(), c.setsDirty);
        for (std::size_t i = 0; i < allEvents.size(); ++i) {
            // Exactly one event when this is the one named in the row, otherwise none. A null in
            // the row matches no entry, so 0 is expected everywhere.
            EXPECT_EQ(recorders[i]->Count(), allEvents[i] == c.event ? 1u : 0u) << "event " << i;
        }
    }
}

TEST_F(GameDatasTest, EventListenersSeeTheNewValue) {
    auto datas = ReadyDatas();
    // Starts as the opposite of the value set below. It turns false only if the listener ran and
    // the setter had stored the value before raising the event.
    bool seen = true;
    Engine::Connection connection =
        GameDatas::onStackingVisibilityUpdated.Connect([&] { seen = datas->isStackingVisible(); });
    datas->SetIsStackingVisible(false);
    EXPECT_FALSE(seen);
}

TEST_F(GameDatasTest, ShopButtonHiddenAgainSetsDirtyWithoutEvent) {
    auto datas = ReadyDatas();
    // Shows the button first, then clears the flag, so that the hiding below is a real change with
    // a clean start. The event announces appearing only, and hiding still has to be saved.
    datas->SetShopBtnVisible(true);
    datas->LoadSettings();
    EventRecorder<> shown(GameDatas::onShopSetVisible);
    datas->SetShopBtnVisible(false);
    EXPECT_TRUE(datas->dirty());
    EXPECT_FALSE(datas->shopBtnVisible());
    EXPECT_EQ(shown.Count(), 0u);
}

TEST_F(GameDatasTest, FreeRewardedOfferSetsDirtyOnlyWhenNew) {
    auto datas = ReadyDatas();
    datas->AddFreeRV("offer");
    EXPECT_TRUE(datas->dirty());
    datas->LoadSettings();
    // The same name again: the list keeps one entry and the flag stays clear, so repeated offers
    // do not cause extra writes.
    datas->AddFreeRV("offer");
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(datas->freeRVSaves(), std::vector<std::string>{"offer"});
}

TEST_F(GameDatasTest, UpgradeLevelsCountFromZero) {
    auto datas = ReadyDatas();
    // Reached through the UpgradeLevelStore base, the way code that knows only that interface
    // would use it. A name without an entry reads as 0, and the first increase creates it.
    UpgradeLevelStore& store = *datas;
    EXPECT_EQ(store.GetUpgradeLevel("PipeSize"), 0);
    store.IncreaseUpgradeLevel("PipeSize");
    store.IncreaseUpgradeLevel("PipeSize");
    EXPECT_EQ(store.GetUpgradeLevel("PipeSize"), 2);
    EXPECT_EQ(store.GetUpgradeLevel("Other"), 0);
}

// A content that did not load keeps its place: it is never drawn, unlocked or worn.
TEST_F(GameDatasTest, AContentThatDidNotLoadIsNeverDrawnUnlockedOrWorn) {
    const auto type = UnlockableContentType::HAIRCUT;
    // Marked before the service is created, so loading and initialising already see the unusable
    // content.
    m_assets.unlockableContentInfoArray[static_cast<std::size_t>(type)]
        ->unlockableContentArray[5]
        ->usable = false;
    auto datas = ReadyDatas();
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(type), 3) << "2, 3 and 7";
    // Ranks count the eligible contents in order of index. With 5 left out they are 2, 3 and 7, so
    // rank 1, the second, is index 3.
    EXPECT_EQ(datas->SelectUnlockableContentOfRank(type, 1)->index, 3);
    EXPECT_FALSE(datas->UnlockContent(type, 5, 0));
    EXPECT_FALSE(datas->IsContentUnlocked(type, 5));
    // Written straight into the record, past the checks of the setter, as an older save could
    // contain it. Reading it back falls to content 0 with a warning.
    datas->GetUnlockableContentData(type).currentUnlockableContentID = 5;
    EXPECT_EQ(datas->GetCurrentUnlockableContent(type)->index, 0);
    EXPECT_TRUE(m_log.Contains("worn content 5 of type 1 did not load", Engine::LogLevel::Warning));
}

TEST_F(GameDatasTest, SavedCountersStayAtTheirLargestValue) {
    auto datas = ReadyDatas();
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    // Puts the counter at its limit directly. One more step would overflow a signed integer, which
    // is undefined in C++, so the increase has to stop there.
    datas->savedDatas().upgradeLevelsDictionary->Add("PipeSize", largest);
    datas->IncreaseUpgradeLevel("PipeSize");
    EXPECT_EQ(datas->GetUpgradeLevel("PipeSize"), largest);

    const auto type = UnlockableContentType::HAIRCUT;
    // Stands for 2147483647 claims already made on content 4. The price of 3 is covered, so the
    // unlock must succeed without the count moving past its limit.
    datas->GetUnlockableContentSaveDictionnary(type).Add(4, largest);
    EXPECT_TRUE(datas->UnlockContent(type, 4, 3)) << "the claims already cover the price";
    EXPECT_EQ(*datas->GetUnlockableContentSaveDictionnary(type).Find(4), largest);
}

TEST_F(GameDatasTest, ChoicesAndBuffsAreRemovedByValue) {
    auto datas = ReadyDatas();
    const Choice first{"first", 10.0f, ChoiceState::FirstOption};
    const Choice second{"second", 5.0f, ChoiceState::SecondOption};
    datas->AddChoice(first);
    datas->AddChoice(second);
    // Adding sets the flag too. Clearing it here makes sure that the flag seen below comes from
    // the removal.
    datas->LoadSettings();
    datas->RemoveChoice(first);
    EXPECT_TRUE(datas->dirty());
    EXPECT_EQ(datas->currentChoices(), std::vector<Choice>{second});

    Buff buff;
    buff.buffType = BuffType::Task;
    datas->AddBuff(buff);
    datas->LoadSettings();
    datas->RemoveBuff(buff);
    EXPECT_TRUE(datas->dirty());
    EXPECT_TRUE(datas->currentBuffs().empty());
}

TEST_F(GameDatasTest, ObservedListChangesSetDirtyOnlyAfterLoading) {
    auto datas = MakeDatas();
    // This list has no link to the service. Changes are announced through one event shared by all
    // observed lists, so any list marks the data as dirty once the service listens.
    ObservedList<int> list;
    list.Add(1);
    EXPECT_FALSE(datas->dirty()) << "not listening before the load";

    datas->LoadDatas();
    // Removes whatever the load did to the flag, so only the next change can set it.
    datas->LoadSettings();
    list.Add(2);
    EXPECT_TRUE(datas->dirty());
}

TEST_F(GameDatasTest, DestroyedServiceStopsListeningToObservedLists) {
    {
        auto datas = MakeDatas();
        datas->LoadDatas();
    }
    ObservedList<int> list;
    list.Add(1); // would touch the destroyed service if still subscribed (caught by ASan)
    EXPECT_EQ(ObservedListBase::OnObservedListUpdated.ListenerCount(), 0u);
}

// Saving.

TEST_F(GameDatasTest, SaveWritesOnlyWhenInitialisedAndDirty) {
    auto datas = MakeDatas();
    datas->LoadDatas();
    datas->SetSessionCount(3);
    // True means that nothing failed, not that something was written: here the save is skipped,
    // and the flag stays set for a later one.
    EXPECT_TRUE(datas->SaveDatas());
    EXPECT_EQ(ReadSaveFile(MainFile()).sessionCount, 0u) << "not initialised yet";
    EXPECT_TRUE(datas->dirty());

    datas->Initialize();
    // Clears the flag still set by the earlier change, to separate the second condition from the
    // first.
    datas->LoadSettings();
    // Changing the record directly bypasses the setter and its flag, so this save has nothing to
    // do and the file keeps the 0 from the first load.
    datas->savedDatas().sessionCount = 4;
    EXPECT_TRUE(datas->SaveDatas());
    EXPECT_EQ(ReadSaveFile(MainFile()).sessionCount, 0u) << "not dirty";

    // Initialised and changed through the setter: both conditions hold, the record is written and
    // the flag is cleared.
    datas->SetSessionCount(5);
    EXPECT_TRUE(datas->SaveDatas());
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(ReadSaveFile(MainFile()).sessionCount, 5u);
}

TEST_F(GameDatasTest, EverySaveFirstLetsWhatIsOnItsWaySettleAndThenWritesIt) {
    auto datas = MakeDatas();
    datas->LoadDatas();
    EventRecorder<> saving(GameDatas::onSaving);
    datas->SaveDatas();
    EXPECT_EQ(saving.Count(), 0u) << "nothing is saved before the data are initialised";

    datas->Initialize();
    // With the flag clear, only the listener below can make the save write. The test thus proves
    // that the event comes before the flag is examined; in the opposite order the 12 would miss
    // the file.
    datas->LoadSettings();
    // What a currency piece in flight does when a save comes: it credits what it carries.
    const Engine::Connection settle = GameDatas::onSaving.Connect([&datas] {
        datas->currencyDictionary().Set("Soft", 12);
        datas->SetDirty(true);
    });
    EXPECT_TRUE(datas->SaveDatas());
    EXPECT_EQ(saving.Count(), 1u);
    EXPECT_EQ(*ReadSaveFile(MainFile()).currencyDictionary->Find("Soft"), 12u);
}

TEST_F(GameDatasTest, MoneyReachesTheFileWithTheNextDirtySave) {
    auto datas = ReadyDatas();
    // Money does not set the flag, so the save that follows is skipped.
    datas->currencyDictionary().Set("Soft", 77);
    datas->SaveDatas();
    // Not even a zero is there: the file dates from the load, and Initialize added the currencies
    // in memory only.
    EXPECT_EQ(ReadSaveFile(MainFile()).currencyDictionary->Find("Soft"), nullptr)
        << "the file still holds the record as loaded";
    // Any change that sets the flag causes the whole record to be written, so the money goes along
    // with it.
    datas->SetLastApplicationQuitTime(1000);
    datas->SaveDatas();
    const SavedDatas onDisk = ReadSaveFile(MainFile());
    ASSERT_NE(onDisk.currencyDictionary->Find("Soft"), nullptr);
    EXPECT_EQ(*onDisk.currencyDictionary->Find("Soft"), 77u);
    EXPECT_EQ(onDisk.lastApplicationQuitTime, 1000u);
}

TEST_F(GameDatasTest, SaveWritesAndFlushesThePreferences) {
    // 2 instead of 1, to show that the setting is read as true or false and written back in the
    // normal form.
    m_preferences.SetInt(PlayerPrefKey::SoundActive, 2);
    m_preferences.SetFloat(PlayerPrefKey::MusicVolume, 0.25f);
    auto datas = ReadyDatas();
    datas->SetDirty(true);
    ASSERT_TRUE(datas->SaveDatas());

    // A second store opened on the same file sees only what was flushed to disk, not what the
    // first one holds in memory.
    const Engine::KeyValueStore reread(m_folder / "preferences.json");
    EXPECT_EQ(reread.GetInt(PlayerPrefKey::SoundActive), 1) << "loaded as true, written as 1";
    EXPECT_FLOAT_EQ(reread.GetFloat(PlayerPrefKey::MusicVolume), 0.25f);
    for (std::string_view key :
         {PlayerPrefKey::VibrationActive, PlayerPrefKey::JoystickVisible, PlayerPrefKey::SfxVolume,
          PlayerPrefKey::EnableNotifications, PlayerPrefKey::FirstTimeOEPopup}) {
        EXPECT_TRUE(reread.HasKey(key)) << key;
    }
    // Saving writes the settings listed above but must not invent a language that was never
    // stored.
    EXPECT_FALSE(reread.HasKey(PlayerPrefKey::Language));
}

TEST_F(GameDatasTest, FailedSaveKeepsDirtyAndRetries) {
    auto datas = ReadyDatas();
    // The data folder becomes a file, so nothing can be written inside it.
    fs::remove_all(DataFolder());
    // The unnamed stream is closed at the end of this statement, so the file is complete and can
    // be removed again below.
    std::ofstream(DataFolder()) << "not a folder";
    datas->SetSessionCount(8);
    EXPECT_FALSE(datas->SaveDatas());
    EXPECT_TRUE(datas->dirty());
    EXPECT_TRUE(m_log.Contains("Cannot save", LogLevel::Error));

    fs::remove(DataFolder());
    fs::create_directories(DataFolder());
    // No new change is made in between. The flag kept by the failed save is what brings session
    // count 8 to disk now.
    EXPECT_TRUE(datas->SaveDatas());
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(ReadSaveFile(MainFile()).sessionCount, 8u);
}

TEST_F(GameDatasTest, FailedPreferencesFlushKeepsDirty) {
    auto datas = ReadyDatas();
    // Created after the preferences were loaded, so only the writing fails. The flag covers the
    // record and the preferences together, and a failure of either has to leave it set.
    fs::create_directories(m_folder / "preferences.json"); // a folder where the file goes
    datas->SetDirty(true);
    EXPECT_FALSE(datas->SaveDatas());
    EXPECT_TRUE(datas->dirty());
}

// Initialisation.

TEST_F(GameDatasTest, InitializeGivesNewCurrenciesZeroAndKeepsSavedAmounts) {
    SavedDatas saved;
    // The save knows only Soft. Gem is in the registry but not in the file, so Initialize has to
    // add it without touching the 40.
    saved.currencyDictionary->Set("Soft", 40);
    WriteSave(saved);
    auto datas = MakeDatas();
    datas->LoadDatas();
    datas->Initialize();
    EXPECT_EQ(datas->GetCurrencyValue("Soft"), 40u);
    ASSERT_NE(datas->currencyDictionary().Find("Gem"), nullptr);
    EXPECT_EQ(*datas->currencyDictionary().Find("Gem"), 0u);
}

TEST_F(GameDatasTest, SavesWithoutVersionAreTreatedAsPastTheTutorial) {
    // The rule needs both parts: sessions were played and no version was stored. With 4 sessions
    // and version "1.0", or with no sessions at all, the tutorial still has to be done.
    struct Case {
        std::uint32_t sessionCount;
        const char* appVersion;
        bool tutorialDone;
    };
    for (const Case& c : {Case{4, "", true}, Case{4, "1.0", false}, Case{0, "", false}}) {
        SCOPED_TRACE(std::to_string(c.sessionCount) + " '" + c.appVersion + "'");
        // The initialised state is shared by the class and would carry over from the previous
        // pass.
        GameDatas::ResetClassState();
        SavedDatas saved;
        saved.sessionCount = c.sessionCount;
        saved.appVersion = c.appVersion;
        WriteSave(saved);
        auto datas = MakeDatas();
        datas->LoadDatas();
        // Called before Initialize here, unlike in ReadyDatas, so that the flag checked below
        // shows what Initialize did. Only the row that marks the tutorial as done has something to
        // save.
        datas->LoadSettings();
        datas->Initialize();
        EXPECT_EQ(datas->haveCompleteTutorial(), c.tutorialDone);
        EXPECT_EQ(datas->dirty(), c.tutorialDone);
    }
}

TEST_F(GameDatasTest, InitializeCallsTheNamedOperations) {
    EXPECT_TRUE(GameDatas::GetCallRegistry().Has("InitializeVok"));
    SavedDatas saved;
    saved.sessionCount = 5;
    WriteSave(saved);
    // The expected count tells which functions ran. 9 is set in memory and 5 is in the file, so 5
    // means that LoadDatas was called by name. An unknown name stands before or between known ones
    // and must not stop those after it.
    struct Case {
        std::vector<std::string> names;
        std::uint32_t sessionCount;
    };
    // Reloading the file by name drops the count changed in memory.
    for (const Case& c : {Case{{"Unknown", "InitializeVok"}, 9}, Case{{"Unknown", "LoadDatas"}, 5},
                          Case{{"LoadDatas", "Unknown", "LoadSettings"}, 5}}) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        GameDatas::ResetClassState();
        auto datas = MakeDatas();
        // Replaces the name given by MakeDatas before Initialize reads the list.
        datas->initializeFunctions = c.names;
        datas->LoadDatas();
        datas->SetSessionCount(9);
        datas->Initialize();
        EXPECT_TRUE(GameDatas::IsInitialized());
        EXPECT_EQ(datas->sessionCount(), c.sessionCount);
    }
}

TEST_F(GameDatasTest, InitialisedCallbacksRunOnceInOrderIncludingNestedOnes) {
    std::vector<std::string> calls;
    auto datas = MakeDatas();
    datas->LoadDatas();
    GameDatas::RegisterOnInitializedCallback(nullptr);
    GameDatas::RegisterOnInitializedCallback([&] {
        calls.push_back("first");
        // During the callbacks the class does not count as initialised yet, unlike GameConfig. Two
        // effects follow: the save below writes nothing, and the nested registration is queued
        // instead of run at once.
        EXPECT_FALSE(GameDatas::IsInitialized());
        datas->SetSessionCount(2);
        EXPECT_TRUE(datas->SaveDatas());
        EXPECT_TRUE(datas->dirty()) << "nothing is written during the callbacks";
        GameDatas::RegisterOnInitializedCallback([&] { calls.push_back("nested"); });
    });
    // Placed between two working callbacks, so that "second" in the result proves the loop goes on
    // after an exception.
    GameDatas::RegisterOnInitializedCallback([&] { throw std::runtime_error("boom"); });
    GameDatas::RegisterOnInitializedCallback([&] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());

    datas->Initialize();
    // The nested callback comes last, since it joined the queue behind those already waiting.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "nested"}));
    EXPECT_TRUE(m_log.Contains("boom", LogLevel::Error));
    EXPECT_TRUE(GameDatas::IsInitialized());

    GameDatas::RegisterOnInitializedCallback([&] { calls.push_back("after"); });
    EXPECT_EQ(calls.back(), "after");
    datas->Initialize();
    EXPECT_EQ(calls.size(), 4u) << "queued callbacks run only once";
}

// Unlockable contents.

class GameDatasContentTest : public GameDatasTest {
protected:
    void SetUp() override {
        // Must come first: it resets the class state, which would undo the initialisation if done
        // after the service is made ready.
        GameDatasTest::SetUp();
        m_datas = ReadyDatas();
        // A fatal failure in SetUp keeps the test body from running, so no test works with the
        // wrong set of contents.
        ASSERT_TRUE(m_datas->UnlockContent(kHaircut, 3, 0));
    }
    std::unique_ptr<GameDatas> m_datas;
};

TEST_F(GameDatasContentTest, EligibleRanksMapToTheirIndices) {
    EXPECT_EQ(m_datas->RandomUnlockableContentRemainingCount(kHaircut), 3);
    // The rank is a position among the eligible contents, not an index: rank 0 is content 2, rank
    // 1 is 5 and rank 2 is 7. Ranks below 0 or from 3 on give an empty result.
    const int expected[] = {2, 5, 7};
    for (int rank = 0; rank < 3; ++rank) {
        const auto selected = m_datas->SelectUnlockableContentOfRank(kHaircut, rank);
        ASSERT_TRUE(selected) << rank;
        EXPECT_EQ(selected->index, expected[rank]);
        EXPECT_EQ(selected->content, m_datas->GetUnlockableContent(kHaircut, expected[rank]));
    }
    EXPECT_FALSE(m_datas->SelectUnlockableContentOfRank(kHaircut, 3));
    EXPECT_FALSE(m_datas->SelectUnlockableContentOfRank(kHaircut, -1));
}

TEST_F(GameDatasContentTest, RandomSelectionDrawsEveryEligibleContentAndNothingElse) {
    std::set<int> drawn;
    // Enough draws for each of the three to turn up. As the seed is fixed, the outcome does not
    // vary from run to run.
    for (int i = 0; i < 200; ++i) {
        const auto selected = m_datas->SelectRandomUnlockableContent(kHaircut, 0);
        ASSERT_TRUE(selected);
        drawn.insert(selected->index);
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 5, 7}));
    // A count larger than what is left cannot select past the last eligible content.
    for (int i = 0; i < 50; ++i) {
        // 8 is more than the three contents left. The draw may then come back empty, but it must
        // not hand out an owned content or one not sold in the shop.
        const auto selected = m_datas->SelectRandomUnlockableContent(kHaircut, 8);
        EXPECT_TRUE(!selected || drawn.contains(selected->index));
    }
}

TEST_F(GameDatasContentTest, RandomUnlockUnlocksUntilNothingIsLeft) {
    std::set<int> unlocked;
    for (int i = 0; i < 3; ++i) {
        // Cleared in each pass, so the check below concerns this one unlock.
        m_datas->LoadSettings();
        const UnlockableContent* content = m_datas->UnlockRandomUnlockableContent(kHaircut, 0);
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(m_datas->IsContentUnlocked(*content));
        EXPECT_FALSE(m_datas->dirty()) << "a free unlock does not set dirty";
        unlocked.insert(content->index);
    }
    EXPECT_EQ(unlocked, (std::set<int>{2, 5, 7}));
    EXPECT_EQ(m_datas->RandomUnlockableContentRemainingCount(kHaircut), 0);
    EXPECT_FALSE(m_datas->SelectRandomUnlockableContent(kHaircut, 0));
    // With nothing left the result is a null pointer, which callers have to check before using the
    // content.
    EXPECT_EQ(m_datas->UnlockRandomUnlockableContent(kHaircut, 0), nullptr);
}

TEST_F(GameDatasContentTest, RewardedVideoPriceUnlocksAtTheLastVideo) {
    const UnlockableContent& priced = *m_datas->GetUnlockableContent(kHaircut, 4);
    ASSERT_EQ(priced.itemRVCountPrice, 3);
    // This overload takes the price from the content itself. Each call counts as one watched
    // video: the counts 1 and 2 only set the flag, and the third reaches the price of 3 and
    // unlocks.
    EXPECT_FALSE(m_datas->UnlockContent(priced));
    EXPECT_TRUE(m_datas->dirty());
    EXPECT_FALSE(m_datas->UnlockContent(priced));
    EXPECT_FALSE(m_datas->IsContentUnlocked(priced));
    EXPECT_TRUE(m_datas->UnlockContent(priced));
    EXPECT_TRUE(m_datas->IsContentUnlocked(priced));
    EXPECT_FALSE(m_datas->UnlockContent(priced)) << "already unlocked";
    // The fourth call was refused before counting, so the stored number stays at the price.
    EXPECT_EQ(*m_datas->GetUnlockableContentSaveDictionnary(kHaircut).Find(4), 3);
}

TEST_F(GameDatasContentTest, UnlockingAnUnknownIndexIsRefused) {
    // A copy and not a reference, otherwise the list would be compared with itself at the end.
    const std::vector<std::int32_t> before =
        m_datas->GetUnlockableContentData(kHaircut).unlockedContentList;
    // 8 is the first index past the end, and -1 is tried with a price as well, so the index must
    // be refused before any video is counted.
    EXPECT_FALSE(m_datas->UnlockContent(kHaircut, 8, 0));
    EXPECT_FALSE(m_datas->UnlockContent(kHaircut, -1, 2));
    EXPECT_EQ(m_datas->GetUnlockableContentData(kHaircut).unlockedContentList, before);
}

TEST_F(GameDatasContentTest, EquippingStoresTheIndexAndRaisesTheContent) {
    EventRecorder<const UnlockableContent&> equipped(GameDatas::onEquipUnlockableContent);
    m_datas->LoadSettings();
    m_datas->SetCurrentUnlockableContent(*m_datas->GetUnlockableContent(kHaircut, 3));
    EXPECT_TRUE(m_datas->dirty());
    // Fatal on failure, because Last() below needs at least one recorded event.
    ASSERT_EQ(equipped.Count(), 1u);
    EXPECT_EQ(std::get<0>(equipped.Last()).name, "content1_3");
    EXPECT_EQ(m_datas->GetUnlockableContentData(kHaircut).currentUnlockableContentID, 3);
    EXPECT_EQ(m_datas->GetCurrentUnlockableContent(kHaircut)->index, 3);
}

TEST_F(GameDatasTest, SavedIndicesOutsideTheRegistryFallBackToTheDefault) {
    SavedDatas saved;
    // A new record has no entries per type yet. The sizes have to be set before UpdateSaveDatas,
    // which creates the entries edited below.
    saved.SetCompletionSizes({3, kUnlockableContentTypeCount});
    saved.UpdateSaveDatas();
    UnlockableContentData& haircuts = (*saved.unlockableContentDataList)[1];
    haircuts.currentUnlockableContentID = 42;
    haircuts.unlockedContentList = {0, 99};
    WriteSave(saved);
    auto datas = ReadyDatas();

    EXPECT_EQ(datas->GetCurrentUnlockableContent(kHaircut)->index, 0);
    // Asked twice on purpose. The first call warns about content 42, and the repeat must not fill
    // the log with the same message.
    EXPECT_EQ(datas->GetCurrentUnlockableContent(kHaircut)->index, 0);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u) << "warned once";
    EXPECT_EQ(datas->GetUnlockableContent(kHaircut, 99)->index, 0);
    // Content 3 is not owned in this save, so 2, 3, 5 and 7 remain. The unlocked 99 from the file
    // does not lower the count.
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(kHaircut), 4);

    const auto unknownType = static_cast<UnlockableContentType>(7);
    // The addresses are compared to show that an unknown type gives the very entry of the
    // character skins, not a copy of it.
    EXPECT_EQ(&datas->GetUnlockableContentData(unknownType),
              &datas->GetUnlockableContentData(UnlockableContentType::CHARACTER_SKIN));
    EXPECT_EQ(datas->GetUnlockableContentArray(unknownType).size(), 8u);

    EventRecorder<const UnlockableContent&> equipped(GameDatas::onEquipUnlockableContent);
    // The fallback happens before storing: 0 goes into the record and the listeners get content 0,
    // so the two agree.
    datas->SetCurrentUnlockableContent(kHaircut, 50);
    EXPECT_EQ(datas->GetUnlockableContentData(kHaircut).currentUnlockableContentID, 0);
    ASSERT_EQ(equipped.Count(), 1u);
    EXPECT_EQ(std::get<0>(equipped.Last()).index, 0);
}

TEST_F(GameDatasTest, TypeWithoutContentsGivesNothing) {
    // Slot 2 is the one of the accessories. It is emptied before loading, as if the registry had
    // no contents for this type.
    m_assets.unlockableContentInfoArray[2].reset();
    auto datas = ReadyDatas();
    constexpr auto type = UnlockableContentType::ACCESSORIES;
    EXPECT_EQ(datas->GetCurrentUnlockableContent(type), nullptr);
    EXPECT_EQ(datas->GetUnlockableContent(type, 0), nullptr);
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(type), 0);
    EXPECT_EQ(datas->UnlockRandomUnlockableContent(type, 0), nullptr);
    EventRecorder<const UnlockableContent&> equipped(GameDatas::onEquipUnlockableContent);
    // The event passes a reference to a content. With none to refer to, it must not be raised at
    // all.
    datas->SetCurrentUnlockableContent(type, 1);
    EXPECT_EQ(equipped.Count(), 0u);
}

// Plants.

TEST_F(GameDatasTest, PlantsOfTheCurrentWorld) {
    auto datas = ReadyDatas();
    const Engine::Vector3 pos{1.5f, 0.0f, -2.0f};
    EXPECT_EQ(datas->GetPlantDatas(pos), nullptr);
    datas->AddPlant(pos, 3);
    ASSERT_NE(datas->GetPlantDatas(pos), nullptr);
    EXPECT_EQ(*datas->GetPlantDatas(pos), (PlantsDatas{3, 0.0f}));

    EXPECT_TRUE(datas->dirty()) << "a new plant is progress to save";

    datas->LoadSettings();
    // Adds no growth and so must not cause a write, as a plant may be updated very often without
    // changing.
    datas->UpdatePlant(pos, 0.0f);
    EXPECT_FALSE(datas->dirty()) << "no growth, nothing to save";
    datas->UpdatePlant(pos, 0.75f);
    EXPECT_TRUE(datas->dirty()) << "growth";

    datas->LoadSettings();
    datas->AddPlant(pos, 5);
    EXPECT_TRUE(m_log.Contains("already has a plant", LogLevel::Warning));
    // The refused plant changed neither value: the 3 of the first call and the growth of 0.75 are
    // both kept.
    EXPECT_EQ(*datas->GetPlantDatas(pos), (PlantsDatas{3, 0.75f}));
    EXPECT_FALSE(datas->dirty()) << "refused";

    datas->SetCurrentWorldIndex(1);
    EXPECT_EQ(datas->GetPlantDatas(pos), nullptr) << "another world";
    // Changing the world only changes where plants are looked up. The plant of world 0 is still in
    // the record.
    EXPECT_EQ((*datas->savedDatas().plantsDatasByPosByWorld)[0].Count(), 1u);
}

TEST_F(GameDatasTest, WorldIndexOutsideTheSavedWorldsWrapsAround) {
    auto datas = ReadyDatas();
    struct Case {
        std::int32_t worldIndex;
        std::size_t savedWorld;
    };
    // With three saved worlds, 4 wraps to 1, -1 to 2 and -6 to 0. In C++ the remainder of -1 by 3
    // is -1, so a plain % would not give a valid index for negative values.
    for (const Case& c : {Case{4, 1}, Case{-1, 2}, Case{-6, 0}}) {
        SCOPED_TRACE(c.worldIndex);
        datas->SetCurrentWorldIndex(c.worldIndex);
        // A different position in each row, so a plant from an earlier row cannot be found by
        // mistake.
        const Engine::Vector3 pos{float(c.worldIndex), 0.0f, 0.0f};
        datas->AddPlant(pos, 1);
        EXPECT_NE(datas->GetPlantDatas(pos), nullptr);
        EXPECT_NE((*datas->savedDatas().plantsDatasByPosByWorld)[c.savedWorld].Find(pos), nullptr);
    }
}

TEST_F(GameDatasTest, NoSavedWorldsMeansNoPlants) {
    auto datas = ReadyDatas();
    // Leaves no world to wrap to, where a remainder by the number of worlds would divide by zero.
    // Adding has to end in a warning and looking up in a null pointer.
    datas->savedDatas().plantsDatasByPosByWorld->clear();
    datas->AddPlant({}, 1);
    EXPECT_EQ(datas->GetPlantDatas({}), nullptr);
    EXPECT_TRUE(m_log.Contains("no world", LogLevel::Warning));
}

} // namespace
} // namespace Tovel

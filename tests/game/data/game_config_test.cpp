/*
 * Checks the game configuration record: its defaults, what a JSON file may override, and the
 * one-time initialisation step with its callbacks. Whether initialisation has happened and which
 * callbacks wait belong to the class, not to one record, so the fixture clears them around each of
 * its tests. The loading tests write a small JSON text into a temporary folder, pass it through
 * LoadFromFile and compare both the resulting fields and the captured log. A log capture has to be
 * created before the call it watches. The last test loads the configuration from the source tree
 * instead of a text written here.
 */
#include "engine/core/log.h"
#include "game/audio/haptic_player.h"
#include "game/data/game_config.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Tovel {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Clears the class-wide state on both sides of a test. The callbacks registered below capture
// local variables by reference, so one left waiting after its test would write to variables that
// no longer exist.
class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::ResetClassState();
        HapticPlayer::ResetClassState();
    }
    void TearDown() override {
        GameConfig::ResetClassState();
        HapticPlayer::ResetClassState();
    }
};

TEST_F(GameConfigTest, NewRecordHasTheDefaultsOfEverySection) {
    // Built directly and never initialised or loaded, so the values below are those of the member
    // defaults alone.
    const GameConfig c;

    const ApplicationSettings& app = c.application;
    EXPECT_TRUE(app.buildInfos.GetBuildVersionNumber().empty());
    EXPECT_EQ(app.targetFrameRate, 60);
    EXPECT_FLOAT_EQ(app.autosaveSeconds, 30.0f);
    EXPECT_EQ(app.splashScreenDuration, 0);
    EXPECT_EQ(app.notificationChannelID, "MainNotificationChannel");
    EXPECT_FALSE(app.enableRemoteSettings);
    EXPECT_FALSE(app.enableAds);
    EXPECT_FALSE(app.enableNofications);
    EXPECT_EQ(app.cohortGameplayVersion, 0);
    EXPECT_EQ(app.levelArrayUse, 0);
    EXPECT_FALSE(app.cheatMode);

    const AdsSettings& ads = c.ads;
    EXPECT_FALSE(ads.useInterstitial);
    EXPECT_FALSE(ads.useBanner);
    EXPECT_FALSE(ads.reviewMode);
    EXPECT_TRUE(ads.useUpgradeInterstitial);
    EXPECT_TRUE(ads.needToUpgradeToShowInterstitial);
    EXPECT_FALSE(ads.useTileOpenInterstitial);
    EXPECT_FALSE(ads.useAFKInterstitial);
    EXPECT_FALSE(ads.useInterstitialAfterTrade);
    EXPECT_EQ(ads.numEventsBeforeFirstInterstitial, 0);

    const RateBoxSettings& rate = c.ratebox;
    EXPECT_FALSE(rate.useRatebox);
    EXPECT_EQ(rate.delayFirstShow, 0);
    EXPECT_EQ(rate.delayAfterLaunch, 0);
    EXPECT_EQ(rate.minEventCount, 0);
    EXPECT_EQ(rate.intervalBetweenShow, 0);

    const GameSettings& game = c.game;
    EXPECT_FLOAT_EQ(game.maxRopeDistance, 30.0f);
    EXPECT_TRUE(game.useTutorial);
    EXPECT_FALSE(game.useAchievements);
    EXPECT_EQ(game.terrainCollisionLayer, 0u);
    EXPECT_EQ(game.charactersLayer, 0u);
    EXPECT_EQ(game.waterLayer, 0u);
    EXPECT_FLOAT_EQ(game.maxPlayerSpeed, 5.0f);
    EXPECT_FLOAT_EQ(game.timeBeforeAfkInSeconds, 10.0f);
    EXPECT_FALSE(game.canBonusBloom);
    EXPECT_FLOAT_EQ(game.timeToRefillWater, 2.0f);
    EXPECT_FLOAT_EQ(game.hapticMinInterval, 0.2f);
    EXPECT_EQ(game.hapticOnCurrencyWorldSpawn, HapticType::None);
    EXPECT_EQ(game.gainCurrencyDefaultFeedback, FeedbackFlags::None);
    EXPECT_EQ(game.loseCurrencyDefaultFeedback, FeedbackFlags::None);
    EXPECT_TRUE(game.useUIPopup);

    const UISettings& ui = c.ui;
    EXPECT_EQ(ui.softGainWithFreeRV, 250u);
    EXPECT_FLOAT_EQ(ui.fadeTransitionDelay, 0.5f);
    EXPECT_FLOAT_EQ(ui.fadeTransitionDuration, 0.5f);
    EXPECT_FLOAT_EQ(ui.fadeScaleRatio, 6.0f);
    EXPECT_FLOAT_EQ(ui.defaultCounterGainTimer, 1.5f);
    EXPECT_FLOAT_EQ(ui.defaultCounterLooseTimer, 1.0f);
    EXPECT_FLOAT_EQ(ui.WinPanelCounterGainTimer, 1.5f);
    EXPECT_TRUE(ui.showCurrencyTopCanvas);

    EXPECT_EQ(c.theme.selectedTheme, -1);
    EXPECT_EQ(c.theme.levelCountBeforeNewTheme, 1);

    const IdleArcadeSettings& idle = c.idleArcade;
    // The five animation modes share one default, which lets a loop check them. A failure here
    // does not tell which of the five is wrong.
    for (CurrencyAnimation mode :
         {idle.tradeCurrencyAnimation, idle.rvTradeCurrencyAnimation, idle.taskCurrencyAnimation,
          idle.unlockTileCurrencyAnimation, idle.newTileCurrencyAnimation}) {
        EXPECT_EQ(mode, CurrencyAnimation::WorldAndUI);
    }
    EXPECT_TRUE(idle.useStackingForPlayer);
    EXPECT_TRUE(idle.useCurrencyFeedbacks);
    EXPECT_TRUE(idle.useUIPopup);
    EXPECT_TRUE(idle.useRVEvent);
    EXPECT_TRUE(idle.useProgressiveReward);
    EXPECT_EQ(idle.maxUpgradeLevel, 4);
    EXPECT_FLOAT_EQ(idle.timeToOpenUpgradePopup, 0.5f);
    // The task tables are empty in a record built in code. The built-in tables of three tasks only
    // come in through LoadFromFile, as the test with the missing file shows.
    EXPECT_TRUE(idle.taskFullTimeArray.empty());
    EXPECT_TRUE(idle.taskCooldownTimeArray.empty());
    EXPECT_TRUE(idle.taskRewardAmountArray.empty());
    EXPECT_FLOAT_EQ(idle.timeBeforeTaskStarts, 0.1f);
    EXPECT_FLOAT_EQ(idle.maxAiSpeed, 5.0f);
    EXPECT_FLOAT_EQ(idle.tileUnlockOffset, 0.5f);
    EXPECT_FLOAT_EQ(idle.buoyancyAmount, 3.0f);
    EXPECT_FLOAT_EQ(idle.waterSinkDrag, 10.0f);
    EXPECT_FLOAT_EQ(idle.waterFloatDrag, 2.0f);
    EXPECT_FLOAT_EQ(idle.choiceDuration, 60.0f);
    EXPECT_EQ(idle.buffBaseTime, 120);
    EXPECT_EQ(idle.RVEventAvoidLayer, 0u);
    EXPECT_FLOAT_EQ(idle.randomOfferTimeInterval, 180.0f);
    EXPECT_FLOAT_EQ(idle.randomClickableAdsTimeInterval, 180.0f);
}

TEST(FeedbackFlags, CombineAndTestBitByBit) {
    // 17 is binary 10001, so the combination carries two separate bits. The number itself is
    // pinned, and renumbering a flag fails here.
    EXPECT_EQ(static_cast<int>(FeedbackFlags::Sound | FeedbackFlags::Haptic), 17);
    EXPECT_TRUE(HasFlag(FeedbackFlags::Sound | FeedbackFlags::Haptic, FeedbackFlags::Haptic));
    EXPECT_FALSE(HasFlag(FeedbackFlags::Sound, FeedbackFlags::Haptic));
}

// Changes a plain field, a vector and a derived value in the copy, then looks at the original. The
// vector matters most: if both records shared its storage, the original would show {10, 20, 30}.
TEST_F(GameConfigTest, RuntimeCopyNeverTouchesTheAuthoredRecord) {
    GameConfig authored;
    authored.idleArcade.taskRewardAmountArray = {10, 20};
    GameConfig runtime = authored.RuntimeCopy();
    runtime.game.maxPlayerSpeed = 9.0f;
    runtime.idleArcade.taskRewardAmountArray.push_back(30);
    // Has to be set before Initialize, which derives levelArrayUse from it: cohort 1 gives 1 in
    // the copy, while the original stays at 0.
    runtime.application.cohortGameplayVersion = 1;
    runtime.Initialize();

    EXPECT_EQ(runtime.application.levelArrayUse, 1);
    EXPECT_EQ(authored.application.levelArrayUse, 0);
    EXPECT_FLOAT_EQ(authored.game.maxPlayerSpeed, 5.0f);
    EXPECT_EQ(authored.idleArcade.taskRewardAmountArray, (std::vector<std::uint64_t>{10, 20}));
}

TEST_F(GameConfigTest, CallbacksBeforeInitialisationRunOnceInOrderLaterOnesAtOnce) {
    std::vector<std::string> calls;
    GameConfig::RegisterOnInitializedCallback([&] { calls.push_back("first"); });
    GameConfig::RegisterOnInitializedCallback([&] { calls.push_back("second"); });
    // Calling an empty std::function would throw std::bad_function_call. Registering one is
    // accepted, and the list expected after Initialize shows that it adds no call.
    GameConfig::RegisterOnInitializedCallback({});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(GameConfig::IsInitialized());

    GameConfig config;
    LogCapture log;
    config.Initialize();
    EXPECT_TRUE(GameConfig::IsInitialized());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log.Contains("GameConfig - OnRemoteSettingsUpdate()", LogLevel::Info));

    // Once the class is initialised there is nothing to wait for, so the callback runs inside the
    // registering call, before the next line.
    GameConfig::RegisterOnInitializedCallback([&] { calls.push_back("late"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));

    // A second update after initialisation changes nothing and runs no callback.
    config.application.cohortGameplayVersion = 1;
    config.OnRemoteSettingsUpdate();
    EXPECT_EQ(calls.size(), 3u);
    // Cohort 1 would have given 1 if it had been set before the first initialisation. The 0 shows
    // that the later update was skipped.
    EXPECT_EQ(config.application.levelArrayUse, 0);
}

TEST_F(GameConfigTest, HapticIntervalIsSetBeforeTheCallbacksRun) {
    // Starts as true, so the test also fails if the callback never runs.
    bool secondHapticAllowed = true;
    GameConfig::RegisterOnInitializedCallback([&] {
        // Plays one haptic and at once asks whether another may follow. The answer is no only if
        // the interval of the record is already in force while callbacks run.
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
        secondHapticAllowed = HapticPlayer::CanPlayGlobal();
    });
    GameConfig config;
    // The value only has to be longer than the time between the two calls in the callback above.
    config.game.hapticMinInterval = 0.5f;
    config.Initialize();
    EXPECT_FALSE(secondHapticAllowed) << "a haptic right after one waits for the interval";
}

TEST_F(GameConfigTest, CallbackRegisteredFromACallbackRunsAtOnceAndEveryOneRunsOnce) {
    std::vector<std::string> calls;
    GameConfig::RegisterOnInitializedCallback([&] {
        calls.push_back("outer");
        // Registers while the waiting callbacks are being run. The class already counts as
        // initialised at this point, so the nested one runs before this call returns, and the list
        // of waiting callbacks must survive being used in the middle of its own run.
        GameConfig::RegisterOnInitializedCallback([&] { calls.push_back("nested"); });
        calls.push_back("outer done");
    });
    GameConfig::RegisterOnInitializedCallback([&] { calls.push_back("after"); });
    GameConfig config;
    config.Initialize();
    // "nested" stands between "outer" and "outer done", which proves the immediate call. GameDatas
    // behaves differently: there a nested callback waits until the queued ones have run.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "nested", "outer done", "after"}));
    // Initialising again runs none of them a second time.
    config.Initialize();
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(GameConfigTest, FailingCallbackIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    // The failing callback is registered first on purpose: if its exception left the loop, the
    // counter below would stay at 0.
    GameConfig::RegisterOnInitializedCallback([] { throw std::runtime_error("boom"); });
    GameConfig::RegisterOnInitializedCallback([&] { ++ran; });
    LogCapture log;
    // A temporary record is enough, because the waiting callbacks belong to the class.
    GameConfig().Initialize();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST_F(GameConfigTest, LevelArrayUseFollowsCohortOne) {
    // Pairs of cohort and expected levelArrayUse. Cohort 2 gives 0 again, so the rule is equality
    // with 1 and not "1 or more".
    for (auto [cohort, expected] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}}) {
        // Each pass needs a class that is not initialised yet, since an update after
        // initialisation leaves levelArrayUse alone and the pass with cohort 1 would then find 0.
        GameConfig::ResetClassState();
        GameConfig config;
        config.application.cohortGameplayVersion = cohort;
        config.Initialize();
        EXPECT_EQ(config.application.levelArrayUse, expected) << cohort;
    }
}

TEST_F(GameConfigTest, AuthoredFileOverridesFieldsAndBadFieldsKeepDefaults) {
    Testing::TempFolder folder;
    // Good and bad entries are mixed within the same sections, to show that a bad field costs only
    // itself. The numbers are chosen for their limits: 1e300 is valid JSON but beyond a float,
    // whose largest value is about 3.4e38, and 99999999999 is beyond a 32-bit integer, whose
    // largest value is 2147483647.
    const auto file = folder.Write("game_config.json", R"({
        "application": {"targetFrameRate": 30, "enableAds": "yes",
                        "buildInfos": {"m_buildVersionNumber": "87"}, "levelArrayUse": 1},
        "game": {"maxPlayerSpeed": 7.5, "hapticOnCurrencyWorldSpawn": "HeavyImpact",
                 "gainCurrencyDefaultFeedback": ["Sound", "Haptic"],
                 "loseCurrencyDefaultFeedback": ["Loud"]},
        "ui": {"softGainWithFreeRV": -5, "fadeScaleRatio": 1e300},
        "theme": {"selectedTheme": 2.5},
        "idleArcade": {"taskRewardAmountArray": [5, 10, 20], "taskFullTimeArray": [1, "x"],
                       "tradeCurrencyAnimation": "CharacterStackAndUI", "maxUpgradeLevel": 99999999999},
        "ratebox": 3,
        "extra": {}
    })");
    LogCapture log;
    const GameConfig c = GameConfig::LoadFromFile(file);

    EXPECT_EQ(c.application.targetFrameRate, 30);
    EXPECT_EQ(c.application.buildInfos.GetBuildVersionNumber(), "87");
    EXPECT_FLOAT_EQ(c.game.maxPlayerSpeed, 7.5f);
    EXPECT_EQ(c.game.hapticOnCurrencyWorldSpawn, HapticType::HeavyImpact);
    EXPECT_EQ(c.game.gainCurrencyDefaultFeedback, FeedbackFlags::Sound | FeedbackFlags::Haptic);
    // Three amounts, one for each task of the built-in time table that takes the place of the bad
    // one, so this table can stay as written.
    EXPECT_EQ(c.idleArcade.taskRewardAmountArray, (std::vector<std::uint64_t>{5, 10, 20}));
    EXPECT_EQ(c.idleArcade.tradeCurrencyAnimation, CurrencyAnimation::CharacterStackAndUI);
    // Untouched fields keep their defaults.
    EXPECT_TRUE(c.game.useTutorial);
    EXPECT_FLOAT_EQ(c.idleArcade.choiceDuration, 60.0f);

    // Bad values keep the defaults, each with a message naming the file and the field.
    EXPECT_FALSE(c.application.enableAds);
    // levelArrayUse is derived during initialisation and is no input field. The 1 in the file is
    // therefore reported as unknown and ignored.
    EXPECT_EQ(c.application.levelArrayUse, 0);
    // One unknown name in the list is enough to leave the whole field at its default.
    EXPECT_EQ(c.game.loseCurrencyDefaultFeedback, FeedbackFlags::None);
    EXPECT_EQ(c.ui.softGainWithFreeRV, 250u);
    EXPECT_FLOAT_EQ(c.ui.fadeScaleRatio, 6.0f);
    EXPECT_EQ(c.theme.selectedTheme, -1);
    // The valid first element, 1, is dropped together with the bad second one: a table is taken
    // whole or not at all.
    EXPECT_EQ(c.idleArcade.taskFullTimeArray, (std::vector<float>{4.0f, 6.0f, 8.0f}))
        << "a bad task table gives the built-in one, never an empty one";
    EXPECT_EQ(c.idleArcade.maxUpgradeLevel, 4);

    // Messages begin with the path of the file as text, followed by the section, the field and,
    // for a list, the position of the element counted from 0.
    const std::string f = file.string() + ": ";
    EXPECT_TRUE(log.Contains(f + "application.enableAds: expected true or false", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "game.loseCurrencyDefaultFeedback[0]: unknown value \"Loud\"",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "ui.softGainWithFreeRV: expected a non-negative integer",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "ui.fadeScaleRatio: number out of range", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "theme.selectedTheme: expected an integer", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(f + "idleArcade.taskFullTimeArray[1]: expected a number", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains(f + "idleArcade.maxUpgradeLevel: number out of range", LogLevel::Error));
    EXPECT_TRUE(log.Contains(f + "ratebox: expected an object", LogLevel::Error));
    // An unknown field is a warning and not an error, because no value the game uses was lost.
    EXPECT_TRUE(log.Contains(f + "application.levelArrayUse: unknown field", LogLevel::Warning));
    EXPECT_TRUE(log.Contains(f + "extra: unknown field", LogLevel::Warning));
    // One error for each of the eight messages above. The count also shows that replacing the bad
    // task table adds no second error for the same field.
    EXPECT_EQ(log.Count(LogLevel::Error), 8u);
}

TEST_F(GameConfigTest, FrameRateBelowOneIsRejected) {
    Testing::TempFolder folder;
    // 0 is a well-formed integer, so it passes the type check and is refused by the range check,
    // which restores 60.
    const auto file = folder.Write("c.json", R"({"application": {"targetFrameRate": 0}})");
    LogCapture log;
    EXPECT_EQ(GameConfig::LoadFromFile(file).application.targetFrameRate, 60);
    EXPECT_TRUE(log.Contains("application.targetFrameRate: must be at least 1", LogLevel::Error));
}

TEST_F(GameConfigTest, AutosaveSecondsTakesZeroForOffAndRefusesNegatives) {
    // A refused value gives the default of 30, it is not raised to 0: -5 becoming 0 would silently
    // switch autosaving off.
    const struct {
        const char* value;
        float expected;
        bool error;
    } cases[] = {{"45", 45.0f, false}, {"0", 0.0f, false}, {"-5", 30.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Testing::TempFolder folder;
        // The pieces join to a text such as {"application": {"autosaveSeconds": 45}}, where the
        // last two braces close the section and the file.
        const auto file = folder.Write(
            "c.json", std::string(R"({"application": {"autosaveSeconds": )") + c.value + "}}");
        LogCapture log;
        EXPECT_FLOAT_EQ(GameConfig::LoadFromFile(file).application.autosaveSeconds, c.expected);
        EXPECT_EQ(
            log.Contains("application.autosaveSeconds: must be 0 (off) or more", LogLevel::Error),
            c.error);
    }
}

TEST_F(GameConfigTest, MissingOrMalformedFileGivesDefaultsWithAMessage) {
    Testing::TempFolder folder;
    const auto broken = folder.Write("broken.json", R"({"game": {"maxPlayerSpeed": )");
    const auto notObject = folder.Write("list.json", "[1, 2]");
    // Three different failures: no file at all, a text that ends in the middle of a value, and
    // valid JSON whose outermost value is a list instead of an object.
    for (const auto& file : {folder.Path() / "absent.json", broken, notObject}) {
        LogCapture log;
        const GameConfig c = GameConfig::LoadFromFile(file);
        EXPECT_FLOAT_EQ(c.game.maxPlayerSpeed, 5.0f);
        // Every task spot still works.
        EXPECT_EQ(c.idleArcade.taskFullTimeArray, (std::vector<float>{4.0f, 6.0f, 8.0f})) << file;
        EXPECT_EQ(c.idleArcade.taskCooldownTimeArray, (std::vector<float>{15.0f, 20.0f, 30.0f}));
        EXPECT_EQ(c.idleArcade.taskRewardAmountArray, (std::vector<std::uint64_t>{25, 60, 140}));
        // A single message for the whole file. Filling in the built-in task tables must not add
        // errors of its own here.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << file;
        EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error)) << file;
        EXPECT_TRUE(log.Contains("the default configuration is used", LogLevel::Error)) << file;
    }
}

TEST_F(GameConfigTest, UnusableTaskTablesFallBackToTheBuiltInOnes) {
    // Each row breaks one rule: no times, a time of 0, fewer times than three, a negative
    // cooldown, and one amount for three tasks. The message is only a part of the logged line,
    // enough to tell which table was refused.
    const struct {
        const char* tables;
        const char* message;
    } cases[] = {
        {R"("taskFullTimeArray": [])", "taskFullTimeArray: needs a time above 0 for each task"},
        {R"("taskFullTimeArray": [3, 0, 5])", "taskFullTimeArray: needs a time above 0"},
        {R"("taskFullTimeArray": [3, 4])", "taskFullTimeArray: needs a time above 0"},
        {R"("taskCooldownTimeArray": [1, -2, 3])", "taskCooldownTimeArray: needs a time of 0"},
        {R"("taskRewardAmountArray": [1])", "taskRewardAmountArray: needs an amount for each"},
    };
    for (const auto& c : cases) {
        Testing::TempFolder folder;
        const auto file =
            folder.Write("c.json", std::string(R"({"idleArcade": {)") + c.tables + "}}");
        LogCapture log;
        // All three tables are compared in each row, so the two that the file does not mention
        // must come out as the built-in ones as well.
        const IdleArcadeSettings s = GameConfig::LoadFromFile(file).idleArcade;
        EXPECT_EQ(s.taskFullTimeArray, (std::vector<float>{4.0f, 6.0f, 8.0f})) << c.tables;
        EXPECT_EQ(s.taskCooldownTimeArray, (std::vector<float>{15.0f, 20.0f, 30.0f}));
        EXPECT_EQ(s.taskRewardAmountArray, (std::vector<std::uint64_t>{25, 60, 140}));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.tables;
        EXPECT_TRUE(log.Contains(std::string(c.message), LogLevel::Error)) << c.tables;
        EXPECT_TRUE(log.Contains("the default is used", LogLevel::Error)) << c.tables;
    }
    Testing::TempFolder folder;
    // The accepted limits: a cooldown may be 0 while a task time may not, and four times may stand
    // beside three cooldowns, so the loader does not ask for equal lengths.
    const auto file = folder.Write(
        "c.json",
        R"({"idleArcade": {"taskFullTimeArray": [1, 2, 3, 4], "taskCooldownTimeArray": [0, 0, 0]}})");
    const IdleArcadeSettings s = GameConfig::LoadFromFile(file).idleArcade;
    EXPECT_EQ(s.taskFullTimeArray, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(s.taskCooldownTimeArray, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// Guards the configuration kept in the source tree. A change to that file or to the loader that
// makes them disagree fails here.
TEST_F(GameConfigTest, AuthoredConfigurationLoadsCleanly) {
    LogCapture log;
    const GameConfig c = GameConfig::LoadFromFile(std::filesystem::path(TOVEL_SOURCE_DIR) /
                                                  "content" / GameConfig::FilePath);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // A misspelled field name only causes a warning, so errors alone would not reveal it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_GT(c.application.targetFrameRate, 0);
    // Stricter than the loader, which accepts tables of different lengths: the authored tables
    // must describe the same number of tasks.
    EXPECT_EQ(c.idleArcade.taskFullTimeArray.size(), c.idleArcade.taskCooldownTimeArray.size());
    EXPECT_EQ(c.idleArcade.taskFullTimeArray.size(), c.idleArcade.taskRewardAmountArray.size());
}

} // namespace
} // namespace Tovel

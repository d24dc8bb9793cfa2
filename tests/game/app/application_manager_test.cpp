/*
 * Follows the application manager from creation to quit: start-up order, money, deferred and
 * periodic saves, ad permissions, and the launch check that works out new days and time away.
 * Nothing is loaded until the first frame, and the launch check runs a frame later or on an
 * earlier resume. Much of the state is static, so tests that start several managers reset it and
 * destroy the old manager between runs. The wall clock is the test's utcNow, which stays still
 * unless a test moves it, while Advance moves game time.
 */
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_player.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/game_fixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::GameFixture;

constexpr std::uint32_t kDay = 24 * 60 * 60;

// UTC seconds of a calendar day at noon.
std::uint32_t Noon(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // Midnight of the date plus 12 hours, or 43200 seconds. Noon leaves room on both sides, so a
    // case can shift the result by an hour and stay on the same date.
    const sys_days date = std::chrono::year{year} / month / day;
    return static_cast<std::uint32_t>((sys_seconds{date} + hours{12}).time_since_epoch().count());
}

class ApplicationManagerTest : public GameFixture {
protected:
    // Writes a save as an earlier run left it.
    void WriteSave(const std::function<void(SavedDatas&)>& edit) {
        // Fields that the edit does not touch keep the defaults of a new record. Call this before
        // creating the manager's first frame, since the save is read there.
        SavedDatas record;
        edit(record);
        ASSERT_TRUE(SavedDatas::SaveData(record, GetDataDir()));
    }
    // The downcast is not checked at run time, so it holds only while the silent player is the one
    // installed. The same goes for the haptics below.
    SilentSoundPlayer& Sound() { return static_cast<SilentSoundPlayer&>(Sounds::Player()); }
    SilentHaptics& Haptic() { return static_cast<SilentHaptics&>(Haptics::Library()); }
};

TEST_F(ApplicationManagerTest, StartUpRunsInOrderAndReadsTheSaveAtTheFirstFrame) {
    std::vector<std::string> order;
    // The listeners are connected before the manager exists, so that no early step is missed. The
    // comparison after the first frame also proves that the launch check has not run yet.
    Engine::Connection loaded =
        GameDatas::onLoadComplete.Connect([&] { order.push_back("data loaded"); });
    GameConfig::RegisterOnInitializedCallback([&] { order.push_back("config initialised"); });
    GameDatas::RegisterOnInitializedCallback([&] { order.push_back("data initialised"); });
    Engine::Connection utc =
        ApplicationManager::onUTCTimeUpdated.Connect([&] { order.push_back("launch check"); });

    CreateApplicationManager();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(ReadMainSave().has_value()) << "nothing is read or written before the first frame";

    Step(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"data loaded", "config initialised", "data initialised"}));
    EXPECT_TRUE(ReadMainSave().has_value()) << "the save is read (and written) synchronously";
    EXPECT_FALSE(ApplicationManager::s.utcInitialized) << "the load routine waits one frame";

    Step(1);
    EXPECT_EQ(order.back(), "launch check");
    EXPECT_TRUE(ApplicationManager::s.utcInitialized);
    EXPECT_EQ(ApplicationManager::datas().sessionCount(), 1u);
    EXPECT_EQ(ApplicationManager::datas().appVersion(), GetPlatform().Version());
    EXPECT_EQ(GetTime().GetTargetFrameRate(), 60);
    EXPECT_EQ(GetTime().GetVSyncCount(), 1);
    // The physics step follows the target frame rate: 60 frames per second gives 1/60 of a second.
    EXPECT_FLOAT_EQ(GetTime().GetFixedDeltaTime(), 1.0f / 60.0f);
}

TEST_F(ApplicationManagerTest, SecondManagerDestroysItselfAndLeavesTheFirstInCharge) {
    ApplicationManager& first = CreateApplicationManager();
    // The duplicate exists until the next frame, so the returned reference must not be used after
    // the step; the handle shows that it is gone.
    ApplicationManager& second = CreateApplicationManager();
    Engine::Handle<ApplicationManager> secondHandle(second);
    Step(1);
    EXPECT_EQ(ApplicationManager::singleton(), &first);
    EXPECT_FALSE(secondHandle) << "the duplicate's object is destroyed";
    Boot();
    EXPECT_EQ(ApplicationManager::datas().sessionCount(), 1u) << "only one start-up ran";
}

TEST_F(ApplicationManagerTest, RuntimeConfigurationIsACopyOfTheAuthoredOne) {
    // Only the frame rate is changed here, and the physics step has to follow it to 1/30.
    CreateApplicationManager([](GameConfig& c) { c.application.targetFrameRate = 30; });
    Boot();
    EXPECT_EQ(GetTime().GetTargetFrameRate(), 30);
    EXPECT_FLOAT_EQ(GetTime().GetFixedDeltaTime(), 1.0f / 30.0f);
}

// Boots first and connects afterwards, so events holds only what the test's own money calls raise.
class MoneyTest : public ApplicationManagerTest {
protected:
    void SetUp() override {
        CreateApplicationManager();
        Boot();
        m_change = ApplicationManager::onCurrencyChange.Connect(
            [this](const std::string& name, std::uint64_t amount) {
                events.push_back("change " + name + " " + std::to_string(amount));
            });
        m_added = ApplicationManager::onCurrencyAdded.Connect(
            [this](const std::string& name, std::uint64_t amount) {
                events.push_back("added " + name + " " + std::to_string(amount));
            });
    }
    std::uint64_t Held(const std::string& name) {
        return ApplicationManager::datas().GetCurrencyValue(name);
    }
    // Declared ahead of the connections and therefore destroyed after them, because their handlers
    // write into it.
    std::vector<std::string> events;

private:
    Engine::Connection m_change;
    Engine::Connection m_added;
};

// A change event carries the new total, an added event the amount that really went in. Removing 10
// from 3 stops at 0. With the total one below the maximum, adding 5 has room for only 1, so the
// last event reads "added Soft 1".
TEST_F(MoneyTest, AddAndRemoveRaiseTheirEventsAndNeverWrap) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    ApplicationManager::AddCurrency("Soft", 5);
    ApplicationManager::RemoveCurrency("Soft", 2);
    ApplicationManager::RemoveCurrency("Soft", 10);
    ApplicationManager::SetCurrency("Soft", kMax - 1, FeedbackFlags::None);
    ApplicationManager::AddCurrency("Soft", 5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"change Soft 5", "added Soft 5", "change Soft 3",
                                        "change Soft 0", "change Soft " + std::to_string(kMax - 1),
                                        "change Soft " + std::to_string(kMax), "added Soft 1"}));
    EXPECT_EQ(Held("Soft"), kMax);
}

TEST_F(MoneyTest, ZeroValuesDoNothingAndUnknownNamesGetAnEntry) {
    // An amount of zero ends the call before any feedback, even though both flags ask for it.
    ApplicationManager::AddCurrency("Soft", 0, FeedbackFlags::Sound | FeedbackFlags::Haptic);
    ApplicationManager::RemoveCurrency("Soft", 0, FeedbackFlags::Sound | FeedbackFlags::Haptic);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Sound().Played().empty());
    EXPECT_EQ(Haptic().PlayedCount(), 0);

    // A name without a currency asset still gets an entry and raises both events. Only the sound
    // is skipped, since it would come from the missing asset.
    ApplicationManager::AddCurrency("Gems", 7, FeedbackFlags::Sound);
    EXPECT_EQ(events, (std::vector<std::string>{"change Gems 7", "added Gems 7"}));
    EXPECT_EQ(Held("Gems"), 7u);
    EXPECT_TRUE(Sound().Played().empty()) << "an unknown currency has no sound to play";
}

TEST_F(MoneyTest, FeedbackFlagsPlayTheirSoundAndHaptic) {
    const std::string softSound =
        ApplicationManager::assets().GetCurrencyAsset("Soft")->soundToPlay;
    ApplicationManager::AddCurrency("Soft", 3, FeedbackFlags::Sound | FeedbackFlags::Haptic);
    ApplicationManager::RemoveCurrency("Soft", 1, FeedbackFlags::Sound);
    ApplicationManager::SetCurrency("Soft", 9, FeedbackFlags::Sound);
    // One sound per call, in call order: adding plays the currency's own sound, removing plays
    // CurrencyReceived and setting plays Collect. Only the first call asked for a haptic, so one
    // was played.
    EXPECT_EQ(Sound().Played(),
              (std::vector<std::string>{softSound, "CurrencyReceived", "Collect"}));
    EXPECT_EQ(Haptic().PlayedCount(), 1);
    EXPECT_EQ(Haptic().LastPlayed(), HapticType::LightImpact);
}

TEST_F(MoneyTest, MoneyChangesMarkTheDataDirtySoTheNextSaveWritesThem) {
    GameDatas& datas = ApplicationManager::datas();
    const struct {
        const char* name;
        std::function<void()> change;
        bool dirty;
    } cases[] = {
        {"add", [] { ApplicationManager::AddCurrency("Soft", 3); }, true},
        {"remove", [] { ApplicationManager::RemoveCurrency("Soft", 1); }, true},
        {"set", [] { ApplicationManager::SetCurrency("Soft", 9, FeedbackFlags::None); }, true},
        {"add nothing", [] { ApplicationManager::AddCurrency("Soft", 0); }, false},
        {"remove nothing", [] { ApplicationManager::RemoveCurrency("Soft", 0); }, false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, otherwise the flag left by the row before would hide a change that
        // fails to set it.
        datas.SetDirty(false);
        c.change();
        EXPECT_EQ(datas.dirty(), c.dirty) << c.name;
    }
    ApplicationManager::AddCurrency("Soft", 1);
    ASSERT_TRUE(datas.SaveDatas());
    const std::optional<SavedDatas> save = ReadMainSave();
    ASSERT_TRUE(save.has_value());
    const std::uint64_t* soft = save->currencyDictionary->Find("Soft");
    ASSERT_NE(soft, nullptr) << "not written";
    // The rows share one balance, and the set row fixes it at 9 whatever it was before. The two
    // zero rows leave it alone and the last add makes 10.
    EXPECT_EQ(*soft, 10u);
}

// The parameter is the time scale. Running at 0 as well as 1 shows that the wait for a save does
// not stop when the game is paused by its time scale.
class DeferredSaveTest : public ApplicationManagerTest,
                         public ::testing::WithParamInterface<float> {};

TEST_P(DeferredSaveTest, TwoRequestsHalfASecondApartSaveOnceASecondAfterTheSecond) {
    CreateApplicationManager();
    Boot();
    GetTime().SetTimeScale(GetParam());
    ApplicationManager::datas().SetHaveCompleteTutorial(true);
    ApplicationManager::SaveGameDatas();
    Advance(0.5);
    ApplicationManager::SaveGameDatas();
    // Now 1.45 seconds after the first request but only 0.95 after the second. Nothing is written
    // yet, so the second request must have restarted the one second wait. The next advance goes
    // one frame past its end.
    Advance(0.95);
    EXPECT_FALSE(ReadMainSave()->haveCompleteTutorial) << "1.45 s after the first request";
    EXPECT_TRUE(ApplicationManager::datas().dirty());
    Advance(0.05 + 1.0 / 60.0);
    EXPECT_TRUE(ReadMainSave()->haveCompleteTutorial) << "one second after the second request";
    EXPECT_FALSE(ApplicationManager::datas().dirty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, DeferredSaveTest, ::testing::Values(1.0f, 0.0f));

// An agent whose answers the test sets.
class ScriptedAdAgent final : public AAdsAgent {
public:
    // Plain fields, so a test can change the answers while the manager is running.
    bool interstitialReady = true;
    bool rewardedReady = true;
    bool IsInterstitialReady(std::string_view, int) override { return interstitialReady; }
    bool IsRewardedAdReady(std::string_view) override { return rewardedReady; }
    void ShowBanner() override {}
    void HideBanner() override {}

protected:
    // Reports readiness at once, so the agent counts as started without any network or delay.
    void InitializeInternal() override { ReportInitialized(); }
    void ShowInterstitialInternal(std::string_view) override {}
    void ShowRewardedVideoInternal(std::string_view) override {}
};

// The three permissions depend on different things. Review mode stops interstitials and banners
// but leaves rewarded videos, being offline stops only rewarded videos, and the banner needs
// neither an agent nor a connection. Turning ads off stops all three.
TEST_F(ApplicationManagerTest, AdPermissionsFollowTheGameSwitches) {
    const struct {
        const char* name;
        bool enableAds, useInterstitial, useBanner, reviewMode, agent, reachable;
        bool interstitial, rewarded, banner;
    } cases[] = {
        {"all on", true, true, true, false, true, true, true, true, true},
        {"ads off", false, true, true, false, true, true, false, false, false},
        {"review mode", true, true, true, true, true, true, false, true, false},
        {"no interstitials", true, false, true, false, true, true, false, true, true},
        {"no banner", true, true, false, false, true, true, true, true, false},
        {"offline", true, true, true, false, true, false, true, false, true},
        {"no agent", true, true, true, false, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh manager, as a second one beside the old would destroy itself. The
        // clock is set again after the reset.
        Testing::ResetGameClassState();
        ApplicationManager::SetUtcClock([this] { return utcNow; });
        Engine::GameObject& agentObject = GetEngine().CreateGameObject("Agent");
        ScriptedAdAgent& agent = agentObject.AddComponent<ScriptedAdAgent>();
        CreateApplicationManager(
            [&](GameConfig& config) {
                config.application.enableAds = c.enableAds;
                config.ads.useInterstitial = c.useInterstitial;
                config.ads.useBanner = c.useBanner;
                config.ads.reviewMode = c.reviewMode;
            },
            c.agent ? Engine::Handle<AAdsAgent>(agent) : Engine::Handle<AAdsAgent>());
        GetPlatform().SetInternetReachable(c.reachable);
        EXPECT_EQ(ApplicationManager::CanWatchInterstitial("IS_after_refill"), c.interstitial)
            << c.name;
        EXPECT_EQ(ApplicationManager::CanWatchRewardedVideo("RV_x"), c.rewarded) << c.name;
        EXPECT_EQ(ApplicationManager::ShouldShowBannerAd(), c.banner) << c.name;
        // The switches can only forbid: when the agent has no ad, the answer is no in each row.
        agent.interstitialReady = false;
        agent.rewardedReady = false;
        EXPECT_FALSE(ApplicationManager::CanWatchInterstitial("IS_after_refill")) << c.name;
        EXPECT_FALSE(ApplicationManager::CanWatchRewardedVideo("RV_x")) << c.name;
        Engine::Destroy(ApplicationManager::singleton()->GetGameObject());
        Engine::Destroy(agentObject);
        // The two objects are really gone only after a frame has run, and the next row must not
        // meet them.
        Step(1);
    }
}

TEST_F(ApplicationManagerTest, AvailabilityRoutineAnnouncesChangesOncePerSecond) {
    Engine::GameObject& agentObject = GetEngine().CreateGameObject("Agent");
    ScriptedAdAgent& agent = agentObject.AddComponent<ScriptedAdAgent>();
    std::vector<bool> announced;
    // Connected before the manager is created, because the first announcement already comes in the
    // first frame.
    Engine::Connection c = ApplicationManager::onRewardedVideoAvailabilityChange.Connect(
        [&](bool available) { announced.push_back(available); });
    CreateApplicationManager([](GameConfig& config) { config.application.enableAds = true; },
                             Engine::Handle<AAdsAgent>(agent));
    Step(1);
    EXPECT_EQ(announced, std::vector<bool>{true}) << "the first check happens at once";
    agent.rewardedReady = false;
    // Half a second after the agent's answer changed nothing is announced. The change comes out at
    // about 1.1 seconds, after the next check.
    Advance(0.5);
    EXPECT_EQ(announced.size(), 1u);
    Advance(0.6);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

// One frame loads the save, but the launch time is not known until the next. A quit time worked
// out now would have no valid start, so it stays 0 both in memory and in the file.
TEST_F(ApplicationManagerTest, PausingBeforeTheLaunchCheckRecordsNoQuitTime) {
    CreateApplicationManager();
    Step(1);
    GetEngine().SetApplicationPaused(true);
    EXPECT_EQ(ApplicationManager::datas().lastApplicationQuitTime(), 0u);
    EXPECT_EQ(ReadMainSave()->lastApplicationQuitTime, 0u);
}

TEST_F(ApplicationManagerTest, PauseAndQuitRecordTheQuitTimeAndSave) {
    CreateApplicationManager();
    Boot();
    // utcNow does not move, so the 10 seconds in the expected quit time come from game time added
    // to the launch time.
    Advance(10.0);
    GetEngine().SetApplicationPaused(true);
    EXPECT_EQ(ReadMainSave()->lastApplicationQuitTime, utcNow + 10);
    GetEngine().SetApplicationPaused(false);
    // With a claim pending, the 5 further seconds must not move the quit time. Otherwise the time
    // away that the earnings are based on would be overwritten.
    ApplicationManager::s.oeNeedToBeClaimed = true;
    Advance(5.0);
    GetEngine().Quit();
    EXPECT_EQ(ReadMainSave()->lastApplicationQuitTime, utcNow + 10)
        << "while offline earnings wait to be claimed, the quit time is kept";
}

// The save says yesterday with 3 days in a row, so this launch makes 4. The resume performs the
// launch check itself, and the load routine in the next frame must leave the result as it is.
TEST_F(ApplicationManagerTest, AResumeBeforeTheLoadRoutineRunsTheLaunchCheckOnce) {
    WriteSave([&](SavedDatas& r) {
        r.lastApplicationLaunchTime = utcNow - kDay;
        r.consecutiveDaysLaunches = 3;
        r.sessionCount = 1;
        r.appVersion = "0.0.1";
    });
    CreateApplicationManager();
    Step(1);
    GetEngine().SetApplicationPaused(true);
    GetEngine().SetApplicationPaused(false);
    EXPECT_TRUE(ApplicationManager::s.utcInitialized);
    Step(1);
    EXPECT_EQ(ApplicationManager::datas().consecutiveDaysLaunches(), 4u);
}

// One launch: the clock, the saved times and day count, and what the check should make of them. A
// first launch has zeros for the saved times. The expected span is signed, since a clock set back
// gives a negative one.
struct LaunchCase {
    const char* name;
    std::uint32_t now, firstLaunch, lastLaunch, lastQuit, consecutive;
    bool newDay;
    std::uint32_t expectedConsecutive;
    std::int64_t expectedSinceQuitSeconds;
};

class LaunchCheckTest : public ApplicationManagerTest,
                        public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCheckTest, ComputesDaysAndSpansFromTheSavedTimes) {
    const LaunchCase& c = GetParam();
    utcNow = c.now;
    // With all three times zero no file is written at all, so those rows test a real first launch
    // and not a save full of zeros.
    if (c.firstLaunch != 0 || c.lastLaunch != 0 || c.lastQuit != 0) {
        WriteSave([&](SavedDatas& r) {
            r.firstApplicationLaunchTime = c.firstLaunch;
            r.lastApplicationLaunchTime = c.lastLaunch;
            r.lastApplicationQuitTime = c.lastQuit;
            r.consecutiveDaysLaunches = c.consecutive;
        });
    }
    CreateApplicationManager();
    Boot();
    const GameDatas& datas = ApplicationManager::datas();
    EXPECT_EQ(ApplicationManager::s.newDay, c.newDay);
    EXPECT_EQ(datas.consecutiveDaysLaunches(), c.expectedConsecutive);
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::seconds>(ApplicationManager::s.timeSinceLastAppQuit)
            .count(),
        c.expectedSinceQuitSeconds);
    EXPECT_EQ(ApplicationManager::s.utcLaunchTime, c.now);
    // The first launch time is filled in once and kept from then on, while the last launch time
    // moves to the current launch.
    EXPECT_EQ(datas.firstApplicationLaunchTime(), c.firstLaunch == 0 ? c.now : c.firstLaunch);
    EXPECT_EQ(datas.lastApplicationLaunchTime(), c.now)
        << "recorded, so tomorrow's launch counts as the next day";
}

// Two rows need care. One day before 1 June 2024 is 31 May, day 152 of a leap year, and 1 June
// 2023 is day 152 too, so comparing days of the year would wrongly see the same day. A minute past
// midnight is only 3660 seconds after 23:00, yet it counts as the next day, because dates decide
// and not 24 hour spans.
INSTANTIATE_TEST_SUITE_P(
    Calendar, LaunchCheckTest,
    ::testing::Values(
        // The empty quit time reads as 1 January 1970: a new day, even on a 1 January.
        LaunchCase{"first launch", Noon(2023, 6, 1), 0, 0, 0, 0, true, 1, 0},
        LaunchCase{"first launch on 1 January", Noon(2024, 1, 1), 0, 0, 0, 0, true, 1, 0},
        LaunchCase{"same day", Noon(2023, 6, 1) + 3600, Noon(2023, 1, 1), Noon(2023, 6, 1),
                   Noon(2023, 6, 1), 4, false, 4, 3600},
        LaunchCase{"yesterday", Noon(2023, 6, 2), Noon(2023, 1, 1), Noon(2023, 6, 1),
                   Noon(2023, 6, 1), 4, true, 5, kDay},
        LaunchCase{"three days ago", Noon(2023, 6, 4), Noon(2023, 1, 1), Noon(2023, 6, 1),
                   Noon(2023, 6, 1), 4, true, 1, 3 * kDay},
        // Days are calendar dates: across a new year is the next day, and the same day of
        // the year a year later is not.
        LaunchCase{"1 January after 31 December", Noon(2024, 1, 1), Noon(2023, 1, 1),
                   Noon(2023, 12, 31), Noon(2023, 12, 31), 4, true, 5, kDay},
        LaunchCase{"same day of the year a year later", Noon(2024, 6, 1) - kDay, Noon(2023, 1, 1),
                   Noon(2023, 6, 1), Noon(2023, 6, 1), 4, true, 1, 365 * kDay},
        LaunchCase{"same date a year later", Noon(2025, 3, 10), Noon(2024, 1, 1), Noon(2024, 3, 10),
                   Noon(2024, 3, 10), 4, true, 1, 365 * kDay},
        LaunchCase{"a minute past midnight", Noon(2023, 6, 2) - 12 * 3600 + 60, Noon(2023, 1, 1),
                   Noon(2023, 6, 1) + 11 * 3600, Noon(2023, 6, 1) + 11 * 3600, 4, true, 5,
                   3600 + 60},
        // A clock set back: the span is negative, not four billion seconds.
        LaunchCase{"clock set back", Noon(2023, 6, 1), Noon(2023, 1, 1), Noon(2023, 6, 1),
                   Noon(2023, 6, 1) + 3600, 4, false, 4, -3600}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "same day" becomes "same_day".
        // The names must also stay unique after this replacement.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(ApplicationManagerTest, ReturningTenMinutesAfterGoingAwayMeasuresTenMinutes) {
    CreateApplicationManager();
    Boot();
    GetEngine().SetApplicationPaused(true);
    const std::uint32_t quit = ApplicationManager::datas().lastApplicationQuitTime();
    utcNow = quit + 600;
    int updates = 0;
    // Connected after Boot, so the launch's own update is not counted and the resume must raise
    // exactly one.
    Engine::Connection c = ApplicationManager::onUTCTimeUpdated.Connect([&] { ++updates; });
    GetEngine().SetApplicationPaused(false);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::seconds>(ApplicationManager::s.timeSinceLastAppQuit)
            .count(),
        600);
    EXPECT_EQ(ApplicationManager::datas().lastApplicationLaunchTime(), quit + 600);
    // The new launch time exists only in memory at this point, and the flag makes sure that a
    // later save writes it.
    EXPECT_TRUE(ApplicationManager::datas().dirty());
}

// The authored update list completes a record that an older game left without its buff list.
TEST_F(ApplicationManagerTest, TheAuthoredUpdateStepsRunOnTheLoadedSave) {
    WriteSave([](SavedDatas& record) {
        record.currentBuffs.reset();
        record.currentQuestGiverCooldowns.reset();
    });
    CreateApplicationManager();
    Boot();
    const GameDatas& datas = ApplicationManager::datas();
    EXPECT_EQ(datas.updateDataFunctions, (std::vector<std::string>{"UpdateSaveDatasVok"}));
    EXPECT_EQ(datas.initializeFunctions, (std::vector<std::string>{"InitializeVok"}));
    // The save was written without these two lists, so finding them present shows that the update
    // steps ran after loading.
    EXPECT_TRUE(datas.savedDatas().currentBuffs.has_value());
    EXPECT_TRUE(datas.savedDatas().currentQuestGiverCooldowns.has_value());
}

// Both counters would be raised by this launch: the last one was yesterday, and a session is
// added. At the maximum of 32 bits one more would wrap to 0, so they have to stay where they are.
TEST_F(ApplicationManagerTest, LaunchCountersStayAtTheirLargestValue) {
    WriteSave([this](SavedDatas& record) {
        record.sessionCount = std::numeric_limits<std::uint32_t>::max();
        record.consecutiveDaysLaunches = std::numeric_limits<std::uint32_t>::max();
        record.lastApplicationLaunchTime = utcNow - kDay;
        record.appVersion = "0.1.0";
    });
    CreateApplicationManager();
    Boot();
    EXPECT_EQ(ApplicationManager::datas().sessionCount(),
              std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(ApplicationManager::datas().consecutiveDaysLaunches(),
              std::numeric_limits<std::uint32_t>::max());
}

TEST_F(ApplicationManagerTest, ColdStartsOnConsecutiveDaysCountAsConsecutive) {
    utcNow = Noon(2023, 6, 1);
    for (std::uint32_t day = 1; day <= 3; ++day) {
        SCOPED_TRACE(day);
        // Clears the static state but not the data directory, so the save on disk is all that
        // carries over, as between two runs of the program.
        Testing::ResetGameClassState();
        ApplicationManager::SetUtcClock([this] { return utcNow; });
        CreateApplicationManager();
        Boot();
        EXPECT_EQ(ApplicationManager::datas().consecutiveDaysLaunches(), day);
        // The manager saves as it goes; the next launch reads what it left.
        Engine::Destroy(ApplicationManager::singleton()->GetGameObject());
        Step(1);
        // Moves the wall clock by exactly one day, from noon to noon, so each start falls on the
        // date after the last.
        utcNow += kDay;
    }
}

TEST_F(ApplicationManagerTest, AReturnWithNoQuitTimeRecordedIsNoTimeAway) {
    CreateApplicationManager();
    Boot();
    // While offline earnings wait to be claimed, going away records no quit time.
    ApplicationManager::s.oeNeedToBeClaimed = true;
    GetEngine().SetApplicationPaused(true);
    ASSERT_EQ(ApplicationManager::datas().lastApplicationQuitTime(), 0u);
    // A stored quit time of 0 means none was recorded. Subtracting it from the current time would
    // give decades of time away, so the span has to be zero.
    GetEngine().SetApplicationPaused(false);
    EXPECT_EQ(ApplicationManager::s.timeSinceLastAppQuit, TimeSpan::zero())
        << "not the 53 years since 1970";
}

TEST_F(ApplicationManagerTest, TheQuitTimeCountsFromTheLaunchCheckNotFromTheProgramStart) {
    CreateApplicationManager();
    // A slow start-up: eight seconds pass before the launch check reads the clock.
    GetEngine().SetFrameTime(4.0);
    Boot();
    // Back to normal frames before the ten seconds of play. The expected time is utcNow plus 10:
    // adding the whole game time, start-up included, would count the eight slow seconds as well.
    GetEngine().SetFrameTime(1.0 / 60.0);
    Advance(10.0);
    GetEngine().SetApplicationPaused(true);
    EXPECT_EQ(ReadMainSave()->lastApplicationQuitTime, utcNow + 10);
}

class GameClockTest : public ApplicationManagerTest {
protected:
    // A manager whose "now" follows the game's time, as headless runs have it.
    void CreateManagerOnTheGameClock() {
        // The setup is built by hand because this test needs clockFollowsGameTime.
        ApplicationManager::Setup setup;
        setup.gameAssets = GameAssetsLoader::Load(DefaultContentDirectory());
        setup.clockFollowsGameTime = true;
        GetEngine()
            .CreateGameObject("ApplicationManager")
            .AddComponent<ApplicationManager>(std::move(setup));
    }
    static std::int64_t SecondsAway() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   ApplicationManager::s.timeSinceLastAppQuit)
            .count();
    }
};

TEST_F(GameClockTest, NowIsTheLaunchTimePlusGameTimeEverywhere) {
    CreateManagerOnTheGameClock();
    Boot();
    // Ten minutes of play that take no time on the wall clock (utcNow stays).
    Advance(600.0);
    GetEngine().SetApplicationPaused(true);
    EXPECT_EQ(ApplicationManager::datas().lastApplicationQuitTime(), utcNow + 600);
    // Game time goes on while the application is paused, and here that is the time away. 600
    // seconds of play plus 30 away put the new launch time at utcNow + 630, although utcNow itself
    // never changes.
    Advance(30.0);
    GetEngine().SetApplicationPaused(false);
    EXPECT_EQ(SecondsAway(), 30) << "the focus check reads the same clock";
    EXPECT_EQ(ApplicationManager::datas().lastApplicationLaunchTime(), utcNow + 630);
}

TEST_F(GameClockTest, ALaunchAfterARunFasterThanTheWallClockStartsWhereItLeftOff) {
    const struct {
        std::uint32_t savedQuit;
        std::uint32_t expectedLaunch;
    } cases[] = {
        {utcNow + 598, utcNow + 598}, // the last run played ahead of the wall clock
        {utcNow - 3600, utcNow},      // the wall clock is later: real time away counts
    };
    // The launch time is the later of the wall clock and the saved quit time. A quit at utcNow +
    // 598 starts there with 0 seconds away, while a quit an hour ago starts at utcNow with 3600.
    // Starting earlier than the saved quit would make the time away negative.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedQuit);
        Testing::ResetGameClassState();
        ApplicationManager::SetUtcClock([this] { return utcNow; });
        WriteSave([&](SavedDatas& r) {
            r.firstApplicationLaunchTime = utcNow - kDay;
            r.lastApplicationLaunchTime = utcNow - kDay;
            r.lastApplicationQuitTime = c.savedQuit;
        });
        CreateManagerOnTheGameClock();
        Boot();
        EXPECT_EQ(ApplicationManager::s.utcLaunchTime, c.expectedLaunch);
        EXPECT_EQ(SecondsAway(), static_cast<std::int64_t>(c.expectedLaunch) - c.savedQuit);
        Engine::Destroy(ApplicationManager::singleton()->GetGameObject());
        Step(1);
    }
}

class AutosaveTest : public ApplicationManagerTest {
protected:
    void StartWithAutosave(float seconds) {
        CreateApplicationManager(
            [seconds](GameConfig& c) { c.application.autosaveSeconds = seconds; });
        Boot();
    }
    // A missing file, a missing dictionary and a missing entry all read as 0, so 0 can mean that
    // nothing has been saved yet.
    std::uint64_t SavedSoft() const {
        const std::optional<SavedDatas> save = ReadMainSave();
        const std::uint64_t* soft =
            save && save->currencyDictionary ? save->currencyDictionary->Find("Soft") : nullptr;
        return soft != nullptr ? *soft : 0;
    }
};

TEST_F(AutosaveTest, ASafetySaveWritesWhatChangedEveryAutosaveSeconds) {
    StartWithAutosave(30.0f);
    ApplicationManager::AddCurrency("Soft", 40);
    Advance(29.0);
    EXPECT_EQ(SavedSoft(), 0u);
    // 30.5 seconds after the start, just past the first interval of 30.
    Advance(1.5);
    EXPECT_EQ(SavedSoft(), 40u);
    EXPECT_FALSE(ApplicationManager::datas().dirty());
    // Nothing changed since: the next one writes nothing.
    ApplicationManager::datas().savedDatas().sessionCount = 77;
    // The 77 was written straight into the record without setting the dirty flag. If this safety
    // save ignored the flag, the file would now hold 77.
    Advance(30.0);
    EXPECT_NE(ReadMainSave()->sessionCount, 77u);
    ApplicationManager::AddCurrency("Soft", 2);
    Advance(30.0);
    EXPECT_EQ(SavedSoft(), 42u);
}

TEST_F(AutosaveTest, ZeroTurnsTheSafetySaveOff) {
    StartWithAutosave(0.0f);
    ApplicationManager::AddCurrency("Soft", 40);
    // Four times the interval used above passes without a save, and the flag stays set, so an
    // ordinary save can still write the money.
    Advance(120.0);
    EXPECT_EQ(SavedSoft(), 0u);
    EXPECT_TRUE(ApplicationManager::datas().dirty());
}

} // namespace
} // namespace Tovel

/*
 * Carries the application from start-up to quit. Awake claims the single instance, Start binds and
 * loads the save, the loaded event starts the publisher, and its ready event starts LoadRoutine,
 * which ends with the launch check. Static methods reach the configuration, assets and data
 * through the singleton, so those need a live manager; other class-wide values sit in `s`. Money
 * methods change a balance, mark the data dirty and raise events, while the writing happens later
 * in Update or on pause, quit or destruction. The launch check must run before utcTime means
 * anything, and utcInitialized records that it has.
 */
#include "game/app/application_manager.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "engine/platform/platform_system.h"
#include "game/ads/a_ads_agent.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/publisher_interface.h"
#include "game/app/rating_prompt.h"
#include "game/app/version_handler.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_player.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Tovel {

namespace {

// The polling routine asks about this placement alone, so its availability event speaks for no
// other.
constexpr std::string_view kGaugeMultiplyPlacement = "RV_WinPanel_GaugeMultiplyReward";

// The calendar date (UTC) of a saved time.
std::chrono::sys_days DateOf(std::uint32_t timeStamp) {
    // Days change at UTC midnight, not at the player's: 86399 falls on day 0 and 86400 on day 1.
    return std::chrono::floor<std::chrono::days>(
        ApplicationManager::ConvertTimeStampToDateTime(timeStamp));
}

// Whole seconds of a clock that sums frame times: 600 frames of 1/60 s may add up to a hair
// under 10, which still reads 10.
std::uint64_t WholeSeconds(double seconds) {
    // The span is raised to at least 0 before the cast, because converting a double of -1 or below
    // to an unsigned integer is undefined.
    return static_cast<std::uint64_t>(std::max(0.0, std::floor(seconds + 1e-6)));
}

// "now − then" in signed 64-bit seconds: a clock set back gives a negative span, never a wrap.
TimeSpan Since(std::uint32_t now, std::uint32_t then) {
    // One second is 10,000,000 ticks; even the widest span of two 32-bit times, about 4.3e16
    // ticks, fits in 64 bits.
    return std::chrono::duration_cast<TimeSpan>(
        std::chrono::seconds(static_cast<std::int64_t>(now) - static_cast<std::int64_t>(then)));
}

Engine::Platform& CurrentPlatform() {
    return Engine::PlatformSystem::Of(Engine::Engine::Current());
}

} // namespace

ApplicationManager::ApplicationManager(Setup setup)
    : m_gameConfig(std::move(setup.gameConfig)), m_gameAssets(std::move(setup.gameAssets)),
      m_adsAgent(setup.adsAgent), m_ratingPrompt(std::move(setup.ratingPrompt)),
      m_clockFollowsGameTime(setup.clockFollowsGameTime) {
    // A setup without a registry or rating prompt gets a default one, so the later dereferences of
    // both members need no null check.
    if (!m_gameAssets) {
        m_gameAssets = std::make_unique<GameAssets>();
    }
    if (!m_ratingPrompt) {
        m_ratingPrompt = std::make_unique<LoggedRatingPrompt>();
    }
    m_gameDatas.initializeFunctions = std::move(setup.gameDatasFunctions.initializeFunctions);
    m_gameDatas.updateDataFunctions = std::move(setup.gameDatasFunctions.updateDataFunctions);
}

// Defaulted here because the header only forward-declares APublisherInterface, and deleting
// through its unique_ptr needs the complete type.
ApplicationManager::~ApplicationManager() = default;

// ---- Start-up ----

void ApplicationManager::Awake() {
    // A duplicate asks for its own object to be destroyed and keeps m_isSingleton false. The
    // engine callbacks below test that flag, so a duplicate never loads data, saves or records a
    // quit time.
    if (singleton() != nullptr && singleton() != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    m_isSingleton = true;
    s.singleton = this;
    Engine::KeepAcrossScenes(GetGameObject());
    // Both handlers do nothing: the subscriptions mark the places where the frame would react.
    m_connections += Engine::Engine::Current().onSceneLoaded.Connect([](Engine::Scene&) {});
    m_connections += ASceneManager::onSceneReady.Connect([] {});
    s.currentCulture = Engine::ChooseCulture(CurrentPlatform().DeviceLanguage());
    // The context is a function, so time and session count are read when it is called. The save is
    // not loaded yet at this point; the count reads 0 until the game data is initialised.
    AnalyticsManager::SetContext([] {
        return AnalyticsContext{
            UtcNow(), isInitialized() && GameDatas::IsInitialized() ? datas().sessionCount() : 0};
    });
}

void ApplicationManager::Start() {
    if (!m_isSingleton) {
        return;
    }
    Engine::Platform& platform = CurrentPlatform();
    m_gameDatas.Bind(*m_gameAssets, platform.Preferences(), platform.DataFolder(),
                     Engine::Engine::Current().GetRandom());
    // Connected before LoadDatas because the save is read synchronously: a later subscription
    // would miss an event raised during the load.
    m_connections += GameDatas::onLoadComplete.Connect([this] { OnDataLoaded(); });
    m_gameDatas.LoadDatas();
}

void ApplicationManager::OnDataLoaded() {
    m_publisher = std::make_unique<SorvikPublisherInterface>();
    // Connected before Initialize, so a publisher that reports ready at once is still heard.
    m_connections += m_publisher->onInitialised.Connect([this] { StartRoutine(LoadRoutine()); });
    m_publisher->Initialize();
}

Engine::Routine ApplicationManager::LoadRoutine() {
    if (m_gameConfig.application.enableAds) {
        if (AAdsAgent* agent = m_adsAgent.Get()) {
            // The callback ignores its argument: polling and the banner request follow whatever
            // the agent reports.
            agent->Initialize([this](bool) {
                StartRoutine(CheckRewardedVideoAvailability());
                if (ASceneManager* manager = currentSceneManager()) {
                    manager->ShowBanner();
                }
            });
        }
    }
    // The assignment replaces the content of the member, not the member itself, so references
    // already handed out by config() stay valid and now show the runtime copy.
    m_gameConfig = m_gameConfig.RuntimeCopy();
    m_gameConfig.Initialize();
    m_gameAssets->Initialize();
    m_gameDatas.Initialize();
    // Has to follow the data's initialisation, since the vibration setting is read from it.
    Haptics::Library().SetHapticsActive(m_gameDatas.isVibrationActive());

    // Everything below runs on a later frame, so other callbacks, OnApplicationPause among them,
    // can run in between.
    co_await Engine::NextFrame{};

    // Copies each group's type onto its contents. Empty groups are skipped; entries inside a group
    // must not be null.
    for (auto& info : m_gameAssets->unlockableContentInfoArray) {
        if (!info) {
            continue;
        }
        for (auto& content : info->unlockableContentArray) {
            content->unlockableContentType = info->unlockableContentType;
        }
    }
    // Built for the comparison a migration would make; nothing differs between versions yet.
    [[maybe_unused]] const VersionHandler applicationVersion(CurrentPlatform().Version());
    // Must be read before SetAppVersion, which overwrites the saved version with the running one.
    [[maybe_unused]] const VersionHandler savedVersion(m_gameDatas.appVersion());
    m_gameDatas.SetAppVersion(std::string(CurrentPlatform().Version()));
    m_gameDatas.SetSessionCount(Engine::Maths::SaturatingIncrement(m_gameDatas.sessionCount()));
    m_gameDatas.LoadSettings();

    Engine::Time& time = GetTime();
    time.SetTargetFrameRate(m_gameConfig.application.targetFrameRate);
    time.SetVSyncCount(1);
    // Guards the division: a rate of 60 gives a fixed step of about 0.0167 s, while 0 or less
    // leaves the step unchanged.
    if (m_gameConfig.application.targetFrameRate > 0) {
        time.SetFixedDeltaTime(1.0f / static_cast<float>(m_gameConfig.application.targetFrameRate));
    }
    // A return to the foreground during start-up may already have run the launch check.
    if (!s.utcInitialized) {
        CheckAppLaunchTimes();
    }
}

// ---- Class-wide access ----

GameConfig& ApplicationManager::config() {
    // The assert is gone in builds with NDEBUG, so callers of config, assets and datas must know
    // that a manager is alive. adsAgent and ratingPrompt return null instead.
    assert(singleton() != nullptr);
    return singleton()->m_gameConfig;
}

GameAssets& ApplicationManager::assets() {
    assert(singleton() != nullptr);
    return *singleton()->m_gameAssets;
}

GameDatas& ApplicationManager::datas() {
    assert(singleton() != nullptr);
    return singleton()->m_gameDatas;
}

AAdsAgent* ApplicationManager::adsAgent() {
    return singleton() != nullptr ? singleton()->m_adsAgent.Get() : nullptr;
}

// The found brain is kept in a static handle. While that handle is empty, each call searches
// again, and without a running engine the result is null.
Engine::CameraBrain* ApplicationManager::virtualCameraBrain() {
    static Engine::Handle<Engine::CameraBrain> brain;
    if (Engine::Engine* engine = Engine::Engine::TryCurrent(); !brain && engine != nullptr) {
        brain = engine->FindFirst<Engine::CameraBrain>();
    }
    return brain.Get();
}

std::string ApplicationManager::currentScene() {
    return Engine::Engine::Current().GetActiveSceneName();
}

bool ApplicationManager::networkReachable() {
    return CurrentPlatform().InternetReachable();
}

// ---- Ads ----

bool ApplicationManager::ShouldShowBannerAd() {
    const GameConfig& c = config();
    return c.application.enableAds && c.ads.useBanner && !c.ads.reviewMode;
}

// More than a query: each call raises onAdAsked even when the answer is false, so it should be
// asked once per occasion and not polled.
bool ApplicationManager::CanWatchInterstitial(std::string_view placement) {
    // Every interstitial the game would show asks here first.
    AAdsAgent::onAdAsked.Raise(std::string(placement));
    const GameConfig& c = config();
    AAdsAgent* agent = adsAgent();
    if (!c.application.enableAds || agent == nullptr || !c.ads.useInterstitial ||
        c.ads.reviewMode) {
        return false;
    }
    return agent->IsInterstitialReady(placement, 0);
}

// Raises no event itself, which lets CheckRewardedVideoAvailability call it every second. The
// agent is asked last, once it is known to exist and the network is reachable.
bool ApplicationManager::CanWatchRewardedVideo(std::string_view placement) {
    AAdsAgent* agent = adsAgent();
    return config().application.enableAds && agent != nullptr && networkReachable() &&
           agent->IsRewardedAdReady(placement);
}

// ---- Money ----

void ApplicationManager::SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                                     FeedbackFlags feedbackFlags) {
    if (HasFlag(feedbackFlags, FeedbackFlags::Sound)) {
        Sounds::Player().PlayUISound("Collect", 1.0f, 1.0f);
    }
    if (HasFlag(feedbackFlags, FeedbackFlags::Haptic)) {
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    }
    datas().currencyDictionary().Set(currencyTypeToSet, value);
    // The money is the session's progress: the next save writes it.
    datas().SetDirty(true);
    // Raised even when the value equals the old balance. onCurrencyAdded stays silent here, also
    // when the balance goes up.
    onCurrencyChange.Raise(currencyTypeToSet, value);
}

void ApplicationManager::AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value) {
    AddCurrency(currencyTypeToAdd, value, config().game.gainCurrencyDefaultFeedback);
}

void ApplicationManager::AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                                     FeedbackFlags feedbackFlags) {
    // Leaves before any feedback, so adding nothing makes no sound, creates no entry and raises no
    // event.
    if (value == 0) {
        return;
    }
    if (HasFlag(feedbackFlags, FeedbackFlags::Sound)) {
        // A currency the registry does not know has no sound to play.
        if (const CurrencyAsset* currency = assets().GetCurrencyAsset(currencyTypeToAdd)) {
            Sounds::Player().PlaySound(currency->soundToPlay);
        }
    }
    if (HasFlag(feedbackFlags, FeedbackFlags::Haptic)) {
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    }
    // A reference into the dictionary; the first gain of a currency creates its entry.
    std::uint64_t& amount = datas().currencyDictionary().GetOrAdd(currencyTypeToAdd);
    const std::uint64_t before = amount;
    // With the balance 5 below the 64-bit maximum, adding 8 stops at the maximum and
    // onCurrencyAdded reports 5. The events get copies, because a handler may change this same
    // balance again while they run.
    amount = Engine::Maths::SaturatingAdd(amount, value);
    const std::uint64_t newAmount = amount;
    datas().SetDirty(true);
    onCurrencyChange.Raise(currencyTypeToAdd, newAmount);
    // What was really added: less than asked only when the amount reached its maximum.
    onCurrencyAdded.Raise(currencyTypeToAdd, newAmount - before);
}

void ApplicationManager::RemoveCurrency(const std::string& currencyTypeToRemove,
                                        std::uint64_t value) {
    RemoveCurrency(currencyTypeToRemove, value, config().game.loseCurrencyDefaultFeedback);
}

void ApplicationManager::RemoveCurrency(const std::string& currencyTypeToRemove,
                                        std::uint64_t value, FeedbackFlags feedbackFlags) {
    if (value == 0) {
        return;
    }
    if (HasFlag(feedbackFlags, FeedbackFlags::Sound)) {
        Sounds::Player().PlayUISound("CurrencyReceived", 1.0f, 1.0f);
    }
    if (HasFlag(feedbackFlags, FeedbackFlags::Haptic)) {
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    }
    std::uint64_t& amount = datas().currencyDictionary().GetOrAdd(currencyTypeToRemove);
    // Stops at 0: taking 50 from 30 leaves 0, and the caller is not told about the missing 20.
    // Purchases use TrySpendCurrency for that reason.
    amount = Engine::Maths::SaturatingSub(amount, value);
    const std::uint64_t newAmount = amount;
    datas().SetDirty(true);
    onCurrencyChange.Raise(currencyTypeToRemove, newAmount);
}

// Check and removal happen in one call with no wait between them. A balance of 100 pays a price of
// 100 and ends at 0, while 99 pays nothing. A price of 0 succeeds without feedback or events, as
// RemoveCurrency returns early.
bool ApplicationManager::TrySpendCurrency(const std::string& currencyType, std::uint64_t price,
                                          FeedbackFlags feedbackFlags) {
    if (datas().GetCurrencyValue(currencyType) < price) {
        return false;
    }
    RemoveCurrency(currencyType, price, feedbackFlags);
    return true;
}

// ---- Saving, scenes, quitting ----

void ApplicationManager::Update() {
    if (!m_isSingleton) {
        return;
    }
    // Unscaled time keeps both save timers running when the game time is slowed or stopped.
    const float unscaledDelta = GetTime().GetUnscaledDeltaTime();
    // A positive value means a save is pending. The frame that brings it to 0 or below saves once,
    // and the next frame fails this test until SaveGameDatas sets it again.
    if (s.m_timeBeforeSave > 0.0f) {
        s.m_timeBeforeSave -= unscaledDelta;
        if (s.m_timeBeforeSave <= 0.0f) {
            m_gameDatas.SaveDatas();
        }
    }
    CountTowardsAutosave(unscaledDelta);
}

void ApplicationManager::CountTowardsAutosave(float unscaledDelta) {
    const float interval = m_gameConfig.application.autosaveSeconds;
    // An interval of 0 or less turns the autosave off, and time before the data is initialised is
    // not counted.
    if (interval <= 0.0f || !GameDatas::IsInitialized()) {
        return;
    }
    m_timeSinceAutosave += unscaledDelta;
    if (m_timeSinceAutosave >= interval) {
        // The overshoot is dropped: with an interval of 30, reaching 30.02 starts again from 0.
        // Saves made elsewhere do not restart this count.
        m_timeSinceAutosave = 0.0f;
        // Writes only when something changed; a process killed later keeps this much.
        m_gameDatas.SaveDatas();
    }
}

void ApplicationManager::LoadScene(ASceneManager::Scene scene) {
    LoadScene(ASceneManager::SceneName(scene));
}

void ApplicationManager::LoadScene(std::string_view sceneName) {
    // Only requests the save. Update performs it about a second later, which works across the load
    // because the manager is kept between scenes.
    SaveGameDatas();
    Engine::Engine::Current().LoadSceneAsync(sceneName);
}

void ApplicationManager::Quit() {
    Engine::Engine::Current().Quit();
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (!m_isSingleton) {
        return;
    }
    if (paused) {
        // While offline earnings wait to be claimed, the quit time recorded earlier is kept.
        if (!s.oeNeedToBeClaimed) {
            SetupOffineEarningValues();
        }
        // Still needed after SetupOffineEarningValues, which saves nothing when the launch check
        // has not run and is skipped while earnings are unclaimed.
        m_gameDatas.SaveDatas();
    } else if (s.utcInitialized) {
        CheckAppFocusTimes();
    } else if (GameDatas::IsInitialized()) {
        // Back before the load routine reached its launch check: run it now, once.
        CheckAppLaunchTimes();
    }
}

void ApplicationManager::OnApplicationQuit() {
    if (!m_isSingleton) {
        return;
    }
    if (!s.oeNeedToBeClaimed) {
        SetupOffineEarningValues();
    }
    m_gameDatas.SaveDatas();
}

void ApplicationManager::OnDestroy() {
    if (!m_isSingleton) {
        return;
    }
    // Destruction is not treated as quitting: the data is saved but the quit time stays as it was.
    m_gameDatas.SaveDatas();
}

void ApplicationManager::SetupOffineEarningValues() {
    // Before the launch check utcLaunchTime is 0, so utcTime would give a moment just after the
    // 1970 epoch. Storing it would also overwrite the quit time which that check has yet to
    // compare.
    if (!s.utcInitialized) {
        return;
    }
    s.canTakeOfflineEarning = true;
    datas().SetLastApplicationQuitTime(utcTime());
    datas().SaveDatas();
}

// ---- Launch and focus times ----

std::uint32_t ApplicationManager::WallClockNow() {
    return s.utcClock ? s.utcClock() : SystemClockNow();
}

std::uint32_t ApplicationManager::SystemClockNow() {
    // Clamped to what 32 bits hold: a clock before 1970 reads 0, and one past 4294967295 stays
    // there instead of wrapping.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(now.time_since_epoch().count(), 0, 0xffffffffLL));
}

std::uint32_t ApplicationManager::UtcNow() {
    if (singleton() == nullptr || !singleton()->m_clockFollowsGameTime) {
        return WallClockNow();
    }
    // After the launch check the game's own clock is used. Before it there is no start point, so
    // the latest known time is taken: with a wall clock of 1000 and a saved quit time of 1300, now
    // is 1300 and the time away is 0.
    if (s.utcInitialized) {
        return utcTime();
    }
    const GameDatas& d = datas();
    return std::max({WallClockNow(), d.firstApplicationLaunchTime(), d.lastApplicationLaunchTime(),
                     d.lastApplicationQuitTime()});
}

void ApplicationManager::SetUtcClock(std::function<std::uint32_t()> clock) {
    s.utcClock = std::move(clock);
}

std::uint32_t ApplicationManager::utcTime() {
    // With a launch time of 1000 taken at real time 2.5, a real time of 12.4 gives 9.9 elapsed, 9
    // whole seconds, and so 1009. The sum is made in 64 bits and capped, so it cannot wrap.
    const double realtime = Engine::Engine::Current().GetTime().GetRealtimeSinceStartup();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        s.utcLaunchTime + WholeSeconds(realtime - s.utcLaunchRealtime), 0xffffffffULL));
}

std::chrono::sys_seconds ApplicationManager::ConvertTimeStampToDateTime(std::uint32_t timeStamp) {
    return std::chrono::sys_seconds{std::chrono::seconds{timeStamp}};
}

void ApplicationManager::CheckAppLaunchTimes() {
    GameDatas& d = datas();
    const std::uint32_t now = UtcNow();
    const std::chrono::sys_days today = DateOf(now);

    // Zero means never recorded. The first launch stores now, which makes the span below 0.
    if (d.firstApplicationLaunchTime() == 0) {
        d.SetFirstApplicationLaunchTime(now);
    }
    s.timeSinceFirstLaunch = Since(now, d.firstApplicationLaunchTime());
    s.utcLaunchTime = now;
    s.utcLaunchRealtime = Engine::Engine::Current().GetTime().GetRealtimeSinceStartup();
    // On a first launch the quit time is 0, whose date is in 1970, so that launch counts as a new
    // day.
    if (DateOf(d.lastApplicationQuitTime()) != today) {
        s.newDay = true;
    }
    // Counts calendar dates, not hours: 23:59 to 00:01 UTC is a difference of 1 and extends the
    // streak. The same day, or a clock set back, leaves it alone. A first launch compares with
    // 1970 and starts it at 1. The old launch time must be read here before it is replaced below.
    const auto dayDifference = (today - DateOf(d.lastApplicationLaunchTime())).count();
    if (dayDifference == 1) {
        d.SetConsecutiveDaysLaunches(
            Engine::Maths::SaturatingIncrement(d.consecutiveDaysLaunches()));
    } else if (dayDifference > 1) {
        d.SetConsecutiveDaysLaunches(1);
    }
    // Recorded, so a cold start tomorrow counts as the next day.
    d.SetLastApplicationLaunchTime(now);
    if (d.lastApplicationQuitTime() != 0) {
        s.timeSinceLastAppQuit = Since(now, d.lastApplicationQuitTime());
    }
    // Set after the launch time and its real-time anchor, since UtcNow takes this flag as leave to
    // call utcTime, and before the event, so handlers already see it.
    s.utcInitialized = true;
    onUTCTimeUpdated.Raise();
}

// Repeats only the quit-time part of the launch check. The start point of utcTime, the span since
// the first launch and the day streak keep their values, so the launch check has to come first.
void ApplicationManager::CheckAppFocusTimes() {
    GameDatas& d = datas();
    const std::uint32_t now = UtcNow();
    d.SetLastApplicationLaunchTime(now);
    if (DateOf(d.lastApplicationQuitTime()) != DateOf(now)) {
        s.newDay = true;
    }
    // A quit time never recorded is no time away, as at launch.
    s.timeSinceLastAppQuit =
        d.lastApplicationQuitTime() != 0 ? Since(now, d.lastApplicationQuitTime()) : TimeSpan{};
    onUTCTimeUpdated.Raise();
}

void ApplicationManager::ShowRatebox() {
    // The singleton is tested first because config() requires one.
    if (singleton() != nullptr && config().ratebox.useRatebox) {
        singleton()->m_ratingPrompt->Show(
            {utcTime(), datas().firstApplicationLaunchTime(), s.utcLaunchTime});
    }
}

IRatingPrompt* ApplicationManager::ratingPrompt() {
    return singleton() != nullptr ? singleton()->m_ratingPrompt.get() : nullptr;
}

// ---- Polling routines ----

Engine::Routine ApplicationManager::CheckRewardedVideoAvailability() {
    while (true) {
        const bool available = CanWatchRewardedVideo(kGaugeMultiplyPlacement);
        if (available != lastRewardedVideoAvailable) {
            // Stored before the event, so a handler reading the field sees the new value. It
            // starts false, so the first event comes when a video becomes available.
            lastRewardedVideoAvailable = available;
            onRewardedVideoAvailabilityChange.Raise(available);
        }
        co_await Engine::Wait{1.0f};
    }
}

void ApplicationManager::ListenToNetworkReachability() {
    // Further listeners share the routine already running, so a change is not announced once per
    // listener.
    if (!IsRoutineRunning(m_networkReachabilityRoutine)) {
        m_networkReachabilityRoutine = StartRoutine(CheckNetworkReachability());
    }
}

Engine::Routine ApplicationManager::CheckNetworkReachability() {
    while (true) {
        const bool reachable = networkReachable();
        // Only changes are announced. As the field starts false, a device online at the start
        // raises true on the first pass, while one that starts offline raises nothing until it
        // connects.
        if (reachable != lastNetworkReachable) {
            lastNetworkReachable = reachable;
            onNetworkReachabilityChange.Raise(reachable);
        }
        co_await Engine::Wait{1.0f};
    }
}

void ApplicationManager::ResetClassState() {
    // Also drops the singleton handle and any clock set by a test. Instance members are untouched:
    // a manager still alive keeps its data but is no longer found through singleton().
    s = ApplicationManagerState{};
    AnalyticsManager::SetContext(nullptr);
    onNetworkReachabilityChange.Clear();
    onRewardedVideoAvailabilityChange.Clear();
    onUTCTimeUpdated.Clear();
    onCurrencyChange.Clear();
    onCurrencyAdded.Clear();
}

} // namespace Tovel

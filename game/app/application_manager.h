#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/platform/culture.h"
#include "engine/render/camera.h"
#include "game/app/a_scene_manager.h"
#include "game/app/rating_prompt.h"
#include "game/data/feedback_flags.h"
#include "game/data/game_assets.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Tovel::Engine {
class CameraBrain;
}

namespace Tovel {

class AAdsAgent;
class APublisherInterface;

class ApplicationManager;

// Spans between two UTC times, with the tick precision of the platform's date type. Signed, so
// a clock set back gives a negative span instead of wrapping.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// The application manager's class-wide values (its `singleton`, the offline-earning flags, the
// deferred-save countdown, the culture and the launch-time values).
struct ApplicationManagerState {
    Engine::Handle<ApplicationManager> singleton;
    Engine::Handle<ASceneManager> currentSceneManager;
    bool canTakeOfflineEarning = true;
    bool oeNeedToBeClaimed = false;
    TimeSpan timeSinceLastAppQuit{};
    float m_timeBeforeSave = 0.0f;
    Engine::CultureInfo currentCulture;
    bool utcInitialized = false;
    std::uint32_t utcLaunchTime = 0;
    // The engine's real time since start-up at the launch check, the instant utcLaunchTime was
    // read: utcTime counts on from there.
    double utcLaunchRealtime = 0.0;
    bool newDay = false;
    TimeSpan timeSinceFirstLaunch{};
    // The wall clock (UTC seconds); tests set their own.
    std::function<std::uint32_t()> utcClock;
    // The camera the world is seen through; the camera manager keeps it up to date, and
    // world-to-screen placements (followers, flying currency) read it.
    Engine::Camera mainCamera;
};

// The one component that lives for the whole run. It owns the configuration, the asset registry
// and the game data, runs the start-up sequence, keeps the data saved when the application
// pauses or quits, is the entry point of the player's own money, and answers whether an ad may
// be shown. It also keeps the clock values of launches and returns to the foreground.
//
// Start-up, in order:
//   creation     single instance, survives scene loads, culture chosen;
//   first frame  the saved game is read (synchronously);
//   loaded       the publisher is started; when it reports ready the load routine runs:
//                ads, the runtime configuration, registry and data initialised, haptics switch,
//                one frame, then content types, version and session count, frame rate, launch
//                check.
class ApplicationManager : public Engine::Component {
public:
    // What the start-up scene gives the manager: the authored configuration and registry, the
    // ad agent (may be none), the rating prompt and the clock "now" is read from.
    struct Setup {
        GameConfig gameConfig;
        std::unique_ptr<GameAssets> gameAssets;
        GameDatasFunctions gameDatasFunctions;
        Engine::Handle<AAdsAgent> adsAgent;
        std::unique_ptr<IRatingPrompt> ratingPrompt;
        // Headless runs: "now" is the launch time plus the engine's time since the launch check,
        // so a run does not depend on how fast the machine plays it. The launch time is the
        // wall clock, or the latest time the save holds when that is later (a run that played
        // faster than real time), so the next launch never sees a negative time away.
        bool clockFollowsGameTime = false;
    };

    explicit ApplicationManager(Setup setup);
    ~ApplicationManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // ---- Class-wide access ----
    static ApplicationManager* singleton() { return s.singleton.Get(); }
    static bool isInitialized() { return singleton() != nullptr; }
    static GameConfig& config();
    static GameAssets& assets();
    static GameDatas& datas();
    static AAdsAgent* adsAgent();
    static ASceneManager* currentSceneManager() { return s.currentSceneManager.Get(); }
    static void SetCurrentSceneManager(ASceneManager* current) { s.currentSceneManager = current; }
    static std::string currentScene();
    static bool networkReachable();
    static bool isAdsEnabled() { return config().application.enableAds; }
    static bool ShouldShowBannerAd();
    static const Engine::CultureInfo& currentCulture() { return s.currentCulture; }
    static Engine::Camera& mainCamera() { return s.mainCamera; }
    // The brain filming the loaded scenes, looked up when first asked for after a scene brought
    // one; null while there is none.
    static Engine::CameraBrain* virtualCameraBrain();

    // ---- Ads ----
    static bool CanWatchInterstitial(std::string_view placement);
    static bool CanWatchRewardedVideo(std::string_view placement);

    // ---- The player's money ----
    static void SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                            FeedbackFlags feedbackFlags);
    static void AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value);
    static void AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                            FeedbackFlags feedbackFlags);
    static void RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value);
    static void RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value,
                               FeedbackFlags feedbackFlags);

    // Removes a price only when the balance covers it at this very moment: true when paid,
    // false (nothing removed) otherwise. What buys something goes through here, so a balance
    // that changed since the buyer last looked never pays part of a price.
    static bool TrySpendCurrency(const std::string& currencyType, std::uint64_t price,
                                 FeedbackFlags feedbackFlags);

    // ---- Saving, scenes, quitting ----
    // Saves one second of real time later; a new request restarts the second.
    static void SaveGameDatas() { s.m_timeBeforeSave = 1.0f; }
    static void LoadScene(ASceneManager::Scene scene);
    static void LoadScene(std::string_view sceneName);
    static void Quit();

    // ---- Launch and focus times ----
    // UTC seconds now: the launch time plus the whole seconds of real time since the launch
    // check.
    static std::uint32_t utcTime();
    static void CheckAppLaunchTimes();
    static void CheckAppFocusTimes();
    static std::chrono::sys_seconds ConvertTimeStampToDateTime(std::uint32_t timeStamp);
    static void ShowRatebox();
    // The platform's rating prompt, which the main scene manager configures; none without a
    // live manager.
    static IRatingPrompt* ratingPrompt();
    // The wall clock (UTC seconds); tests and replays set their own.
    static void SetUtcClock(std::function<std::uint32_t()> clock);
    // The system's clock in UTC seconds, whatever clock is set.
    static std::uint32_t SystemClockNow();

    // ---- Polling routines ----
    Engine::Routine CheckRewardedVideoAvailability();
    Engine::Routine CheckNetworkReachability();
    // Starts the reachability routine for a component that wants its events; once per run.
    void ListenToNetworkReachability();

    // ---- Class-wide state, as the rest of the game reads and writes it ----
    static inline ApplicationManagerState s;

    static inline Engine::Event<bool> onNetworkReachabilityChange;
    static inline Engine::Event<bool> onRewardedVideoAvailabilityChange;
    static inline Engine::Event<> onUTCTimeUpdated;
    static inline Engine::Event<const std::string&, std::uint64_t> onCurrencyChange;
    static inline Engine::Event<const std::string&, std::uint64_t> onCurrencyAdded;

    // Puts every class-wide value back to its initial state (test fixtures).
    static void ResetClassState();

    // Instance state.
    bool lastNetworkReachable = false;
    bool lastRewardedVideoAvailable = false;

private:
    void OnDataLoaded();
    Engine::Routine LoadRoutine();
    // Records the quit time (when the launch times are known) and saves.
    static void SetupOffineEarningValues();
    // "Now" of the launch and focus checks: the wall clock, or the game's clock (Setup).
    static std::uint32_t UtcNow();
    static std::uint32_t WallClockNow();
    // The safety save: every autosaveSeconds of real time, written when something changed.
    void CountTowardsAutosave(float unscaledDelta);

    GameConfig m_gameConfig;
    std::unique_ptr<GameAssets> m_gameAssets;
    GameDatas m_gameDatas;
    Engine::Handle<AAdsAgent> m_adsAgent;
    std::unique_ptr<APublisherInterface> m_publisher;
    std::unique_ptr<IRatingPrompt> m_ratingPrompt;
    Engine::ConnectionList m_connections;
    Engine::RoutineHandle m_networkReachabilityRoutine;
    float m_timeSinceAutosave = 0.0f;
    bool m_clockFollowsGameTime = false;
    bool m_isSingleton = false;
};

} // namespace Tovel

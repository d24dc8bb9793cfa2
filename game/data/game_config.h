#pragma once

#include "game/app/build_infos.h"
#include "game/data/currency_animation.h"
#include "game/data/feedback_flags.h"
#include "game/data/haptic_type.h"
#include "game/data/initialized_callbacks.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// A set of physics layers, one bit per layer.
using LayerMask = std::uint32_t;

struct ApplicationSettings {
    BuildInfos buildInfos;
    std::int32_t targetFrameRate = 60;
    // Seconds of play between two safety saves (written only when something changed); 0 turns
    // them off.
    float autosaveSeconds = 30.0f;
    std::int32_t splashScreenDuration = 0;
    std::string notificationChannelID = "MainNotificationChannel";
    bool enableRemoteSettings = false;
    bool enableAds = false;
    bool enableNofications = false;
    std::int32_t cohortGameplayVersion = 0;
    // Derived at initialisation, never authored.
    std::int32_t levelArrayUse = 0;
    bool cheatMode = false;
};

struct AdsSettings {
    bool useInterstitial = false;
    bool useBanner = false;
    bool reviewMode = false;
    bool useUpgradeInterstitial = true;
    bool needToUpgradeToShowInterstitial = true;
    bool useTileOpenInterstitial = false;
    bool useAFKInterstitial = false;
    bool useInterstitialAfterTrade = false;
    std::int32_t numEventsBeforeFirstInterstitial = 0;
};

struct RateBoxSettings {
    bool useRatebox = false;
    std::int32_t delayFirstShow = 0;   // minutes
    std::int32_t delayAfterLaunch = 0; // minutes
    std::int32_t minEventCount = 0;
    std::int32_t intervalBetweenShow = 0; // hours
};

struct GameSettings {
    float maxRopeDistance = 30.0f;
    bool useTutorial = true;
    bool useAchievements = false;
    LayerMask terrainCollisionLayer = 0;
    LayerMask charactersLayer = 0;
    LayerMask waterLayer = 0;
    float maxPlayerSpeed = 5.0f;
    float timeBeforeAfkInSeconds = 10.0f;
    bool canBonusBloom = false;
    float timeToRefillWater = 2.0f;
    float hapticMinInterval = 0.2f;
    HapticType hapticOnCurrencyWorldSpawn = HapticType::None;
    FeedbackFlags gainCurrencyDefaultFeedback = FeedbackFlags::None;
    FeedbackFlags loseCurrencyDefaultFeedback = FeedbackFlags::None;
    bool useUIPopup = true;
};

struct UISettings {
    std::uint64_t softGainWithFreeRV = 250;
    float fadeTransitionDelay = 0.5f;
    float fadeTransitionDuration = 0.5f;
    float fadeScaleRatio = 6.0f;
    float defaultCounterGainTimer = 1.5f;
    float defaultCounterLooseTimer = 1.0f;
    float WinPanelCounterGainTimer = 1.5f;
    bool showCurrencyTopCanvas = true;
};

struct ThemeSettings {
    std::int32_t selectedTheme = -1;
    std::int32_t levelCountBeforeNewTheme = 1;
};

struct IdleArcadeSettings {
    CurrencyAnimation tradeCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    CurrencyAnimation rvTradeCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    CurrencyAnimation taskCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    CurrencyAnimation unlockTileCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    CurrencyAnimation newTileCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    bool useStackingForPlayer = true;
    bool useCurrencyFeedbacks = true;
    bool useUIPopup = true;
    bool useRVEvent = true;
    bool useProgressiveReward = true;
    std::int32_t maxUpgradeLevel = 4;
    float timeToOpenUpgradePopup = 0.5f;
    std::vector<float> taskFullTimeArray;
    std::vector<float> taskCooldownTimeArray;
    std::vector<std::uint64_t> taskRewardAmountArray;
    float timeBeforeTaskStarts = 0.1f;
    float maxAiSpeed = 5.0f;
    float tileUnlockOffset = 0.5f;
    float buoyancyAmount = 3.0f;
    float waterSinkDrag = 10.0f;
    float waterFloatDrag = 2.0f;
    float choiceDuration = 60.0f;
    std::int32_t buffBaseTime = 120; // seconds
    LayerMask RVEventAvoidLayer = 0;
    float randomOfferTimeInterval = 180.0f;
    float randomClickableAdsTimeInterval = 180.0f;
};

// The game's tuning record. The authored record is loaded once; start-up works on a runtime copy
// (RuntimeCopy) so nothing done at run time reaches the authored values. Components read it and
// never write to it, except Initialize's derived levelArrayUse.
class GameConfig {
public:
    // Where the authored record lives inside the content folder.
    static constexpr std::string_view FilePath = "config/game_config.json";

    ApplicationSettings application;
    AdsSettings ads;
    RateBoxSettings ratebox;
    GameSettings game;
    UISettings ui;
    ThemeSettings theme;
    IdleArcadeSettings idleArcade;

    // Reads the authored record. Absent fields keep their defaults; a field of the wrong type or
    // out of range is logged with the file and the field and keeps its default; unknown fields
    // are warned about. A missing or malformed file logs one error and gives the defaults. The
    // task tables have no default of their own: a loaded record that lacks usable ones (an entry
    // for each task size, times above 0) gets built-in ones, so no task spot is dead.
    static GameConfig LoadFromFile(const std::filesystem::path& file);

    // A plain value copy: changes to it never touch this record.
    GameConfig RuntimeCopy() const { return *this; }

    // Runs `callback` once the configuration is initialised: queued until then, at once after.
    // An empty callback is ignored.
    static void RegisterOnInitializedCallback(std::function<void()> callback);
    static bool IsInitialized() { return s_onInitialized.IsInitialized(); }

    // Clears the initialised flag, then runs OnRemoteSettingsUpdate.
    void Initialize();
    // The initialisation body: derives levelArrayUse, logs, marks initialised and runs the queued
    // callbacks once each, in registration order. Does nothing once initialised.
    void OnRemoteSettingsUpdate();

    // For test fixtures: back to "never initialised" with no queued callbacks.
    static void ResetClassState();

private:
    static inline InitializedCallbacks s_onInitialized{"GameConfig"};
};

} // namespace Tovel

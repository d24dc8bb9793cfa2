/*
 * Turns the authored JSON record into a GameConfig and brings the configuration to its initialised
 * state. LoadFromFile() starts from defaults plus built-in task tables, opens each section through
 * ReadSectionObject(), and the overload of ReadSection() that fits the settings struct copies the
 * fields in. Values that fail a check are logged and the earlier value stays, so loading yields a
 * usable record whatever the file holds. Initialize() comes later: it applies the haptic pacing,
 * derives levelArrayUse and runs the waiting callbacks. The initialised flag and the callback
 * queue are static, so all GameConfig objects share them, runtime copies included.
 */
#include "game/data/game_config.h"

#include "engine/core/log.h"
#include "game/audio/haptic_player.h"
#include "game/data/json_object_reader.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Tovel {

namespace {

// Shared by the two cases that give up on the whole file: JSON that could not be read, and a root
// that is not an object.
constexpr std::string_view kWholeFileFallback = "the default configuration is used";

// SmallTask, MediumTask and BigTask: a task table needs an entry for each.
constexpr std::size_t kTaskSizeCount = 3;

// What a loaded record works with when its task tables are missing or unusable, so that no task
// spot is ever dead.
IdleArcadeSettings WithBuiltInTaskTables() {
    // The struct leaves these three vectors empty, so code that looks up a task size would find no
    // entry. Position is the task size: a MediumTask takes 6 seconds, cools down for 20 and pays
    // 60.
    IdleArcadeSettings s;
    s.taskFullTimeArray = {4.0f, 6.0f, 8.0f};
    s.taskCooldownTimeArray = {15.0f, 20.0f, 30.0f};
    s.taskRewardAmountArray = {25, 60, 140};
    return s;
}

// A table that names an entry for each task size, each one `valid`, replaces `out`.
template <typename T, typename Valid>
void ReadTaskTable(JsonObjectReader& r, std::string_view key, std::vector<T>& out, Valid valid,
                   std::string_view rule) {
    // The table is read into a local and moved to `out` at the end, so a table that fails half way
    // leaves the built-in one whole.
    std::vector<T> table;
    // A failed read returns here, and so does an absent key, which is not an error. Without the
    // second test an absent key would go on with an empty table and be reported as too short.
    if (!r.Read(key, table) || r.Find(key) == nullptr) {
        return;
    }
    // The table is taken or refused as a whole. Two entries are too few, and {4, 0, 8} fails as
    // full times because of the 0. Entries beyond the third are accepted and kept.
    if (table.size() < kTaskSizeCount || !std::all_of(table.begin(), table.end(), valid)) {
        r.Error(key, rule);
        return;
    }
    out = std::move(table);
}

// The fields sit behind setters, so each value goes through a local that starts with the current
// one. If the key is absent, the setter receives the value it already had.
void ReadBuildInfos(JsonObjectReader& reader, BuildInfos& infos) {
    std::string appVersion = infos.AppVersion();
    if (reader.Read("m_appVersion", appVersion)) {
        infos.SetAppVersion(appVersion);
    }
    std::string buildNumber = infos.GetBuildVersionNumber();
    if (reader.Read("m_buildVersionNumber", buildNumber)) {
        infos.SetBuildVersionNumber(buildNumber);
    }
}

void ReadSection(JsonObjectReader& r, ApplicationSettings& s) {
    r.ReadObject("buildInfos",
                 [&](JsonObjectReader& child) { ReadBuildInfos(child, s.buildInfos); });
    // The fixed physics step is the inverse of the frame rate, so it must stay positive.
    std::int32_t frameRate = s.targetFrameRate;
    // The local starts at the current rate, so an absent field passes the check and changes
    // nothing. An authored 0 is refused and the default of 60 stays, which keeps the division for
    // the physics step valid.
    if (r.Read("targetFrameRate", frameRate)) {
        if (frameRate >= 1) {
            s.targetFrameRate = frameRate;
        } else {
            r.Error("targetFrameRate", "must be at least 1");
        }
    }
    float autosave = s.autosaveSeconds;
    // Same pattern as the frame rate, but 0 is allowed here because it switches the autosave off.
    // A negative time is refused.
    if (r.Read("autosaveSeconds", autosave)) {
        if (autosave >= 0.0f) {
            s.autosaveSeconds = autosave;
        } else {
            r.Error("autosaveSeconds", "must be 0 (off) or more");
        }
    }
    // These fields are read straight into the settings: their type is checked, their range is not.
    // levelArrayUse is left out on purpose, since OnRemoteSettingsUpdate() computes it.
    r.Read("splashScreenDuration", s.splashScreenDuration);
    r.Read("notificationChannelID", s.notificationChannelID);
    r.Read("enableRemoteSettings", s.enableRemoteSettings);
    r.Read("enableAds", s.enableAds);
    r.Read("enableNofications", s.enableNofications);
    r.Read("cohortGameplayVersion", s.cohortGameplayVersion);
    r.Read("cheatMode", s.cheatMode);
}

void ReadSection(JsonObjectReader& r, AdsSettings& s) {
    r.Read("useInterstitial", s.useInterstitial);
    r.Read("useBanner", s.useBanner);
    r.Read("reviewMode", s.reviewMode);
    r.Read("useUpgradeInterstitial", s.useUpgradeInterstitial);
    r.Read("needToUpgradeToShowInterstitial", s.needToUpgradeToShowInterstitial);
    r.Read("useTileOpenInterstitial", s.useTileOpenInterstitial);
    r.Read("useAFKInterstitial", s.useAFKInterstitial);
    r.Read("useInterstitialAfterTrade", s.useInterstitialAfterTrade);
    r.Read("numEventsBeforeFirstInterstitial", s.numEventsBeforeFirstInterstitial);
}

void ReadSection(JsonObjectReader& r, RateBoxSettings& s) {
    r.Read("useRatebox", s.useRatebox);
    r.Read("delayFirstShow", s.delayFirstShow);
    r.Read("delayAfterLaunch", s.delayAfterLaunch);
    r.Read("minEventCount", s.minEventCount);
    r.Read("intervalBetweenShow", s.intervalBetweenShow);
}

void ReadSection(JsonObjectReader& r, GameSettings& s) {
    r.Read("maxRopeDistance", s.maxRopeDistance);
    r.Read("useTutorial", s.useTutorial);
    r.Read("useAchievements", s.useAchievements);
    // LayerMask is a plain 32-bit number to the reader, so the value is a mask and not a layer
    // number: bits 3 and 4 together are 8 + 16 = 24.
    r.Read("terrainCollisionLayer", s.terrainCollisionLayer);
    r.Read("charactersLayer", s.charactersLayer);
    r.Read("waterLayer", s.waterLayer);
    r.Read("maxPlayerSpeed", s.maxPlayerSpeed);
    r.Read("timeBeforeAfkInSeconds", s.timeBeforeAfkInSeconds);
    r.Read("canBonusBloom", s.canBonusBloom);
    r.Read("timeToRefillWater", s.timeToRefillWater);
    r.Read("hapticMinInterval", s.hapticMinInterval);
    r.Read("hapticOnCurrencyWorldSpawn", s.hapticOnCurrencyWorldSpawn);
    // A feedback value can combine several flags, so it goes through ReadFlags() and not through
    // Read(), which handles the single-valued haptic type above.
    r.ReadFlags("gainCurrencyDefaultFeedback", s.gainCurrencyDefaultFeedback);
    r.ReadFlags("loseCurrencyDefaultFeedback", s.loseCurrencyDefaultFeedback);
    r.Read("useUIPopup", s.useUIPopup);
}

void ReadSection(JsonObjectReader& r, UISettings& s) {
    r.Read("softGainWithFreeRV", s.softGainWithFreeRV);
    r.Read("fadeTransitionDelay", s.fadeTransitionDelay);
    r.Read("fadeTransitionDuration", s.fadeTransitionDuration);
    r.Read("fadeScaleRatio", s.fadeScaleRatio);
    r.Read("defaultCounterGainTimer", s.defaultCounterGainTimer);
    r.Read("defaultCounterLooseTimer", s.defaultCounterLooseTimer);
    r.Read("WinPanelCounterGainTimer", s.WinPanelCounterGainTimer);
    r.Read("showCurrencyTopCanvas", s.showCurrencyTopCanvas);
}

void ReadSection(JsonObjectReader& r, ThemeSettings& s) {
    r.Read("selectedTheme", s.selectedTheme);
    r.Read("levelCountBeforeNewTheme", s.levelCountBeforeNewTheme);
}

void ReadSection(JsonObjectReader& r, IdleArcadeSettings& s) {
    r.Read("tradeCurrencyAnimation", s.tradeCurrencyAnimation);
    r.Read("rvTradeCurrencyAnimation", s.rvTradeCurrencyAnimation);
    r.Read("taskCurrencyAnimation", s.taskCurrencyAnimation);
    r.Read("unlockTileCurrencyAnimation", s.unlockTileCurrencyAnimation);
    r.Read("newTileCurrencyAnimation", s.newTileCurrencyAnimation);
    r.Read("useStackingForPlayer", s.useStackingForPlayer);
    r.Read("useCurrencyFeedbacks", s.useCurrencyFeedbacks);
    r.Read("useUIPopup", s.useUIPopup);
    r.Read("useRVEvent", s.useRVEvent);
    r.Read("useProgressiveReward", s.useProgressiveReward);
    r.Read("maxUpgradeLevel", s.maxUpgradeLevel);
    r.Read("timeToOpenUpgradePopup", s.timeToOpenUpgradePopup);
    // The tables already hold the built-in values when this runs, so a refused table falls back to
    // those and not to an empty vector. A full time must be above 0, while a cooldown of 0 is
    // accepted below.
    ReadTaskTable(
        r, "taskFullTimeArray", s.taskFullTimeArray, [](float t) { return t > 0.0f; },
        "needs a time above 0 for each task size (SmallTask, MediumTask, BigTask)");
    ReadTaskTable(
        r, "taskCooldownTimeArray", s.taskCooldownTimeArray, [](float t) { return t >= 0.0f; },
        "needs a time of 0 or more for each task size (SmallTask, MediumTask, BigTask)");
    // The amounts are unsigned, so there is no value to refuse and the number of entries is the
    // one thing that can fail.
    ReadTaskTable(
        r, "taskRewardAmountArray", s.taskRewardAmountArray, [](std::uint64_t) { return true; },
        "needs an amount for each task size (SmallTask, MediumTask, BigTask)");
    r.Read("timeBeforeTaskStarts", s.timeBeforeTaskStarts);
    r.Read("maxAiSpeed", s.maxAiSpeed);
    r.Read("tileUnlockOffset", s.tileUnlockOffset);
    r.Read("buoyancyAmount", s.buoyancyAmount);
    r.Read("waterSinkDrag", s.waterSinkDrag);
    r.Read("waterFloatDrag", s.waterFloatDrag);
    r.Read("choiceDuration", s.choiceDuration);
    r.Read("buffBaseTime", s.buffBaseTime);
    r.Read("RVEventAvoidLayer", s.RVEventAvoidLayer);
    r.Read("randomOfferTimeInterval", s.randomOfferTimeInterval);
    r.Read("randomClickableAdsTimeInterval", s.randomClickableAdsTimeInterval);
}

// The type of `section` picks the ReadSection() overload. Those overloads live in the unnamed
// namespace, so one for a new section has to be declared above this template to be found.
template <typename Section>
void ReadSectionObject(JsonObjectReader& root, std::string_view key, Section& section) {
    root.ReadObject(key, [&](JsonObjectReader& reader) { ReadSection(reader, section); });
}

} // namespace

GameConfig GameConfig::LoadFromFile(const std::filesystem::path& file) {
    GameConfig config;
    // Set before the file is opened, so both early returns below hand back usable task tables too.
    config.idleArcade = WithBuiltInTaskTables();
    const std::optional<nlohmann::json> json = ReadJsonFile(file, kWholeFileFallback);
    if (!json) {
        return config;
    }
    JsonObjectReader root(file.string(), {}, *json);
    if (!root.IsObject()) {
        root.Error({}, "expected an object; " + std::string(kWholeFileFallback));
        return config;
    }
    // From here on an error costs one field and not the whole file, so the consequence named in
    // the log changes with it.
    root.SetConsequence("the default is used");
    ReadSectionObject(root, "application", config.application);
    ReadSectionObject(root, "ads", config.ads);
    ReadSectionObject(root, "ratebox", config.ratebox);
    ReadSectionObject(root, "game", config.game);
    ReadSectionObject(root, "ui", config.ui);
    ReadSectionObject(root, "theme", config.theme);
    ReadSectionObject(root, "idleArcade", config.idleArcade);
    // Comes after all sections have been asked for. Moved higher up, it would report sections that
    // simply had not been read yet.
    root.WarnUnknownFields();
    return config;
}

void GameConfig::RegisterOnInitializedCallback(std::function<void()> callback) {
    s_onInitialized.Register(std::move(callback));
}

void GameConfig::Initialize() {
    // Without this, a second call would stop at the guard in OnRemoteSettingsUpdate() and the
    // derived values would keep their old state.
    s_onInitialized.SetInitialized(false);
    OnRemoteSettingsUpdate();
}

void GameConfig::OnRemoteSettingsUpdate() {
    // Makes a repeated update harmless: after the first one, neither the haptic interval nor
    // levelArrayUse changes until Initialize() clears the flag.
    if (s_onInitialized.IsInitialized()) {
        return;
    }
    // Before the callbacks, so a haptic one of them plays is already paced.
    HapticPlayer::SetGlobalMinInterval(game.hapticMinInterval);
    s_onInitialized.SetInitialized(true);
    // Version 1 gives 1 and all other versions, such as 0 or 2, give 0. It is set before
    // RunQueued(), so callbacks read the final value.
    application.levelArrayUse = application.cohortGameplayVersion == 1 ? 1 : 0;
    Engine::Log::Info("GameConfig - OnRemoteSettingsUpdate()");
    // The flag is already set, so a callback registered from inside one runs at once.
    s_onInitialized.RunQueued();
}

void GameConfig::ResetClassState() {
    s_onInitialized.Reset();
}

} // namespace Tovel

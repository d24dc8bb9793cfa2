#pragma once

#include "engine/core/call_registry.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "game/data/initialized_callbacks.h"
#include "game/data/player_preferences.h"
#include "game/data/saved_datas.h"
#include "game/data/unlockable_content.h"
#include "game/data/upgrade_level_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class GameAssets;

namespace Engine {
class KeyValueStore;
class Random;
} // namespace Engine

// The authored lists of operation names of the game data service (content/assets/game_datas.json).
struct GameDatasFunctions {
    std::vector<std::string> initializeFunctions;
    std::vector<std::string> updateDataFunctions;
};

// A content picked by the shop's random unlock, with its position in the type's array.
struct SelectedUnlockableContent {
    const UnlockableContent* content = nullptr;
    std::int32_t index = 0;
};

// The one object through which the game reads and changes its saved state: the save record, the
// preferences record, the dirty flag that decides whether a save writes anything, the display
// setting events and the rules of unlockable contents.
//
// Use: Bind() once, LoadDatas() at the first frame, Initialize() in the load routine, then
// SaveDatas() whenever the application manager saves. What Bind() is given must outlive this
// object.
//
// Dirty flag: setters of saved values set it (except worldProgression), and after loading so
// does any change of an observed list. Changes made directly on a dictionary or list returned by
// an accessor (money, plants) do not: they reach the file with the next save that something else
// makes dirty.
//
// Saved indices are checked against the registry: a content type outside it reads as the first
// type, a content index outside a type's array as the default content 0, each with one warning.
class GameDatas : public UpgradeLevelStore {
public:
    GameDatas();
    GameDatas(const GameDatas&) = delete;
    GameDatas& operator=(const GameDatas&) = delete;

    // Names of extra initialisation operations called by Initialize(); "InitializeVok" is offered.
    std::vector<std::string> initializeFunctions;
    // Names of the record's update operations called while loading (SavedDatas::Operations()).
    std::vector<std::string> updateDataFunctions;

private:
    SavedDatas m_savedDatas;
    PlayerPrefDatas m_playerPrefDatas;

public:
    // Authored; not read.
    std::int32_t currentStage = 0;

private:
    bool m_dirty = false;

public:
    // Class-wide events. The display setting events are raised by their setters after the value
    // is stored.
    static inline Engine::Event<> onLoadComplete;
    static inline Engine::Event<> onStackingVisibilityUpdated;
    static inline Engine::Event<> onFPSCounterVisibilityUpdated;
    static inline Engine::Event<> onShadowSettingUpdated;
    static inline Engine::Event<> onShopSetVisible;
    static inline Engine::Event<> onAllowRandomPopup;
    static inline Engine::Event<> onJoystickVisibilityUpdated;
    static inline Engine::Event<> onJoystickTypeUpdated;
    static inline Engine::Event<const UnlockableContent&> onEquipUnlockableContent;
    // Raised every time enableNotifications is set; the local notification manager schedules or
    // cancels its reminders on it.
    static inline Engine::Event<> onNotificationSettingChanged;
    // Raised by every save of initialised data before it decides whether to write, so what is
    // still on its way to the player (currency in flight) is credited and reaches the file.
    static inline Engine::Event<> onSaving;

    // Runs `callback` once the game data are initialised: queued until then, at once after. An
    // empty callback is ignored. The queued callbacks run inside Initialize() before the flag is
    // set (so SaveDatas() writes nothing during them); one registered from inside another is
    // queued too and runs in the same Initialize().
    static void RegisterOnInitializedCallback(std::function<void()> callback);
    static bool IsInitialized() { return s_onInitialized.IsInitialized(); }
    // For test fixtures: never initialised, no queued callbacks, no listeners on the events.
    static void ResetClassState();

    // What loading, initialising and saving work with; called once before LoadDatas().
    void Bind(const GameAssets& assets, Engine::KeyValueStore& preferences,
              std::filesystem::path dataFolder, Engine::Random& random);

    // Reads the preferences and the save file (falling back to the backup, completing the record
    // and writing it back), makes the record current, marks the data dirty on any later change of
    // an observed list and raises onLoadComplete.
    void LoadDatas();
    // Only when initialised: raises onSaving, then, when dirty, writes the save file, then the
    // preferences store, then clears the flag. A failed write is logged and leaves the flag set so
    // the next save retries. False only when a write failed.
    bool SaveDatas();
    // Clears the dirty flag.
    void LoadSettings() { m_dirty = false; }
    // Gives every registry currency an entry, marks old saves as past the tutorial, calls the
    // operations of initializeFunctions, runs the initialised callbacks, then sets the flag.
    void Initialize();
    // Offered to initializeFunctions; the game needs no extra initialisation.
    void InitializeVok() {}
    // The operations initializeFunctions may name.
    static const Engine::CallRegistry<GameDatas>& GetCallRegistry();

    // Where a cloud copy would plug in: there is none, so the callback is called at once with no
    // record, and saving does nothing.
    static void LoadCloudDatas(const std::function<void(std::optional<SavedDatas>)>& callback);
    static void SaveCloudDatas(const SavedDatas& data);

    bool dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    const SavedDatas& savedDatas() const { return m_savedDatas; }
    SavedDatas& savedDatas() { return m_savedDatas; }

    // Saved values; each setter sets dirty unless noted.
    std::uint32_t lastApplicationLaunchTime() const;
    void SetLastApplicationLaunchTime(std::uint32_t value);
    std::uint32_t consecutiveDaysLaunches() const;
    void SetConsecutiveDaysLaunches(std::uint32_t value);
    std::uint32_t firstApplicationLaunchTime() const;
    void SetFirstApplicationLaunchTime(std::uint32_t value);
    std::uint32_t lastApplicationQuitTime() const;
    void SetLastApplicationQuitTime(std::uint32_t value);
    std::uint32_t sessionCount() const;
    void SetSessionCount(std::uint32_t value);
    const std::string& appVersion() const;
    void SetAppVersion(std::string value);
    // Reading sets dirty too: the caller is about to change the scheduled notifications.
    LocalNotifications& localNotifications();
    void SetLocalNotifications(LocalNotifications value);
    std::uint64_t highestTilePriceEncountered() const;
    void SetHighestTilePriceEncountered(std::uint64_t value);
    std::uint64_t lowestTilePriceAvailable() const;
    void SetLowestTilePriceAvailable(std::uint64_t value);
    bool hasAvailablePriceCondition() const;
    void SetHasAvailablePriceCondition(bool value);
    bool isVibrationActive() const;
    void SetIsVibrationActive(bool value);
    // Raises onStackingVisibilityUpdated, even when unchanged.
    bool isStackingVisible() const;
    void SetIsStackingVisible(bool value);
    // Raises onNotificationSettingChanged, even when unchanged.
    bool enableNotifications() const;
    void SetEnableNotifications(bool value);
    // Raises onFPSCounterVisibilityUpdated, even when unchanged.
    bool isFPSCounterVisible() const;
    void SetIsFPSCounterVisible(bool value);
    // Raises onShadowSettingUpdated, even when unchanged.
    bool enableShadow() const;
    void SetEnableShadow(bool value);
    std::int32_t rateboxShown() const;
    void SetRateboxShown(std::int32_t value);
    bool gdprAnswered() const;
    bool gdprAccepted() const;
    // Records the player's answer to the consent question.
    void SetGdprAnswer(bool accepted);
    bool haveCompleteTutorial() const;
    void SetHaveCompleteTutorial(bool value);
    bool hasAlreadyUpgradeTrade() const;
    void SetHasAlreadyUpgradeTrade(bool value);
    bool hasAlreadySellLoot() const;
    void SetHasAlreadySellLoot(bool value);
    // Does nothing when unchanged; raises onShopSetVisible when it becomes true.
    bool shopBtnVisible() const;
    void SetShopBtnVisible(bool value);
    // Does nothing when unchanged; raises onAllowRandomPopup when it becomes true.
    bool allowRandomPopupSpawn() const;
    void SetAllowRandomPopupSpawn(bool value);
    // Does not set dirty.
    std::int32_t worldProgression() const;
    void SetWorldProgression(std::int32_t value);
    std::int32_t currentWorldIndex() const;
    void SetCurrentWorldIndex(std::int32_t value);
    // Raises onJoystickVisibilityUpdated, even when unchanged.
    bool isJoystickVisible() const;
    void SetIsJoystickVisible(bool value);
    // Raises onJoystickTypeUpdated, even when unchanged.
    bool joystickIsDynamic() const;
    void SetJoystickIsDynamic(bool value);

    // The record's collections. Changing them through these does not set dirty.
    CurrenciesSaves& currencyDictionary();
    const CurrenciesSaves& currencyDictionary() const;
    UnlockedSkinAccessories& unlockedSkinAccessories();
    const UnlockedSkinAccessories& unlockedSkinAccessories() const;
    CurrentSkinAccessories& currentSkinAccessories();
    const CurrentSkinAccessories& currentSkinAccessories() const;
    const std::vector<std::string>& freeRVSaves() const;
    std::vector<Choice>& currentChoices();
    const std::vector<Choice>& currentChoices() const;
    std::vector<Buff>& currentBuffs();
    const std::vector<Buff>& currentBuffs() const;
    std::vector<UnlockableContentData>& unlockableContentDataArray();
    const std::vector<UnlockableContentData>& unlockableContentDataArray() const;

    // Money and upgrades.
    std::uint64_t GetCurrencyValue(std::string_view name) const;
    std::int32_t GetUpgradeLevel(std::string_view upgradeType) const override;
    // Sets dirty.
    void IncreaseUpgradeLevel(std::string_view upgradeType) override;

    // Remembers a free rewarded offer as taken; sets dirty only when it was not yet.
    void AddFreeRV(std::string_view name);
    bool IsFreeRVUsed(std::string_view name) const;

    // Plants of the current world, by exact world position; adding and updating set dirty. A
    // current world index outside the saved worlds wraps around their count.
    PlantsDatas* GetPlantDatas(const Engine::Vector3& pos);
    // Refused with a warning when the position already has a plant.
    void AddPlant(const Engine::Vector3& pos, std::int32_t plantTypeIndex);
    // Refused with a warning when the position has no plant.
    void UpdatePlant(const Engine::Vector3& pos, float growthProgression);

    // Each sets dirty. Removing takes out the first equal entry.
    void AddChoice(Choice choice);
    void RemoveChoice(const Choice& choice);
    void AddBuff(Buff buff);
    void RemoveBuff(const Buff& buff);

    // Unlockable contents; an index is a position in the type's content array of the registry.
    UnlockableContentData& GetUnlockableContentData(UnlockableContentType type);
    const UnlockableContentData& GetUnlockableContentData(UnlockableContentType type) const;
    // Nothing only when the type has no content at all.
    const UnlockableContent* GetUnlockableContent(UnlockableContentType type,
                                                  std::int32_t index) const;
    std::span<const std::unique_ptr<UnlockableContent>>
    GetUnlockableContentArray(UnlockableContentType type) const;
    const UnlockableContent* GetCurrentUnlockableContent(UnlockableContentType type) const;
    // Wears the content: stores its index, raises onEquipUnlockableContent, sets dirty.
    void SetCurrentUnlockableContent(const UnlockableContent& content);
    void SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index);
    // Content index -> rewarded videos watched for it.
    UnlockableDictionaryIndex_ClaimCount&
    GetUnlockableContentSaveDictionnary(UnlockableContentType type);
    bool IsContentUnlocked(const UnlockableContent& content) const;
    bool IsContentUnlocked(UnlockableContentType type, std::int32_t index) const;
    // Contents of the type sold in the shop and not unlocked yet.
    std::int32_t RandomUnlockableContentRemainingCount(UnlockableContentType type) const;
    // Draws one of the `remainingCount` first eligible contents (all of them when 0) uniformly;
    // nothing when there is no eligible content to draw.
    std::optional<SelectedUnlockableContent>
    SelectRandomUnlockableContent(UnlockableContentType type, std::int32_t remainingCount);
    // The eligible content (sold in the shop, not unlocked) of that rank among the eligible ones,
    // counting from 0; nothing past the last one.
    std::optional<SelectedUnlockableContent>
    SelectUnlockableContentOfRank(UnlockableContentType type, std::int32_t rank) const;
    // Selects at random and unlocks for free; nothing when no content was eligible.
    const UnlockableContent* UnlockRandomUnlockableContent(UnlockableContentType type,
                                                           std::int32_t remainingCount);
    bool UnlockContent(const UnlockableContent& content);
    // True when this call unlocks the content. A positive price is a number of rewarded videos:
    // each call counts one (and sets dirty) until the count reaches the price.
    bool UnlockContent(UnlockableContentType type, std::int32_t index, std::int32_t rvCountPrice);

private:
    static inline InitializedCallbacks s_onInitialized{"GameDatas"};

    const GameAssets& Assets() const;
    // The type itself when the registry has it, else the first type.
    UnlockableContentType CheckedType(UnlockableContentType type) const;
    // The index itself when inside the type's array, else 0.
    std::int32_t CheckedIndex(UnlockableContentType type, std::int32_t index,
                              std::string_view what) const;
    bool IsEligibleForRandomUnlock(UnlockableContentType type, std::size_t index) const;
    PlantsDatasByPos* CurrentWorldPlants();
    void WarnOnce(const std::string& message) const;

    const GameAssets* m_assets = nullptr;
    Engine::KeyValueStore* m_preferences = nullptr;
    std::filesystem::path m_dataFolder;
    Engine::Random* m_random = nullptr;
    Engine::Connection m_observedListConnection;
    mutable std::set<std::string, std::less<>> m_warned;
};

} // namespace Tovel

/*
 * Holds the player's saved state and is the way the game reads, changes, loads and saves it.
 * Bind() supplies the registry, preferences, data folder and random source, then LoadDatas() reads
 * the record and Initialize() completes it and opens it for saving. Mutators such as
 * SetSessionCount() or AddBuff() set m_dirty, and SaveDatas() writes only while that flag is set.
 * Lookups of unlockable contents pass through CheckedType() and CheckedIndex(), which replace
 * unknown values by the first type or the default content, so a save that does not match the
 * registry still gives a result. The random unlock counts the eligible contents, draws a rank and
 * walks to the content of that rank.
 */
#include "game/data/game_datas.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/maths.h"
#include "engine/platform/key_value_store.h"
#include "game/data/game_assets.h"
#include "game/data/observed_list.h"
#include "game/data/reflection_helper.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <utility>

namespace Tovel {

namespace {

// Optional fields of the record are present once it has been completed (on creation and after
// loading); one cleared through savedDatas() reads as empty rather than crashing.
template <typename T>
T& Present(std::optional<T>& field) {
    // The empty value is created inside the record, so what a caller writes through the returned
    // reference becomes part of the save.
    if (!field) {
        field.emplace();
    }
    return *field;
}

template <typename T>
const T& Present(const std::optional<T>& field) {
    // A const record cannot be filled in, so readers share one empty object for each type. It is
    // never written to and lives until the program ends.
    static const T empty{};
    return field ? *field : empty;
}

// Gives the number and not a name, so a value outside the enum can still be printed in a warning.
std::string TypeText(UnlockableContentType type) {
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace

// No registry is bound yet, so the number of content types comes from the compile-time constant.
// LoadDatas() later takes the counts from the registry.
GameDatas::GameDatas() {
    // A fresh record already has every collection, so nothing reads a missing one before loading.
    m_savedDatas.SetCompletionSizes({0, kUnlockableContentTypeCount});
    m_savedDatas.UpdateSaveDatas();
    m_savedDatas.UpdateSaveDatasVok();
}

void GameDatas::RegisterOnInitializedCallback(std::function<void()> callback) {
    s_onInitialized.Register(std::move(callback));
}

// Drops the subscribers of these events together with the queued callbacks, so that one test does
// not reach handlers of another. The saved data stay as they are. An event added to this group
// needs its own Clear() here.
void GameDatas::ResetClassState() {
    s_onInitialized.Reset();
    onLoadComplete.Clear();
    onStackingVisibilityUpdated.Clear();
    onFPSCounterVisibilityUpdated.Clear();
    onShadowSettingUpdated.Clear();
    onShopSetVisible.Clear();
    onAllowRandomPopup.Clear();
    onJoystickVisibilityUpdated.Clear();
    onJoystickTypeUpdated.Clear();
    onEquipUnlockableContent.Clear();
    onNotificationSettingChanged.Clear();
    onSaving.Clear();
}

// Keeps the addresses of the registry, the preferences and the random source without owning them,
// so all three must outlive their use here. The folder path is stored by value.
void GameDatas::Bind(const GameAssets& assets, Engine::KeyValueStore& preferences,
                     std::filesystem::path dataFolder, Engine::Random& random) {
    m_assets = &assets;
    m_preferences = &preferences;
    m_dataFolder = std::move(dataFolder);
    m_random = &random;
}

const GameAssets& GameDatas::Assets() const {
    assert(m_assets && "Bind() comes before any use of the registry");
    return *m_assets;
}

void GameDatas::LoadDatas() {
    assert(m_preferences && "Bind() comes before LoadDatas()");
    m_playerPrefDatas = PlayerPrefDatas::LoadDatas(*m_preferences);
    // LoadCloudDatas() answers before it returns, so the local record is read after the cloud
    // question is settled. Its answer is an empty optional, and loading goes on with the local
    // save.
    LoadCloudDatas([](std::optional<SavedDatas> cloud) {
        if (cloud) {
            Engine::Log::Warning("GameDatas - a cloud save is not supported; using the local one");
        }
    });
    // The counts come from the registry and not from the save, so the loader knows how many levels
    // and content types the current content has. This is why Bind() must have run.
    SavedDatas::LoadContext context;
    context.dataFolder = m_dataFolder;
    context.levelCount = Assets().levels().size();
    context.unlockableContentTypeCount = Assets().unlockableContentInfoArray.size();
    context.updateDataFunctions = updateDataFunctions;
    m_savedDatas = SavedDatas::LoadDatas(context);
    // Connected after the record has been replaced, so list updates raised during loading do not
    // mark the data dirty through this handler. The handler captures `this`, so the object must
    // stay at its address while connected.
    m_observedListConnection =
        ObservedListBase::OnObservedListUpdated.Connect([this] { m_dirty = true; });
    // Raised last, so subscribers see the loaded record and preferences.
    onLoadComplete.Raise();
}

// Returns false only when a write failed. True also covers the two cases with nothing written: not
// initialised yet, and no change since the last save.
bool GameDatas::SaveDatas() {
    if (!IsInitialized()) {
        return true;
    }
    // Raised before the dirty test on purpose. A handler that stores a last value, for example
    // through SetLastApplicationQuitTime(), sets m_dirty and so gets this very save to write it.
    onSaving.Raise();
    if (!m_dirty) {
        return true;
    }
    assert(m_preferences && "Bind() comes before SaveDatas()");
    // The results are kept in two variables and combined afterwards, so a failed record does not
    // stop the preferences from being written.
    const bool savedRecord = static_cast<bool>(SavedDatas::SaveData(m_savedDatas, m_dataFolder));
    m_playerPrefDatas.SaveDatas(*m_preferences);
    const bool savedPreferences = m_preferences->Save();
    if (!savedRecord || !savedPreferences) {
        // Both writes are logged with their reasons; staying dirty makes the next save retry.
        Engine::Log::Warning("GameDatas - save failed; the data stay dirty for the next save");
        return false;
    }
    // Cleared once both writes have succeeded. Clearing it earlier would lose the retry after a
    // failure.
    m_dirty = false;
    return true;
}

void GameDatas::Initialize() {
    CurrenciesSaves& currencies = currencyDictionary();
    // Walks the registry and not the save, so a currency that is new in the content gets an entry
    // as well.
    for (const auto& entry : Assets().currencyAssetDictionary) {
        currencies.Add(entry.first, 0);
    }
    // Saves written before versions were recorded belong to players past the tutorial.
    if (m_savedDatas.sessionCount != 0 && m_savedDatas.appVersion.empty()) {
        m_savedDatas.haveCompleteTutorial = true;
        m_dirty = true;
    }
    // Runs the operations named in initializeFunctions before the queued callbacks, so the
    // callbacks see their effects.
    ReflectionHelper::CallReflectionFunctions(*this, initializeFunctions);
    // The flag is set only after the callbacks: during them SaveDatas() writes nothing.
    s_onInitialized.RunQueued();
    s_onInitialized.SetInitialized(true);
}

// The table is built on the first call and shared from then on. The strings are what authored
// lists refer to, so renaming one breaks the lists that use it, even if the method keeps its name.
const Engine::CallRegistry<GameDatas>& GameDatas::GetCallRegistry() {
    static const Engine::CallRegistry<GameDatas> calls = [] {
        Engine::CallRegistry<GameDatas> registry;
        // The public operations without arguments that a list may name; Initialize itself
        // is left out, as naming it would never end.
        registry.Register("InitializeVok", &GameDatas::InitializeVok)
            .Register("LoadDatas", &GameDatas::LoadDatas)
            .Register("LoadSettings", &GameDatas::LoadSettings)
            .Register("SaveDatas", &GameDatas::SaveDatas);
        return registry;
    }();
    return calls;
}

// Calls back at once, within this call, with no cloud save. An empty callback is skipped, as
// calling it would throw.
void GameDatas::LoadCloudDatas(const std::function<void(std::optional<SavedDatas>)>& callback) {
    if (callback) {
        callback(std::nullopt);
    }
}

void GameDatas::SaveCloudDatas(const SavedDatas&) {}

// Saved values.

std::uint32_t GameDatas::lastApplicationLaunchTime() const {
    return m_savedDatas.lastApplicationLaunchTime;
}
// Like the other plain setters that follow this pattern, it does not compare with the old value,
// so setting the same time again still makes the next SaveDatas() write.
void GameDatas::SetLastApplicationLaunchTime(std::uint32_t value) {
    m_savedDatas.lastApplicationLaunchTime = value;
    m_dirty = true;
}
std::uint32_t GameDatas::consecutiveDaysLaunches() const {
    return m_savedDatas.consecutiveDaysLaunches;
}
void GameDatas::SetConsecutiveDaysLaunches(std::uint32_t value) {
    m_savedDatas.consecutiveDaysLaunches = value;
    m_dirty = true;
}
std::uint32_t GameDatas::firstApplicationLaunchTime() const {
    return m_savedDatas.firstApplicationLaunchTime;
}
void GameDatas::SetFirstApplicationLaunchTime(std::uint32_t value) {
    m_savedDatas.firstApplicationLaunchTime = value;
    m_dirty = true;
}
std::uint32_t GameDatas::lastApplicationQuitTime() const {
    return m_savedDatas.lastApplicationQuitTime;
}
void GameDatas::SetLastApplicationQuitTime(std::uint32_t value) {
    m_savedDatas.lastApplicationQuitTime = value;
    m_dirty = true;
}
std::uint32_t GameDatas::sessionCount() const {
    return m_savedDatas.sessionCount;
}
void GameDatas::SetSessionCount(std::uint32_t value) {
    m_savedDatas.sessionCount = value;
    m_dirty = true;
}
const std::string& GameDatas::appVersion() const {
    return m_savedDatas.appVersion;
}
void GameDatas::SetAppVersion(std::string value) {
    m_savedDatas.appVersion = std::move(value);
    m_dirty = true;
}
// The caller can change the notifications through the reference without this class noticing, so
// handing it out already counts as a change. Ask for it again before a later change: a reference
// kept across a save does not set m_dirty again.
LocalNotifications& GameDatas::localNotifications() {
    m_dirty = true;
    return Present(m_savedDatas.localNotifications);
}
void GameDatas::SetLocalNotifications(LocalNotifications value) {
    m_savedDatas.localNotifications = std::move(value);
    m_dirty = true;
}
std::uint64_t GameDatas::highestTilePriceEncountered() const {
    return m_savedDatas.highestTilePriceEncountered;
}
void GameDatas::SetHighestTilePriceEncountered(std::uint64_t value) {
    m_savedDatas.highestTilePriceEncountered = value;
    m_dirty = true;
}
std::uint64_t GameDatas::lowestTilePriceAvailable() const {
    return m_savedDatas.lowestTilePriceAvailable;
}
void GameDatas::SetLowestTilePriceAvailable(std::uint64_t value) {
    m_savedDatas.lowestTilePriceAvailable = value;
    m_dirty = true;
}
bool GameDatas::hasAvailablePriceCondition() const {
    return m_savedDatas.hasAvailablePriceCondition;
}
void GameDatas::SetHasAvailablePriceCondition(bool value) {
    m_savedDatas.hasAvailablePriceCondition = value;
    m_dirty = true;
}
bool GameDatas::isVibrationActive() const {
    return m_savedDatas.vibrationActive;
}
void GameDatas::SetIsVibrationActive(bool value) {
    m_savedDatas.vibrationActive = value;
    m_dirty = true;
}
bool GameDatas::isStackingVisible() const {
    return m_savedDatas.isStackingVisible;
}
// The event is raised after the value is stored, so a handler that asks isStackingVisible() gets
// the new one. It is raised for an unchanged value too, unlike in SetShopBtnVisible().
void GameDatas::SetIsStackingVisible(bool value) {
    m_savedDatas.isStackingVisible = value;
    m_dirty = true;
    onStackingVisibilityUpdated.Raise();
}
bool GameDatas::enableNotifications() const {
    return m_savedDatas.enableNotifications;
}
void GameDatas::SetEnableNotifications(bool value) {
    m_savedDatas.enableNotifications = value;
    m_dirty = true;
    onNotificationSettingChanged.Raise();
}
bool GameDatas::isFPSCounterVisible() const {
    return m_savedDatas.isFPSCounterVisible;
}
void GameDatas::SetIsFPSCounterVisible(bool value) {
    m_savedDatas.isFPSCounterVisible = value;
    m_dirty = true;
    onFPSCounterVisibilityUpdated.Raise();
}
bool GameDatas::enableShadow() const {
    return m_savedDatas.enableShadow;
}
void GameDatas::SetEnableShadow(bool value) {
    m_savedDatas.enableShadow = value;
    m_dirty = true;
    onShadowSettingUpdated.Raise();
}
std::int32_t GameDatas::rateboxShown() const {
    return m_savedDatas.rateboxShown;
}
void GameDatas::SetRateboxShown(std::int32_t value) {
    m_savedDatas.rateboxShown = value;
    m_dirty = true;
}
bool GameDatas::gdprAnswered() const {
    return m_savedDatas.gdprAnswered;
}
bool GameDatas::gdprAccepted() const {
    return m_savedDatas.gdprAccepted;
}
// Two flags are needed to tell a refusal from no answer yet: a refusal gives answered true and
// accepted false.
void GameDatas::SetGdprAnswer(bool accepted) {
    m_savedDatas.gdprAnswered = true;
    m_savedDatas.gdprAccepted = accepted;
    m_dirty = true;
}
bool GameDatas::haveCompleteTutorial() const {
    return m_savedDatas.haveCompleteTutorial;
}
void GameDatas::SetHaveCompleteTutorial(bool value) {
    m_savedDatas.haveCompleteTutorial = value;
    m_dirty = true;
}
bool GameDatas::hasAlreadyUpgradeTrade() const {
    return m_savedDatas.hasAlreadyUpgradeTrade;
}
void GameDatas::SetHasAlreadyUpgradeTrade(bool value) {
    m_savedDatas.hasAlreadyUpgradeTrade = value;
    m_dirty = true;
}
bool GameDatas::hasAlreadySellLoot() const {
    return m_savedDatas.hasAlreadySellLoot;
}
void GameDatas::SetHasAlreadySellLoot(bool value) {
    m_savedDatas.hasAlreadySellLoot = value;
    m_dirty = true;
}
bool GameDatas::shopBtnVisible() const {
    return m_savedDatas.shopBtnVisible;
}
// Reacts to changes only. Going from false to true stores, marks dirty and raises the event; going
// back to false stores and marks dirty silently; a repeated value does nothing.
void GameDatas::SetShopBtnVisible(bool value) {
    if (m_savedDatas.shopBtnVisible == value) {
        return;
    }
    m_savedDatas.shopBtnVisible = value;
    m_dirty = true;
    if (value) {
        onShopSetVisible.Raise();
    }
}
bool GameDatas::allowRandomPopupSpawn() const {
    return m_savedDatas.allowRandomPopupSpawn;
}
// Follows the same rule as SetShopBtnVisible(): the event announces the switch to true, and a
// repeated true does not announce it again.
void GameDatas::SetAllowRandomPopupSpawn(bool value) {
    if (m_savedDatas.allowRandomPopupSpawn == value) {
        return;
    }
    m_savedDatas.allowRandomPopupSpawn = value;
    m_dirty = true;
    if (value) {
        onAllowRandomPopup.Raise();
    }
}
std::int32_t GameDatas::worldProgression() const {
    return m_savedDatas.worldProgression;
}
void GameDatas::SetWorldProgression(std::int32_t value) {
    m_savedDatas.worldProgression = value;
}
std::int32_t GameDatas::currentWorldIndex() const {
    return m_savedDatas.currentWorldIndex;
}
void GameDatas::SetCurrentWorldIndex(std::int32_t value) {
    m_savedDatas.currentWorldIndex = value;
    m_dirty = true;
}
bool GameDatas::isJoystickVisible() const {
    return m_savedDatas.joystickVisible;
}
void GameDatas::SetIsJoystickVisible(bool value) {
    m_savedDatas.joystickVisible = value;
    m_dirty = true;
    onJoystickVisibilityUpdated.Raise();
}
bool GameDatas::joystickIsDynamic() const {
    return m_savedDatas.joystickIsDynamic;
}
void GameDatas::SetJoystickIsDynamic(bool value) {
    m_savedDatas.joystickIsDynamic = value;
    m_dirty = true;
    onJoystickTypeUpdated.Raise();
}

// Collections.

CurrenciesSaves& GameDatas::currencyDictionary() {
    return Present(m_savedDatas.currencyDictionary);
}
const CurrenciesSaves& GameDatas::currencyDictionary() const {
    return Present(m_savedDatas.currencyDictionary);
}
UnlockedSkinAccessories& GameDatas::unlockedSkinAccessories() {
    return Present(m_savedDatas.unlockedSkinAccessories);
}
const UnlockedSkinAccessories& GameDatas::unlockedSkinAccessories() const {
    return Present(m_savedDatas.unlockedSkinAccessories);
}
CurrentSkinAccessories& GameDatas::currentSkinAccessories() {
    return Present(m_savedDatas.currentSkinAccessories);
}
const CurrentSkinAccessories& GameDatas::currentSkinAccessories() const {
    return Present(m_savedDatas.currentSkinAccessories);
}
const std::vector<std::string>& GameDatas::freeRVSaves() const {
    return Present(m_savedDatas.freeRVSaves);
}
// This list is not optional in the record, so it needs no Present() to guarantee that it exists.
std::vector<Choice>& GameDatas::currentChoices() {
    return m_savedDatas.currentChoices;
}
const std::vector<Choice>& GameDatas::currentChoices() const {
    return m_savedDatas.currentChoices;
}
// Handing out the list does not touch m_dirty, which is why AddBuff() and RemoveBuff() set it
// themselves.
std::vector<Buff>& GameDatas::currentBuffs() {
    return Present(m_savedDatas.currentBuffs);
}
const std::vector<Buff>& GameDatas::currentBuffs() const {
    return Present(m_savedDatas.currentBuffs);
}
std::vector<UnlockableContentData>& GameDatas::unlockableContentDataArray() {
    return Present(m_savedDatas.unlockableContentDataList);
}
const std::vector<UnlockableContentData>& GameDatas::unlockableContentDataArray() const {
    return Present(m_savedDatas.unlockableContentDataList);
}

// Money, upgrades, offers.

std::uint64_t GameDatas::GetCurrencyValue(std::string_view name) const {
    const std::uint64_t* amount = currencyDictionary().Find(std::string(name));
    return amount ? *amount : 0;
}

// An upgrade without an entry is at level 0. Asking does not create the entry;
// IncreaseUpgradeLevel() does.
std::int32_t GameDatas::GetUpgradeLevel(std::string_view upgradeType) const {
    const std::int32_t* level =
        Present(m_savedDatas.upgradeLevelsDictionary).Find(std::string(upgradeType));
    return level ? *level : 0;
}

void GameDatas::IncreaseUpgradeLevel(std::string_view upgradeType) {
    std::int32_t& level =
        Present(m_savedDatas.upgradeLevelsDictionary).GetOrAdd(std::string(upgradeType));
    // `level` refers to the entry in the record, so this assignment is what stores the new level.
    // The increment stops at the largest 32-bit value, where a plain ++ would overflow.
    level = Engine::Maths::SaturatingIncrement(level);
    m_dirty = true;
}

bool GameDatas::IsFreeRVUsed(std::string_view name) const {
    const std::vector<std::string>& taken = freeRVSaves();
    return std::find(taken.begin(), taken.end(), name) != taken.end();
}

// The check keeps each name in the list at most once through this method. Adding a name again
// leaves the data as they were and does not mark them dirty.
void GameDatas::AddFreeRV(std::string_view name) {
    if (IsFreeRVUsed(name)) {
        return;
    }
    std::vector<std::string>& taken = Present(m_savedDatas.freeRVSaves);
    taken.emplace_back(name);
    m_dirty = true;
}

// Plants.

PlantsDatasByPos* GameDatas::CurrentWorldPlants() {
    std::vector<PlantsDatasByPos>& worlds = Present(m_savedDatas.plantsDatasByPosByWorld);
    if (worlds.empty()) {
        return nullptr;
    }
    // The count is made signed so that it can be compared with an index that may be negative; in
    // unsigned arithmetic -1 would turn into a huge number.
    const auto count = static_cast<std::int64_t>(worlds.size());
    const std::int64_t world = m_savedDatas.currentWorldIndex;
    if (world < 0 || world >= count) {
        WarnOnce("GameDatas - world " + std::to_string(world) + " has no saved plants; using " +
                 std::to_string(((world % count) + count) % count));
    }
    // C++ keeps the sign in a remainder, hence the second step. With 4 worlds, index 5 gives 1,
    // and index -1 gives -1, then 3, then 3.
    return &worlds[static_cast<std::size_t>(((world % count) + count) % count)];
}

// Null means either that there is no world or that no plant is saved at the position. Writing
// through the pointer does not mark the data dirty, so growth goes through UpdatePlant().
PlantsDatas* GameDatas::GetPlantDatas(const Engine::Vector3& pos) {
    PlantsDatasByPos* plants = CurrentWorldPlants();
    return plants ? plants->Find(pos) : nullptr;
}

void GameDatas::AddPlant(const Engine::Vector3& pos, std::int32_t plantTypeIndex) {
    PlantsDatasByPos* plants = CurrentWorldPlants();
    if (!plants) {
        Engine::Log::Warning("GameDatas - AddPlant: no world to save plants in");
        return;
    }
    // A new plant starts with a growth of 0. If the position is taken, Add() reports it and the
    // call ends without marking the data dirty.
    if (!plants->Add(pos, PlantsDatas{plantTypeIndex, 0.0f})) {
        Engine::Log::Warning("GameDatas - AddPlant: the position already has a plant");
        return;
    }
    m_dirty = true;
}

void GameDatas::UpdatePlant(const Engine::Vector3& pos, float growthProgression) {
    if (PlantsDatas* plant = GetPlantDatas(pos)) {
        // Growth may be reported many times with the same value, so only a real difference marks
        // the data dirty and leads to a write.
        if (plant->growthProgression != growthProgression) {
            plant->growthProgression = growthProgression;
            m_dirty = true;
        }
    } else {
        Engine::Log::Warning("GameDatas - UpdatePlant: no plant at the position");
    }
}

// Choices and buffs.

void GameDatas::AddChoice(Choice choice) {
    m_savedDatas.currentChoices.push_back(std::move(choice));
    m_dirty = true;
}

// Removes the first choice that compares equal, so of two equal ones the second stays. The
// argument is not used after the erase, so it may be a reference to an element of this very list.
// The data are marked dirty even if nothing matched.
void GameDatas::RemoveChoice(const Choice& choice) {
    std::vector<Choice>& choices = m_savedDatas.currentChoices;
    if (const auto it = std::find(choices.begin(), choices.end(), choice); it != choices.end()) {
        choices.erase(it);
    }
    m_dirty = true;
}

void GameDatas::AddBuff(Buff buff) {
    currentBuffs().push_back(buff);
    m_dirty = true;
}

// Works like RemoveChoice(): one equal buff is removed, and the argument may refer to an element
// of the list.
void GameDatas::RemoveBuff(const Buff& buff) {
    std::vector<Buff>& buffs = currentBuffs();
    if (const auto it = std::find(buffs.begin(), buffs.end(), buff); it != buffs.end()) {
        buffs.erase(it);
    }
    m_dirty = true;
}

// Unlockable contents.

void GameDatas::WarnOnce(const std::string& message) const {
    // insert() reports true only for a text not seen before. The whole message is the key, so the
    // same problem with another index is still logged once. This keeps lookups that repeat often
    // from flooding the log.
    if (m_warned.insert(message).second) {
        Engine::Log::Warning(message);
    }
}

// A type must fit both the enum and the saved list, because the result is used to index that list.
// The test for negative values comes first, since the cast to size_t would turn -1 into a huge
// number.
UnlockableContentType GameDatas::CheckedType(UnlockableContentType type) const {
    const auto value = static_cast<std::int32_t>(type);
    const std::size_t saved = unlockableContentDataArray().size();
    if (value >= 0 && static_cast<std::size_t>(value) < kUnlockableContentTypeCount &&
        static_cast<std::size_t>(value) < saved) {
        return type;
    }
    WarnOnce("GameDatas - unknown unlockable content type " + TypeText(type) +
             "; using the first type");
    return UnlockableContentType::CHARACTER_SKIN;
}

// With 5 contents, index 3 comes back as 3 if it is usable, while index 7 and an unusable index 2
// both become 0. The result is also 0 when the type has no contents, so callers must test for an
// empty list before they index with it. `what` only names the value in the warning.
std::int32_t GameDatas::CheckedIndex(UnlockableContentType type, std::int32_t index,
                                     std::string_view what) const {
    const auto contents = GetUnlockableContentArray(type);
    if (index >= 0 && static_cast<std::size_t>(index) < contents.size()) {
        // Contents that failed to load keep their place in the array, so the saved indices of the
        // others still point to the right content.
        if (contents[static_cast<std::size_t>(index)]->usable) {
            return index;
        }
        WarnOnce("GameDatas - " + std::string(what) + " " + std::to_string(index) + " of type " +
                 TypeText(type) + " did not load from the content; using the default content");
        return 0;
    }
    WarnOnce("GameDatas - " + std::string(what) + " " + std::to_string(index) +
             " is outside the contents of type " + TypeText(type) + "; using the default content");
    return 0;
}

// An unknown type gives the data of the first type. GetUnlockableContentArray() applies the same
// fallback, so saved data and contents still belong together. The reference points into the saved
// list and is valid while that list is not resized.
UnlockableContentData& GameDatas::GetUnlockableContentData(UnlockableContentType type) {
    return unlockableContentDataArray()[static_cast<std::size_t>(CheckedType(type))];
}

const UnlockableContentData& GameDatas::GetUnlockableContentData(UnlockableContentType type) const {
    return unlockableContentDataArray()[static_cast<std::size_t>(CheckedType(type))];
}

// The span is a view of the registry's own array, so it must not outlive the registry. It is empty
// when the registry has no information for the type.
std::span<const std::unique_ptr<UnlockableContent>>
GameDatas::GetUnlockableContentArray(UnlockableContentType type) const {
    const UnlockableContentInfo* info = Assets().GetUnlockableContentInfo(CheckedType(type));
    if (!info) {
        return {};
    }
    return info->unlockableContentArray;
}

// Null means that the type has no contents. A bad index does not give null but content 0, with a
// warning.
const UnlockableContent* GameDatas::GetUnlockableContent(UnlockableContentType type,
                                                         std::int32_t index) const {
    const auto contents = GetUnlockableContentArray(type);
    if (contents.empty()) {
        return nullptr;
    }
    return contents[static_cast<std::size_t>(CheckedIndex(type, index, "content index"))].get();
}

const UnlockableContent* GameDatas::GetCurrentUnlockableContent(UnlockableContentType type) const {
    const auto contents = GetUnlockableContentArray(type);
    if (contents.empty()) {
        return nullptr;
    }
    // The saved index is checked on reading because the content may have changed since it was
    // saved. The fallback applies to the returned content; the save keeps its index.
    const std::int32_t worn = GetUnlockableContentData(type).currentUnlockableContentID;
    return contents[static_cast<std::size_t>(CheckedIndex(type, worn, "worn content"))].get();
}

void GameDatas::SetCurrentUnlockableContent(const UnlockableContent& content) {
    SetCurrentUnlockableContent(content.unlockableContentType, content.index);
}

void GameDatas::SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index) {
    const auto contents = GetUnlockableContentArray(type);
    // The checked index is what gets saved: with 4 contents, a request for 9 stores 0. A type
    // without contents stores 0 as well and raises no event, as there is nothing to pass on.
    const std::int32_t worn = contents.empty() ? 0 : CheckedIndex(type, index, "content index");
    GetUnlockableContentData(type).currentUnlockableContentID = worn;
    if (!contents.empty()) {
        onEquipUnlockableContent.Raise(*contents[static_cast<std::size_t>(worn)]);
    }
    m_dirty = true;
}

UnlockableDictionaryIndex_ClaimCount&
GameDatas::GetUnlockableContentSaveDictionnary(UnlockableContentType type) {
    return Present(GetUnlockableContentData(type).rvCountDictionary);
}

bool GameDatas::IsContentUnlocked(const UnlockableContent& content) const {
    return IsContentUnlocked(content.unlockableContentType, content.index);
}

// An index unknown to the registry is simply not in the list and gives false. The index is not
// replaced by the default here, as that would report on a different content.
bool GameDatas::IsContentUnlocked(UnlockableContentType type, std::int32_t index) const {
    const std::vector<std::int32_t>& unlocked = GetUnlockableContentData(type).unlockedContentList;
    return std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
}

// `index` must lie inside the contents of the type, because it is not checked here; the callers
// loop within the size. A content qualifies if it loaded, is claimed through the shop and is still
// locked.
bool GameDatas::IsEligibleForRandomUnlock(UnlockableContentType type, std::size_t index) const {
    const auto contents = GetUnlockableContentArray(type);
    return contents[index]->usable && contents[index]->claimType == ClaimType::Shop &&
           !IsContentUnlocked(type, static_cast<std::int32_t>(index));
}

// Uses the same test as SelectUnlockableContentOfRank(). The two must agree, since this count sets
// the range from which the rank is drawn.
std::int32_t GameDatas::RandomUnlockableContentRemainingCount(UnlockableContentType type) const {
    const std::size_t count = GetUnlockableContentArray(type).size();
    std::int32_t remaining = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (IsEligibleForRandomUnlock(type, i)) {
            ++remaining;
        }
    }
    return remaining;
}

std::optional<SelectedUnlockableContent>
GameDatas::SelectRandomUnlockableContent(UnlockableContentType type, std::int32_t remainingCount) {
    assert(m_random && "Bind() comes before a random unlock");
    // 0 stands for "not counted yet" and starts the count here; a caller that already has the
    // count passes it to save a scan. If it is still 0 afterwards, or a negative count was passed,
    // nothing is selected.
    if (remainingCount == 0) {
        remainingCount = RandomUnlockableContentRemainingCount(type);
    }
    if (remainingCount <= 0) {
        return std::nullopt;
    }
    // The number drawn is a rank among the eligible contents and not an index, so contents that
    // cannot be drawn take no share of the chance.
    return SelectUnlockableContentOfRank(type, m_random->Range(0, remainingCount));
}

std::optional<SelectedUnlockableContent>
GameDatas::SelectUnlockableContentOfRank(UnlockableContentType type, std::int32_t rank) const {
    const auto contents = GetUnlockableContentArray(type);
    // Must come before the cast below, which would turn a negative rank into a huge index.
    if (rank < 0) {
        return std::nullopt;
    }
    // Every ineligible content met on the way pushes the target one further.
    auto target = static_cast<std::size_t>(rank);
    // Take 5 contents with 0 and 2 ineligible, and rank 1. Target starts at 1, content 0 moves it
    // to 2, content 2 moves it to 3, and content 3 is eligible, so the answer is 3. The loop
    // includes the target itself, otherwise it could stop on an ineligible content.
    for (std::size_t i = 0; i <= target && i < contents.size(); ++i) {
        if (!IsEligibleForRandomUnlock(type, i)) {
            ++target;
        }
    }
    // The rank was not below the number of eligible contents. In the example above, rank 3 is
    // pushed to 5, past the last index 4.
    if (target >= contents.size()) {
        return std::nullopt;
    }
    return SelectedUnlockableContent{contents[target].get(), static_cast<std::int32_t>(target)};
}

const UnlockableContent* GameDatas::UnlockRandomUnlockableContent(UnlockableContentType type,
                                                                  std::int32_t remainingCount) {
    const std::optional<SelectedUnlockableContent> selected =
        SelectRandomUnlockableContent(type, remainingCount);
    if (!selected) {
        Engine::Log::Warning("GameDatas - no content of type " + TypeText(type) +
                             " left to unlock at random");
        return nullptr;
    }
    // A price of 0 unlocks at once without counting a claim. The result can be ignored: a selected
    // content is usable and still locked, so the call cannot refuse it.
    UnlockContent(type, selected->index, 0);
    return selected->content;
}

bool GameDatas::UnlockContent(const UnlockableContent& content) {
    return UnlockContent(content.unlockableContentType, content.index, content.itemRVCountPrice);
}

// Returns true only for the call that really unlocks the content. False covers an unknown or
// unusable content, one that is already unlocked, and one that needs more claims. Here a bad index
// is refused and not replaced by 0, so that no other content is unlocked by mistake.
bool GameDatas::UnlockContent(UnlockableContentType type, std::int32_t index,
                              std::int32_t rvCountPrice) {
    const auto contents = GetUnlockableContentArray(type);
    if (index < 0 || static_cast<std::size_t>(index) >= contents.size() ||
        !contents[static_cast<std::size_t>(index)]->usable) {
        // Saving an index the registry does not have would make the content list lie.
        WarnOnce("GameDatas - cannot unlock content " + std::to_string(index) + " of type " +
                 TypeText(type) + ": no such content");
        return false;
    }
    // Keeps an index from entering the list twice, and stops further claims from being counted
    // once the content is unlocked.
    if (IsContentUnlocked(type, index)) {
        return false;
    }
    UnlockableContentData& data = GetUnlockableContentData(type);
    // With a price of 3, the calls that bring the count to 1 and 2 store it and return false, and
    // the one that reaches 3 goes on to unlock. The count stays in the dictionary afterwards.
    if (rvCountPrice > 0) {
        std::int32_t& claims = Present(data.rvCountDictionary).GetOrAdd(index);
        claims = Engine::Maths::SaturatingIncrement(claims);
        m_dirty = true;
        if (claims < rvCountPrice) {
            return false;
        }
    }
    data.unlockedContentList.push_back(index);
    return true;
}

} // namespace Tovel

#pragma once

#include "engine/core/call_registry.h"
#include "engine/math/vector.h"
#include "engine/platform/atomic_file.h"
#include "game/data/buff.h"
#include "game/data/choice.h"
#include "game/data/serializable_dictionary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// Fields are listed in declared order by each record's VisitFields; that order is the order of
// the keys in the save file.

struct PlantsDatas {
    static constexpr std::string_view typeName = "PlantsDatas";

    std::int32_t plantTypeIndex = 0;
    float growthProgression = 0.0f;

    template <typename F>
    void VisitFields(F&& field) {
        field("plantTypeIndex", plantTypeIndex);
        field("growthProgression", growthProgression);
    }

    bool operator==(const PlantsDatas&) const = default;
};

struct SkinList {
    static constexpr std::string_view typeName = "SkinList";

    std::vector<std::string> skins;

    template <typename F>
    void VisitFields(F&& field) {
        field("skins", skins);
    }

    bool operator==(const SkinList&) const = default;
};

class CurrenciesSaves : public SerializableDictionary<std::string, std::uint64_t> {
public:
    static constexpr std::string_view typeName = "CurrenciesSaves";
    CurrenciesSaves() : SerializableDictionary(typeName) {}
};

class LocalNotifications : public SerializableDictionary<std::string, std::int32_t> {
public:
    static constexpr std::string_view typeName = "LocalNotifications";
    LocalNotifications() : SerializableDictionary(typeName) {}
};

class UpgradeLevels : public SerializableDictionary<std::string, std::int32_t> {
public:
    static constexpr std::string_view typeName = "UpgradeLevels";
    UpgradeLevels() : SerializableDictionary(typeName) {}
};

class UnlockedSkinAccessories : public SerializableDictionary<std::string, SkinList> {
public:
    static constexpr std::string_view typeName = "UnlockedSkinAccessories";
    UnlockedSkinAccessories() : SerializableDictionary(typeName) {}
};

class CurrentSkinAccessories : public SerializableDictionary<std::string, std::string> {
public:
    static constexpr std::string_view typeName = "CurrentSkinAccessories";
    CurrentSkinAccessories() : SerializableDictionary(typeName) {}
};

// Plant position in the world -> the plant growing there.
class PlantsDatasByPos : public SerializableDictionary<Engine::Vector3, PlantsDatas> {
public:
    static constexpr std::string_view typeName = "PlantsDatasByPos";
    PlantsDatasByPos() : SerializableDictionary(typeName) {}
};

// Content index -> rewarded videos watched for it.
class UnlockableDictionaryIndex_ClaimCount
    : public SerializableDictionary<std::int32_t, std::int32_t> {
public:
    static constexpr std::string_view typeName = "UnlockableDictionaryIndex_ClaimCount";
    UnlockableDictionaryIndex_ClaimCount() : SerializableDictionary(typeName) {}
};

struct UnlockableContentData {
    static constexpr std::string_view typeName = "UnlockableContentData";

    std::int32_t currentUnlockableContentID = 0;
    std::vector<std::int32_t> unlockedContentList{0}; // the default content is always owned
    std::optional<UnlockableDictionaryIndex_ClaimCount> rvCountDictionary{std::in_place};

    // An entry read from a file starts without claim counts: only entries written before claim
    // counts existed lack them, and the update step gives those a fresh start.
    static UnlockableContentData ReadStart() {
        UnlockableContentData data;
        data.rvCountDictionary.reset();
        return data;
    }

    template <typename F>
    void VisitFields(F&& field) {
        field("currentUnlockableContentID", currentUnlockableContentID);
        field("unlockedContentList", unlockedContentList);
        field("rvCountDictionary", rvCountDictionary);
    }

    bool operator==(const UnlockableContentData&) const = default;
};

// The whole game state that outlives a run. Optional fields are the ones a record from an older
// file may lack; UpdateSaveDatas() creates them, so after loading every one is present.
class SavedDatas {
public:
    static constexpr std::string_view typeName = "SavedDatas";
    static constexpr std::string_view FILENAME = "product.sav";
    static constexpr std::string_view BACKUPFILENAME = "product.bak";

    std::uint32_t lastApplicationLaunchTime = 0;
    std::uint32_t consecutiveDaysLaunches = 0;
    std::uint32_t lastApplicationQuitTime = 0;
    std::uint32_t firstApplicationLaunchTime = 0;
    std::uint32_t sessionCount = 0;
    std::string appVersion;
    std::optional<LocalNotifications> localNotifications{std::in_place};
    bool vibrationActive = true;
    bool isStackingVisible = true;
    bool enableNotifications = true;
    bool isFPSCounterVisible = false;
    bool enableShadow = true;
    std::int32_t rateboxShown = 0;
    bool haveCompleteTutorial = false;
    bool hasAlreadyUpgradeTrade = false;
    bool hasAlreadySellLoot = false;
    bool shopBtnVisible = false;
    bool allowRandomPopupSpawn = false;
    std::int32_t worldProgression = 0;
    std::optional<std::vector<PlantsDatasByPos>> plantsDatasByPosByWorld;
    std::optional<UpgradeLevels> upgradeLevelsDictionary{std::in_place};
    std::optional<std::vector<UnlockableContentData>> unlockableContentDataList;
    std::optional<std::vector<std::string>> freeRVSaves{std::in_place};
    std::optional<CurrenciesSaves> currencyDictionary{std::in_place};
    std::optional<UnlockedSkinAccessories> unlockedSkinAccessories{std::in_place};
    std::optional<CurrentSkinAccessories> currentSkinAccessories{std::in_place};
    std::uint64_t highestTilePriceEncountered = 0;
    std::uint64_t lowestTilePriceAvailable = 0;
    bool hasAvailablePriceCondition = false;
    std::int32_t currentWorldIndex = 0;
    std::optional<std::vector<float>> currentQuestGiverCooldowns{std::in_place};
    std::vector<Choice> currentChoices;
    std::optional<std::vector<Buff>> currentBuffs{std::in_place};
    bool joystickVisible = false;
    bool joystickIsDynamic = false;
    // The player's answer to the consent question; asked at start until answered.
    bool gdprAnswered = false;
    bool gdprAccepted = false;

    template <typename F>
    void VisitFields(F&& field) {
        field("lastApplicationLaunchTime", lastApplicationLaunchTime);
        field("consecutiveDaysLaunches", consecutiveDaysLaunches);
        field("lastApplicationQuitTime", lastApplicationQuitTime);
        field("firstApplicationLaunchTime", firstApplicationLaunchTime);
        field("sessionCount", sessionCount);
        field("appVersion", appVersion);
        field("localNotifications", localNotifications);
        field("vibrationActive", vibrationActive);
        field("isStackingVisible", isStackingVisible);
        field("enableNotifications", enableNotifications);
        field("isFPSCounterVisible", isFPSCounterVisible);
        field("enableShadow", enableShadow);
        field("rateboxShown", rateboxShown);
        field("haveCompleteTutorial", haveCompleteTutorial);
        field("hasAlreadyUpgradeTrade", hasAlreadyUpgradeTrade);
        field("hasAlreadySellLoot", hasAlreadySellLoot);
        field("shopBtnVisible", shopBtnVisible);
        field("allowRandomPopupSpawn", allowRandomPopupSpawn);
        field("worldProgression", worldProgression);
        field("plantsDatasByPosByWorld", plantsDatasByPosByWorld);
        field("upgradeLevelsDictionary", upgradeLevelsDictionary);
        field("unlockableContentDataList", unlockableContentDataList);
        field("freeRVSaves", freeRVSaves);
        field("currencyDictionary", currencyDictionary);
        field("unlockedSkinAccessories", unlockedSkinAccessories);
        field("currentSkinAccessories", currentSkinAccessories);
        field("highestTilePriceEncountered", highestTilePriceEncountered);
        field("lowestTilePriceAvailable", lowestTilePriceAvailable);
        field("hasAvailablePriceCondition", hasAvailablePriceCondition);
        field("currentWorldIndex", currentWorldIndex);
        field("currentQuestGiverCooldowns", currentQuestGiverCooldowns);
        field("currentChoices", currentChoices);
        field("currentBuffs", currentBuffs);
        field("joystickVisible", joystickVisible);
        field("joystickIsDynamic", joystickIsDynamic);
        field("gdprAnswered", gdprAnswered);
        field("gdprAccepted", gdprAccepted);
    }

    // What loading needs from the game data service and the asset registry.
    struct LoadContext {
        std::filesystem::path dataFolder;
        std::size_t levelCount = 0;                   // levels of the asset registry
        std::size_t unlockableContentTypeCount = 0;   // entries of its content info array
        std::vector<std::string> updateDataFunctions; // called by name after completion
    };

    // The sizes UpdateSaveDatas() completes the per-world and per-content-type lists to.
    struct CompletionSizes {
        std::size_t levelCount = 0;
        std::size_t unlockableContentTypeCount = 0;
    };

    static std::filesystem::path path(const std::filesystem::path& dataFolder);
    static std::filesystem::path backupPath(const std::filesystem::path& dataFolder);

    // Reads the main file (falling back to the backup), completes the record, calls the named
    // update operations and writes the main file. Never fails: a record that cannot be read is
    // replaced by a fresh one.
    static SavedDatas LoadDatas(const LoadContext& context);

    // Crash-safe writes of the file bytes; a failure is logged and returned, and the old file
    // stays whole. Serialising refreshes the stored lists of the record's dictionaries.
    static Engine::FileWriteResult SaveData(SavedDatas& data,
                                            const std::filesystem::path& dataFolder);
    static Engine::FileWriteResult SaveBackupData(SavedDatas& data,
                                                  const std::filesystem::path& dataFolder);

    // The operations that authored update lists may name: "UpdateSaveDatas", "UpdateSaveDatasVok".
    static const Engine::CallRegistry<SavedDatas>& GetCallRegistry();

    void SetCompletionSizes(CompletionSizes sizes) { m_completionSizes = sizes; }
    // Completes a record read from an older or damaged file.
    void UpdateSaveDatas();
    // The game's own completion step.
    void UpdateSaveDatasVok();
    // Drops the choices and buffs whose saved state or type is no value of its enumeration;
    // returns one description of each, for the log or a report.
    std::vector<std::string> RemoveOutOfRangeValues();
    // Where the record would be sent to a cloud copy; there is none, so it does nothing.
    void SaveDatas() {}

private:
    CompletionSizes m_completionSizes;
};

} // namespace Tovel

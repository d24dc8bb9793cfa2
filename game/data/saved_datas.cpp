/*
 * Loads and saves the player's record as a main file and a backup in one data folder. Loading
 * reads the main file first and consults the backup only when the main one is missing, unreadable
 * or lacks fields. The chosen record then has unknown enumeration values dropped, its missing
 * parts created and its lists grown before it is written back as the main file. A small result
 * struct keeps absent, unreadable and read files apart, and the choice between the two files rests
 * on it. Failures are logged and do not stop a load, which at worst ends with a fresh record.
 */
#include "game/data/saved_datas.h"

#include "engine/core/log.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas_json.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <vector>

namespace Tovel {

namespace {

namespace fs = std::filesystem;

// When encoding fails the file is not touched, and the reason travels in the same result type as a
// failed write.
Engine::FileWriteResult WriteRecord(SavedDatas& data, const fs::path& file) {
    const SaveResult<std::string> bytes = EncodeSavedDatas(data);
    Engine::FileWriteResult result = bytes
                                         ? Engine::WriteFileAtomically(file, bytes.value())
                                         : Engine::FileWriteResult{false, bytes.error().Message()};
    if (!result) {
        Engine::Log::Error("Cannot save " + file.string() + ": " + result.error);
    }
    return result;
}

// One file's read: absent, read into a fresh record, or unreadable with the reason.
struct FileRead {
    // Also true when the file cannot be accessed. Together with an empty `record` that marks an
    // unreadable file, while false means there is nothing to load or delete.
    bool exists = false;
    std::optional<SavedDatas> record;
    AbsentFields absentFields; // of a read record
    std::string failure;
};

FileRead ReadRecord(const fs::path& file) {
    FileRead read;
    std::error_code error;
    read.exists = fs::exists(file, error);
    if (error) {
        read.exists = true; // something is there that we cannot even look at
        read.failure = "Cannot access " + file.string() + ": " + error.message();
        return read;
    }
    if (!read.exists) {
        return read;
    }
    std::string bytes;
    if (const Engine::FileReadResult result = Engine::ReadWholeFile(file, bytes); !result) {
        read.failure = result.error;
        return read;
    }
    SaveResult<SavedDatas> decoded = DecodeSavedDatas(bytes, &read.absentFields);
    if (!decoded) {
        read.failure = decoded.error().Message();
        return read;
    }
    read.record = std::move(decoded.value());
    return read;
}

// The fields of `main` that the backup holds and it does not; empty when main is as whole.
std::vector<std::string> LostFields(const FileRead& main, const FileRead& backup) {
    std::vector<std::string> lost;
    for (const std::string& field : main.absentFields) {
        // A field missing from both files is not lost: the backup could not give it back either.
        if (!backup.absentFields.contains(field)) {
            lost.push_back(field);
        }
    }
    return lost;
}

// Names at most five fields: seven give the first five and then "and 2 more".
std::string ListOf(const std::vector<std::string>& fields) {
    constexpr std::size_t shown = 5;
    std::string text;
    for (std::size_t i = 0; i < fields.size() && i < shown; ++i) {
        text += (i == 0 ? "" : ", ") + fields[i];
    }
    if (fields.size() > shown) {
        text += " and " + std::to_string(fields.size() - shown) + " more";
    }
    return text;
}

// Uses the error-code overload, so a file that cannot be removed costs a warning instead of an
// exception in the middle of a load.
void Delete(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    if (error) {
        Engine::Log::Warning("Cannot delete " + file.string() + ": " + error.message());
    }
}

} // namespace

fs::path SavedDatas::path(const fs::path& dataFolder) {
    return dataFolder / FILENAME;
}

fs::path SavedDatas::backupPath(const fs::path& dataFolder) {
    return dataFolder / BACKUPFILENAME;
}

Engine::FileWriteResult SavedDatas::SaveData(SavedDatas& data, const fs::path& dataFolder) {
    return WriteRecord(data, path(dataFolder));
}

Engine::FileWriteResult SavedDatas::SaveBackupData(SavedDatas& data, const fs::path& dataFolder) {
    return WriteRecord(data, backupPath(dataFolder));
}

SavedDatas SavedDatas::LoadDatas(const LoadContext& context) {
    const fs::path mainFile = path(context.dataFolder);
    const fs::path backupFile = backupPath(context.dataFolder);
    SavedDatas record;
    FileRead main = ReadRecord(mainFile);
    // The backup is needed when the main file is not a whole save of this game.
    FileRead backup;
    if (!main.record || !main.absentFields.empty()) {
        backup = ReadRecord(backupFile);
    }
    // The main file still wins here. Without a readable backup there is nothing to compare with,
    // so `lost` stays empty below and even an incomplete main file is used.
    if (main.record && backup.exists && !backup.record) {
        Engine::Log::Error("Backup save unreadable: " + backup.failure);
    }
    const std::vector<std::string> lost =
        main.record && backup.record ? LostFields(main, backup) : std::vector<std::string>{};
    if (main.record && lost.empty()) {
        // The backup is written from the record as it was read, before the completion steps below
        // change it.
        record = std::move(*main.record);
        // A backup that cannot be written is logged by the write; the main file was read fine,
        // so it is kept and its record used rather than thrown away for the older backup.
        SaveBackupData(record, context.dataFolder);
    } else if (main.record) {
        // A file this game wrote holds every field: one that lost some the backup holds (a
        // damaged key reads as a missing field) would wipe them, so the backup is used.
        Engine::Log::Warning(mainFile.string() + " lacks " + ListOf(lost) + ", which " +
                             backupFile.string() + " holds; loading the backup");
        record = std::move(*backup.record);
    } else {
        // An unreadable main file is removed whether or not the backup can replace it, and
        // SaveData() below writes a new one. With no readable backup either, `record` stays the
        // default one.
        if (main.exists) {
            Engine::Log::Error(main.failure);
            Delete(mainFile);
        }
        if (backup.record) {
            if (!main.exists) {
                Engine::Log::Warning(mainFile.string() + " is missing; restoring " +
                                     backupFile.string());
            }
            record = std::move(*backup.record);
        } else if (backup.exists) {
            Engine::Log::Error("Backup save unreadable: " + backup.failure);
            Delete(backupFile);
        }
    }
    for (const std::string& value : record.RemoveOutOfRangeValues()) {
        Engine::Log::Warning("Saved value out of range: " + value);
    }
    // The sizes go in after the record is chosen, because the assignments above replace the whole
    // object, sizes included, and before UpdateSaveDatas(), which grows the lists to them.
    record.SetCompletionSizes({context.levelCount, context.unlockableContentTypeCount});
    record.UpdateSaveDatas();
    Engine::CallReflectionFunctions(record, context.updateDataFunctions);
    // A failed write is logged inside, and the completed record is still returned.
    SaveData(record, context.dataFolder);
    return record;
}

const Engine::CallRegistry<SavedDatas>& SavedDatas::GetCallRegistry() {
    static const Engine::CallRegistry<SavedDatas> operations = [] {
        Engine::CallRegistry<SavedDatas> registry;
        registry.Register("UpdateSaveDatas", &SavedDatas::UpdateSaveDatas)
            .Register("UpdateSaveDatasVok", &SavedDatas::UpdateSaveDatasVok);
        return registry;
    }();
    return operations;
}

// Lists only grow: with levelCount 5, a list of 3 worlds gains 2 empty ones and a list of 7 keeps
// all 7. Running this again on a completed record changes nothing.
void SavedDatas::UpdateSaveDatas() {
    if (!plantsDatasByPosByWorld) {
        plantsDatasByPosByWorld.emplace();
    }
    if (plantsDatasByPosByWorld->size() < m_completionSizes.levelCount) {
        plantsDatasByPosByWorld->resize(m_completionSizes.levelCount);
    }
    if (!unlockableContentDataList) {
        unlockableContentDataList.emplace();
    }
    if (unlockableContentDataList->size() < m_completionSizes.unlockableContentTypeCount) {
        unlockableContentDataList->resize(m_completionSizes.unlockableContentTypeCount);
    }
    const auto createIfMissing = [](auto& field) {
        if (!field) {
            field.emplace();
        }
    };
    createIfMissing(localNotifications);
    createIfMissing(currencyDictionary);
    createIfMissing(upgradeLevelsDictionary);
    createIfMissing(unlockedSkinAccessories);
    createIfMissing(currentSkinAccessories);
    createIfMissing(freeRVSaves);
    for (UnlockableContentData& data : *unlockableContentDataList) {
        // Entries added by the resize above are built with claim counts, so this catches the ones
        // read without them. Their unlocked list goes back to content 0 alone.
        if (!data.rvCountDictionary) {
            data.unlockedContentList = {0};
            data.rvCountDictionary.emplace();
        }
    }
}

namespace {

// Removes the elements whose enumeration `field` is not one of `known`, describing each.
template <typename T, typename E, std::size_t N>
void RemoveUnknown(std::vector<T>& list, std::string_view listName, E T::*field,
                   std::string_view fieldName, const E (&known)[N],
                   std::vector<std::string>& removed) {
    // Counts elements as they stood before the removal: dropping the second and fourth of five
    // reports [1] and [3], not [1] and [2].
    std::size_t index = 0;
    std::erase_if(list, [&](const T& element) {
        const std::size_t position = index++;
        if (std::find(std::begin(known), std::end(known), element.*field) != std::end(known)) {
            return false;
        }
        removed.push_back(std::string(listName) + "[" + std::to_string(position) + "]." +
                          std::string(fieldName) + " is " +
                          std::to_string(static_cast<std::int64_t>(element.*field)) +
                          ", which is no known value; the entry is dropped");
        return true;
    });
}

} // namespace

// A new enumerator must be added to these arrays too, or saved entries that use it are dropped at
// the next load. The JSON reader casts enumeration numbers unchecked, so unknown ones get this
// far.
std::vector<std::string> SavedDatas::RemoveOutOfRangeValues() {
    static constexpr ChoiceState choiceStates[] = {
        ChoiceState::WaitingForChoice, ChoiceState::FirstOption, ChoiceState::SecondOption,
        ChoiceState::ThirdOption};
    static constexpr BuffType buffTypes[] = {BuffType::Money, BuffType::Task};
    std::vector<std::string> removed;
    RemoveUnknown(currentChoices, "currentChoices", &Choice::currentChoiceState,
                  "currentChoiceState", choiceStates, removed);
    if (currentBuffs) {
        RemoveUnknown(*currentBuffs, "currentBuffs", &Buff::buffType, "buffType", buffTypes,
                      removed);
    }
    return removed;
}

// Creates two optional lists that UpdateSaveDatas() leaves alone. LoadDatas() does not call it
// directly; it is registered for calling by name.
void SavedDatas::UpdateSaveDatasVok() {
    if (!currentBuffs) {
        currentBuffs.emplace();
    }
    if (!currentQuestGiverCooldowns) {
        currentQuestGiverCooldowns.emplace();
    }
}

} // namespace Tovel

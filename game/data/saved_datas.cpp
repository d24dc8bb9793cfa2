#include "game/data/saved_datas.h"

#include "engine/core/log.h"
#include "game/data/save_file_codec.h"

#include <system_error>

namespace Tovel {

namespace {

namespace fs = std::filesystem;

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
    bool exists = false;
    std::optional<SavedDatas> record;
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
    if (!Engine::ReadWholeFile(file, bytes)) {
        read.failure = "Cannot read " + file.string();
        return read;
    }
    SaveResult<SavedDatas> decoded = DecodeSavedDatas(bytes);
    if (!decoded) {
        read.failure = decoded.error().Message();
        return read;
    }
    read.record = std::move(decoded.value());
    return read;
}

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
    SavedDatas record;
    FileRead main = ReadRecord(path(context.dataFolder));
    if (main.record) {
        record = std::move(*main.record);
        // A backup that cannot be written is logged by the write; the main file was read fine,
        // so it is kept and its record used rather than thrown away for the older backup.
        SaveBackupData(record, context.dataFolder);
    } else if (main.exists) {
        Engine::Log::Error(main.failure);
        FileRead backup = ReadRecord(backupPath(context.dataFolder));
        if (backup.record) {
            record = std::move(*backup.record);
        } else if (backup.exists) {
            Engine::Log::Error("Backup save unreadable: " + backup.failure);
            Delete(backupPath(context.dataFolder));
        }
        Delete(path(context.dataFolder));
    }
    record.SetCompletionSizes({context.levelCount, context.unlockableContentTypeCount});
    record.UpdateSaveDatas();
    Engine::CallReflectionFunctions(record, context.updateDataFunctions);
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
        if (!data.rvCountDictionary) {
            data.unlockedContentList = {0};
            data.rvCountDictionary.emplace();
        }
    }
}

void SavedDatas::UpdateSaveDatasVok() {
    if (!currentBuffs) {
        currentBuffs.emplace();
    }
    if (!currentQuestGiverCooldowns) {
        currentQuestGiverCooldowns.emplace();
    }
}

} // namespace Tovel

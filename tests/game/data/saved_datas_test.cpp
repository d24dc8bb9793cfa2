/*
 * Exercises SavedDatas::LoadDatas and the save functions against real files in a temporary folder.
 * A load tries product.sav, then product.bak, then a fresh record, and completes what it got to
 * the requested sizes before running the named updates. The tests set up the two files, load, and
 * then compare the record, the bytes left on disk and the captured log. State passes between loads
 * only through those files, and a load also writes them, so a test that loads twice has to put its
 * damaged file back in between.
 */
#include "engine/core/log.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "game/data/saved_datas_json.h"
#include "tests/support/not_a_file.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;

// Failure to read is reported without stopping the test, so the comparison that uses the result
// may fail as well.
std::string FileBytes(const fs::path& file) {
    std::string bytes;
    EXPECT_TRUE(Engine::ReadWholeFile(file, bytes)) << file;
    return bytes;
}

// Bypasses SaveData so that a test can put any bytes in place, valid or not. Binary mode prevents
// newline translation, and the stream closes on return, so the bytes can be read by the next call.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Wraps any text, even broken JSON, in a well-formed save file. A load that then fails does so
// because of the JSON and not because of the container around it.
std::string SaveFileOfText(std::string_view json) {
    return EncodeSaveFileText(json).value();
}

// Gives the bytes a record should have on disk. Comparing files with it relies on equal records
// encoding to equal bytes. The record is taken by value, so encoding works on a copy.
std::string SaveFileOf(SavedDatas record) {
    return EncodeSavedDatas(record).value();
}

// Gives each test its own empty folder and a log capture that starts with the test, so file checks
// and message counts are not affected by other tests.
class SavedDatasLoad : public ::testing::Test {
protected:
    // Asks for 3 worlds and 2 content entries, the sizes a completed record is expected to have.
    // The names are looked up in the call registry and run as updates after the load.
    SavedDatas::LoadContext Context(std::vector<std::string> functions = {"UpdateSaveDatasVok"}) {
        return {m_folder.Path(), 3, 2, std::move(functions)};
    }
    fs::path MainFile() const { return SavedDatas::path(m_folder.Path()); }
    fs::path BackupFile() const { return SavedDatas::backupPath(m_folder.Path()); }

    Testing::TempFolder m_folder;
    Engine::LogCapture m_log;
};

TEST_F(SavedDatasLoad, PathsAreTheDataFolderAndTheFixedNames) {
    EXPECT_EQ(SavedDatas::path("/data/tovel"), fs::path("/data/tovel/product.sav"));
    EXPECT_EQ(SavedDatas::backupPath("/data/tovel"), fs::path("/data/tovel/product.bak"));
    // The load context refers to updates by name, so renaming a registered function without its
    // name in the context would leave that update uncalled.
    EXPECT_TRUE(SavedDatas::GetCallRegistry().Has("UpdateSaveDatas"));
    EXPECT_TRUE(SavedDatas::GetCallRegistry().Has("UpdateSaveDatasVok"));
}

// With neither file present the load is an ordinary first start: no error is logged, and the
// completed record is written at once. There is no backup yet, because a backup is made from a
// main file that loaded.
TEST_F(SavedDatasLoad, FirstLaunchWritesACompletedFreshRecordAndNoBackup) {
    SavedDatas record = SavedDatas::LoadDatas(Context());
    ASSERT_TRUE(record.plantsDatasByPosByWorld.has_value());
    EXPECT_EQ(record.plantsDatasByPosByWorld->size(), 3u);
    ASSERT_TRUE(record.unlockableContentDataList.has_value());
    ASSERT_EQ(record.unlockableContentDataList->size(), 2u);
    // A new entry owns content 0 and has an empty claim dictionary. The dictionary must exist, or
    // the next load would take the entry for one from an older game and reset its list.
    for (const UnlockableContentData& data : *record.unlockableContentDataList) {
        EXPECT_EQ(data.unlockedContentList, (std::vector<std::int32_t>{0}));
        ASSERT_TRUE(data.rvCountDictionary.has_value());
        EXPECT_EQ(data.rvCountDictionary->Count(), 0u);
        EXPECT_EQ(data.currentUnlockableContentID, 0);
    }
    EXPECT_EQ(FileBytes(MainFile()), SaveFileOf(record));
    EXPECT_FALSE(fs::exists(BackupFile()));
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0u);
}

// A good main file becomes the backup. The expected bytes are taken before the second load, which
// shows both that the backup equals the main file and that loading a complete record leaves the
// main file as it was.
TEST_F(SavedDatasLoad, SecondLaunchReadsTheMainFileAndBacksItUp) {
    SavedDatas first = SavedDatas::LoadDatas(Context());
    first.sessionCount = 5;
    first.currencyDictionary->Add("Soft", 1234);
    ASSERT_TRUE(SavedDatas::SaveData(first, m_folder.Path()));
    const std::string mainBefore = FileBytes(MainFile());

    const SavedDatas second = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(second.sessionCount, 5u);
    EXPECT_EQ(*second.currencyDictionary->Find("Soft"), 1234u);
    EXPECT_EQ(FileBytes(BackupFile()), mainBefore);
    EXPECT_EQ(FileBytes(MainFile()), mainBefore);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0u);
}

TEST_F(SavedDatasLoad, CorruptMainFallsBackToTheBackupAndIsReplaced) {
    // This record was never completed, so the three worlds found after the load can only come from
    // the completion step, which applies to a backup as well.
    SavedDatas backup;
    backup.sessionCount = 8;
    ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
    const std::string backupBytes = FileBytes(BackupFile());
    WriteBytes(MainFile(), "not a save");

    SavedDatas record = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(record.sessionCount, 8u);
    EXPECT_EQ(record.plantsDatasByPosByWorld->size(), 3u) << "the backup's record is completed";
    EXPECT_EQ(FileBytes(MainFile()), SaveFileOf(record));
    // Had the load refreshed the backup here, a failure while writing could have cost the last
    // good copy.
    EXPECT_EQ(FileBytes(BackupFile()), backupBytes)
        << "the backup is only written after a clean main load";
    ASSERT_EQ(m_log.Count(LogLevel::Error), 1u);
    // The first byte of "not a save" is n, 0x6E, where the save format begins with 0x00.
    EXPECT_EQ(m_log.Entries()[0].message,
              "expected the serialisation header record (0x00), found 0x6E (byte 0)")
        << "the failure's own message";
}

// The two files fail at different layers: the main file is a valid container around JSON that
// breaks off after the colon, and the backup is a container that ends after three bytes. Each
// failure is logged, which gives the two errors counted at the end.
TEST_F(SavedDatasLoad, BothFilesCorruptStartFromAFreshRecordAndDeleteTheBackup) {
    WriteBytes(MainFile(), SaveFileOfText(R"({"sessionCount":)"));
    WriteBytes(BackupFile(), std::string(3, '\0'));

    SavedDatas record = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(record.sessionCount, 0u);
    EXPECT_FALSE(fs::exists(BackupFile()));
    // Rebuilds the expected record in the order a load uses: sizes, UpdateSaveDatas, then the
    // update named in the context. Comparing bytes shows that nothing from either damaged file got
    // in.
    SavedDatas fresh;
    fresh.SetCompletionSizes({3, 2});
    fresh.UpdateSaveDatas();
    fresh.UpdateSaveDatasVok();
    EXPECT_EQ(FileBytes(MainFile()), SaveFileOf(fresh));
    EXPECT_EQ(m_log.Count(LogLevel::Error), 2u);
}

// A mismatch inside one dictionary must count as a failure of the file, so the load goes on to the
// backup instead of accepting a record with a shortened dictionary.
TEST_F(SavedDatasLoad, UnequalDictionaryListsMakeTheMainFileUnreadable) {
    SavedDatas backup;
    backup.sessionCount = 2;
    ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
    WriteBytes(
        MainFile(),
        SaveFileOfText(R"({"upgradeLevelsDictionary":{"keys":["A","B","C"],"values":[1,2]}})"));

    const SavedDatas record = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(record.sessionCount, 2u);
    ASSERT_GE(m_log.Entries().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks a prefix. The byte number
    // that follows is left open.
    EXPECT_EQ(m_log.Entries()[0].message.rfind(
                  "UpgradeLevels: 3 keys and 2 values after deserialization. Something may not be "
                  "serializable. (String, Int32) (byte ",
                  0),
              0u)
        << m_log.Entries()[0].message;
}

// The error sits in the last field, so a reader filling the record in place would already have
// taken 99 sessions, 500 Soft and the Pipe level. The result must come entirely from a fresh
// record or entirely from the backup.
TEST_F(SavedDatasLoad, HalfOfADamagedMainFileNeverLeaksIntoTheRecord) {
    const std::string damaged = SaveFileOfText(
        R"({"sessionCount":99,"currencyDictionary":{"keys":["Soft"],"values":[500]},)"
        R"("upgradeLevelsDictionary":{"keys":["Pipe"],"values":[3]},"currentWorldIndex":"two"})");
    WriteBytes(MainFile(), damaged);
    {
        const SavedDatas fresh = SavedDatas::LoadDatas(Context());
        EXPECT_EQ(fresh.sessionCount, 0u);
        EXPECT_EQ(fresh.currencyDictionary->Count(), 0u);
        EXPECT_EQ(fresh.upgradeLevelsDictionary->Count(), 0u);
    }
    SavedDatas backup;
    backup.sessionCount = 3;
    backup.upgradeLevelsDictionary->Add("Reserve", 1);
    ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
    // The first load replaced the main file with a valid fresh record, so the damaged bytes have
    // to be written again before the second half.
    WriteBytes(MainFile(), damaged);
    const SavedDatas fromBackup = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(fromBackup.sessionCount, 3u);
    EXPECT_EQ(fromBackup.currencyDictionary->Count(), 0u);
    EXPECT_EQ(fromBackup.upgradeLevelsDictionary->Count(), 1u);
    // Checks against mixing: the backup has Reserve, the damaged file had Pipe, and only the first
    // may appear.
    EXPECT_FALSE(fromBackup.upgradeLevelsDictionary->ContainsKey("Pipe"));
}

// No main file but a backup is not a first launch: the progress is taken from the backup and the
// main file written again, with a warning instead of an error. The backup itself keeps its bytes.
TEST_F(SavedDatasLoad, MissingMainFileIsRestoredFromTheBackup) {
    SavedDatas backup;
    backup.sessionCount = 6;
    backup.currencyDictionary->Add("Soft", 77777);
    ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
    const std::string backupBytes = FileBytes(BackupFile());

    SavedDatas record = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(record.sessionCount, 6u);
    EXPECT_EQ(*record.currencyDictionary->Find("Soft"), 77777u);
    EXPECT_EQ(FileBytes(MainFile()), SaveFileOf(record));
    EXPECT_EQ(FileBytes(BackupFile()), backupBytes);
    EXPECT_TRUE(m_log.Contains(MainFile().string() + " is missing; restoring", LogLevel::Warning));
}

// A main file that lost fields the backup holds (a damaged key reads as an absent field) would
// wipe them: the backup is loaded instead, and kept.
TEST_F(SavedDatasLoad, MainFileThatLostFieldsTheBackupHoldsLoadsTheBackup) {
    // Saved as a full record plus one choice, so each damaged variant below lacks something that
    // this file has, and the choice provides a field nested inside a list.
    SavedDatas backup;
    backup.sessionCount = 4;
    backup.currencyDictionary->Add("Soft", 77777);
    backup.currentChoices.push_back({"Well", 3.0f, ChoiceState::FirstOption});
    ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
    const std::string backupBytes = FileBytes(BackupFile());
    std::string whole = WriteSavedDatasJson(backup);
    std::string flipped = whole;
    // y is 0x79 and x is 0x78, so this is a change of a single bit. The replacement has the same
    // 20 characters with quotes, and the JSON stays valid: the reader sees an unknown key and an
    // absent dictionary, not an error.
    flipped.replace(flipped.find("\"currencyDictionary\""), 20, "\"currencyDictionarx\"");
    std::string choiceLost = whole;
    const std::string choiceName = "\"choiceName\":\"Well\",";
    choiceLost.erase(choiceLost.find(choiceName), choiceName.size());

    // The last member is text the warning must contain. Lost fields are listed by path, with []
    // standing for any list entry; the empty object loses them all, and the expected fragment has
    // the first two in alphabetical order.
    const struct {
        const char* name;
        std::string text;
        const char* lost;
    } cases[] = {
        {"one flipped bit in a key", flipped, "currencyDictionary"},
        {"an empty object", "{}", "allowRandomPopupSpawn, appVersion"},
        {"a nested record that lost a field", choiceLost, "currentChoices[].choiceName"},
    };
    for (const auto& c : cases) {
        WriteBytes(MainFile(), SaveFileOfText(c.text));
        // Cleared for each case, so that the count of one warning refers to this load alone.
        m_log.Clear();
        const SavedDatas record = SavedDatas::LoadDatas(Context());
        EXPECT_EQ(*record.currencyDictionary->Find("Soft"), 77777u) << c.name;
        EXPECT_EQ(record.sessionCount, 4u) << c.name;
        // The backup must stay untouched, as it is now the only complete copy, and the next case
        // needs it too.
        EXPECT_EQ(FileBytes(BackupFile()), backupBytes) << c.name;
        EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u) << c.name;
        EXPECT_TRUE(m_log.Contains(c.lost, LogLevel::Warning)) << c.name;
        EXPECT_TRUE(m_log.Contains("loading the backup", LogLevel::Warning)) << c.name;
    }
}

// Lacking fields is no reason to reject a main file when the backup holds nothing more. Both files
// have only sessionCount here, so the main file wins with 3 and then replaces the backup that held
// 2.
TEST_F(SavedDatasLoad, OlderMainFileReplacesABackupThatLacksTheSameFields) {
    WriteBytes(BackupFile(), SaveFileOfText(R"({"sessionCount":2})"));
    WriteBytes(MainFile(), SaveFileOfText(R"({"sessionCount":3})"));
    const SavedDatas older = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(older.sessionCount, 3u) << "a file of an older game still loads, with defaults";
    EXPECT_EQ(DecodeSavedDatas(FileBytes(BackupFile())).value().sessionCount, 3u);

    WriteBytes(MainFile(), SaveFileOfText(R"({"sessionCount":5})"));
    // With the backup gone there is nothing to compare with, so the same kind of short file loads
    // without a warning.
    fs::remove(BackupFile());
    EXPECT_EQ(SavedDatas::LoadDatas(Context()).sessionCount, 5u) << "no backup to prefer";
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
}

// Whatever stands where the main file should be, the backup is tried and the game goes on.
TEST_F(SavedDatasLoad, MainSaveThatIsNotAFileFallsBackToTheBackup) {
    SavedDatas backup;
    backup.sessionCount = 9;
    for (const Testing::NotAFile kind : Testing::AllNotAFiles) {
        // The backup is saved again for each kind, so each pass starts from the same good copy
        // whatever the previous load did with the files.
        ASSERT_TRUE(SavedDatas::SaveBackupData(backup, m_folder.Path()));
        Testing::PutNotAFile(MainFile(), kind);
        m_log.Clear();
        const SavedDatas record = SavedDatas::LoadDatas(Context());
        EXPECT_EQ(record.sessionCount, 9u) << Testing::Describe(kind);
        // The error must name both the path and the reason, so that a player's log shows which of
        // the two files was at fault.
        EXPECT_TRUE(m_log.Contains(MainFile().string(), LogLevel::Error))
            << Testing::Describe(kind);
        EXPECT_TRUE(m_log.Contains("not a regular file", LogLevel::Error))
            << Testing::Describe(kind);
    }
}

TEST_F(SavedDatasLoad, BackupThatIsNotAFileIsReportedAndTheGameStartsFresh) {
    for (const Testing::NotAFile kind : Testing::AllNotAFiles) {
        // The main file has to be unreadable too, otherwise the load would not get as far as
        // reading the backup.
        WriteBytes(MainFile(), "not a save");
        Testing::PutNotAFile(BackupFile(), kind);
        m_log.Clear();
        EXPECT_EQ(SavedDatas::LoadDatas(Context()).sessionCount, 0u);
        EXPECT_TRUE(m_log.Contains("Backup save unreadable: cannot read " + BackupFile().string(),
                                   LogLevel::Error))
            << Testing::Describe(kind);
        // Some kinds may be folders, so the whole tree is removed to leave the name free for the
        // next pass.
        fs::remove_all(BackupFile());
    }
}

// One bad entry costs only that entry, not the record. States 42 and -9 are dropped and 3 is kept;
// buff type 1 is kept and 2 is dropped, which makes three warnings.
TEST_F(SavedDatasLoad, ChoicesAndBuffsOfUnknownStateOrTypeAreDroppedWithAWarning) {
    WriteBytes(MainFile(),
               SaveFileOfText(R"({"currentChoices":[{"choiceName":"A","currentChoiceState":42},)"
                              R"({"choiceName":"B","currentChoiceState":3},)"
                              R"({"choiceName":"C","currentChoiceState":-9}],)"
                              R"("currentBuffs":[{"buffType":1},{"buffType":2}]})"));
    const SavedDatas record = SavedDatas::LoadDatas(Context());
    ASSERT_EQ(record.currentChoices.size(), 1u);
    EXPECT_EQ(record.currentChoices[0].choiceName, "B");
    ASSERT_EQ(record.currentBuffs->size(), 1u);
    EXPECT_EQ((*record.currentBuffs)[0].buffType, BuffType::Task);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(m_log.Contains("currentChoices[0].currentChoiceState is 42", LogLevel::Warning));
    // The index is the entry's place in the file: C is reported as 2 although A, before it, was
    // dropped.
    EXPECT_TRUE(m_log.Contains("currentChoices[2].currentChoiceState is -9", LogLevel::Warning));
    EXPECT_TRUE(m_log.Contains("currentBuffs[1].buffType is 2", LogLevel::Warning));
}

// Completion fills gaps without disturbing what is there: the stored world stays at index 0 and
// two empty ones follow it, and fields that were null exist again afterwards.
TEST_F(SavedDatasLoad, CompletesARecordFromAnOlderFile) {
    WriteBytes(MainFile(),
               SaveFileOfText(R"({"plantsDatasByPosByWorld":[{"keys":[{"x":1,"y":0,"z":2}],)"
                              R"("values":[{"plantTypeIndex":4,"growthProgression":0.5}]}],)"
                              R"("unlockableContentDataList":[{"currentUnlockableContentID":3,)"
                              R"("unlockedContentList":[0,3,5]}],"currencyDictionary":null,)"
                              R"("currentBuffs":null,"currentQuestGiverCooldowns":null})"));
    // The first name is not registered. It must be passed over without keeping the second from
    // running, which the check on currentBuffs confirms.
    const SavedDatas record =
        SavedDatas::LoadDatas(Context({"NoSuchOperation", "UpdateSaveDatasVok"}));
    ASSERT_EQ(record.plantsDatasByPosByWorld->size(), 3u);
    const PlantsDatas* plant = (*record.plantsDatasByPosByWorld)[0].Find({1, 0, 2});
    ASSERT_NE(plant, nullptr) << "existing worlds keep their index";
    EXPECT_EQ(plant->plantTypeIndex, 4);
    EXPECT_EQ((*record.plantsDatasByPosByWorld)[1].Count(), 0u);

    const auto& contents = *record.unlockableContentDataList;
    ASSERT_EQ(contents.size(), 2u);
    // The file listed 0, 3 and 5, but without claim counts the entry is treated as coming from
    // before they existed, so the list returns to 0.
    EXPECT_EQ(contents[0].unlockedContentList, (std::vector<std::int32_t>{0}))
        << "an entry without claim counts owns only the default content";
    EXPECT_TRUE(contents[0].rvCountDictionary.has_value());
    EXPECT_EQ(contents[0].currentUnlockableContentID, 3) << "only the list is reset";
    EXPECT_TRUE(record.currencyDictionary.has_value());
    EXPECT_TRUE(record.currentBuffs.has_value()) << "created by the update named in the list";
    EXPECT_TRUE(record.currentQuestGiverCooldowns.has_value());
}

// The counterpart of the test above: claim counts are present, so the unlocked list 0 and 2 is
// kept, as is the count stored under 7.
TEST_F(SavedDatasLoad, EntriesWithClaimCountsAndTheNamedUpdatesAreLeftAlone) {
    WriteBytes(MainFile(),
               SaveFileOfText(R"({"unlockableContentDataList":[{"unlockedContentList":[0,2],)"
                              R"("rvCountDictionary":{"keys":[7],"values":[1]}}],)"
                              R"("currentBuffs":null})"));
    // The braces pass an empty list of names, not the default argument. Only the fixed completion
    // runs, and it does not create currentBuffs.
    const SavedDatas record = SavedDatas::LoadDatas(Context({}));
    const UnlockableContentData& entry = (*record.unlockableContentDataList)[0];
    EXPECT_EQ(entry.unlockedContentList, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(*entry.rvCountDictionary->Find(7), 1);
    EXPECT_FALSE(record.currentBuffs.has_value()) << "no update named, none called";
}

// A failed backup is an error in the log but not a failed load: the record comes from the good
// main file, which must still hold it afterwards.
TEST_F(SavedDatasLoad, BackupThatCannotBeWrittenKeepsTheGoodMainRecord) {
    SavedDatas saved;
    saved.sessionCount = 11;
    ASSERT_TRUE(SavedDatas::SaveData(saved, m_folder.Path()));
    fs::create_directory(BackupFile()); // a folder where the backup goes: rename onto it fails
    // A file inside keeps the folder from being empty, so it cannot be cleared away by a plain
    // remove.
    WriteBytes(BackupFile() / "keep", "x");

    const SavedDatas record = SavedDatas::LoadDatas(Context());
    EXPECT_EQ(record.sessionCount, 11u);
    EXPECT_TRUE(m_log.Contains("Cannot save " + BackupFile().string(), LogLevel::Error));
    SavedDatas expected = record;
    EXPECT_EQ(FileBytes(MainFile()), SaveFileOf(expected));
}

// The save path would lie beneath an ordinary file, which no file system call can create. The
// caller learns of it from the result, the log gets a message, and the file in the way keeps its
// content.
TEST(SavedDatasSave, WriteIntoAFileInsteadOfAFolderIsReportedAsFailure) {
    Testing::TempFolder folder;
    WriteBytes(folder.Path() / "file", "x");
    Engine::LogCapture log;
    SavedDatas record;
    const Engine::FileWriteResult result = SavedDatas::SaveData(record, folder.Path() / "file");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(log.Contains("Cannot save", LogLevel::Error));
    EXPECT_EQ(FileBytes(folder.Path() / "file"), "x");
}

// A save must replace the file in one step or not at all. Writing directly over it would leave a
// truncated save once the disk fills up; this test forces such a failure in the middle of the
// write.
TEST(SavedDatasSave, FailedWriteLeavesTheOldFileWhole) {
    Testing::TempFolder folder;
    SavedDatas old;
    ASSERT_TRUE(SavedDatas::SaveData(old, folder.Path()));
    const std::string oldBytes = FileBytes(SavedDatas::path(folder.Path()));

    SavedDatas bigger;
    bigger.SetCompletionSizes({1, 0});
    bigger.UpdateSaveDatas();
    // Two hundred plants at distinct x positions make the new file far larger than the old one, so
    // the limit is sure to be hit.
    for (int i = 0; i < 200; ++i) {
        (*bigger.plantsDatasByPosByWorld)[0].Add({float(i), 0, 0}, {i, 1.0f});
    }
    // Files may not grow past the old file's size, so the new write fails midway, even as root.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the size limit raises SIGXFSZ, whose default action ends the process. When it is
    // ignored, the write call returns an error instead, which is the path under test.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limited.rlim_cur = oldBytes.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Engine::LogCapture log;
    const Engine::FileWriteResult result = SavedDatas::SaveData(bigger, folder.Path());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler apply to the whole process, so both are restored before the checks; a
    // failing check then cannot leave later tests unable to write.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log.Contains("Cannot save", LogLevel::Error));
    EXPECT_EQ(FileBytes(SavedDatas::path(folder.Path())), oldBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
}

// Without write permission on the folder no entry can be created or replaced in it, so the save
// has to fail and leave the existing file alone.
TEST(SavedDatasSave, ReadOnlyFolderIsReportedAsFailure) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    Testing::TempFolder folder;
    SavedDatas record;
    ASSERT_TRUE(SavedDatas::SaveData(record, folder.Path()));
    const std::string oldBytes = FileBytes(SavedDatas::path(folder.Path()));
    // Read and execute still allow listing the folder and opening the file in it, so only the
    // creation of new entries is blocked.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    record.sessionCount = 9;
    Engine::LogCapture log;
    EXPECT_FALSE(SavedDatas::SaveData(record, folder.Path()).ok);
    // The check before this is not fatal, so this line is reached even when it fails. Deleting the
    // folder's contents later needs the write permission back.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(FileBytes(SavedDatas::path(folder.Path())), oldBytes);
}

} // namespace
} // namespace Tovel

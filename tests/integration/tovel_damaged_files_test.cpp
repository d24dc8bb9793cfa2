#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/support/not_a_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

// Every file the game reads, replaced by a folder, a FIFO or a link to /dev/zero or to a folder:
// the game names the file and carries on with a fallback, or, for content it cannot start
// without (the list of levels), refuses to start; it never crashes or waits for ever.
TEST(TovelDamagedFiles, SomethingThatIsNotAFileInPlaceOfAnyReadFileIsAMessageAndAFallback) {
    Testing::TempFolder folder;
    const fs::path content = folder / "content";
    fs::copy(TOVEL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const fs::path data = folder / "data";
    const fs::path files[] = {
        SavedDatas::path(data),           SavedDatas::backupPath(data),
        data / "preferences.json",        content / "config/game_config.json",
        content / "assets/registry.json", content / "assets/levels.json",
        content / "levels/world_1.json",
    };
    for (const fs::path& file : files) {
        for (const Testing::NotAFile kind : Testing::AllNotAFiles) {
            fs::remove_all(data);
            fs::remove_all(content);
            fs::copy(TOVEL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
            Testing::PutNotAFile(file, kind);
            const Testing::ProgramRun run =
                Testing::RunProgram(TOVEL_EXE,
                                    {"--headless", "--seconds", "2", "--data-dir", data.string(),
                                     "--content", content.string()},
                                    folder.Path());
            const std::string what = file.filename().string() + " as " +
                                     std::string(Testing::Describe(kind)) + ": " + run.err;
            const bool required = file == content / "assets/levels.json";
            EXPECT_EQ(run.exitCode, required ? 2 : 0) << what;
            EXPECT_NE(run.err.find("cannot read " + file.string()), std::string::npos) << what;
        }
    }
}

// A world whose content is bad keeps its place: a player saved in the next world stays there.
TEST(TovelDamagedFiles, ABadWorldLeavesTheSavedWorldIndexOfTheNextOne) {
    Testing::TempFolder folder;
    const fs::path content = folder / "content";
    fs::copy(TOVEL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const fs::path levels = content / "assets/levels.json";
    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(levels, text));
    text.replace(text.find("\"World1_PipeSize\""), 17, "\"NoSuchUpgrade\"");
    ASSERT_TRUE(Engine::WriteFileAtomically(levels, text));
    const fs::path data = folder / "data";
    fs::create_directories(data);
    ASSERT_TRUE(Engine::WriteFileAtomically(
        SavedDatas::path(data),
        EncodeSaveFileText(R"({"sessionCount":3,"appVersion":"0.1.0","currentWorldIndex":1})")
            .value()));

    const Testing::ProgramRun run =
        Testing::RunProgram(TOVEL_EXE,
                            {"--headless", "--seconds", "2", "--data-dir", data.string(),
                             "--content", content.string()},
                            folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("unknown upgrade \"NoSuchUpgrade\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GameManager - world 1 loaded"), std::string::npos) << run.err;
    std::string bytes;
    ASSERT_TRUE(Engine::ReadWholeFile(SavedDatas::path(data), bytes));
    EXPECT_EQ(DecodeSavedDatas(bytes).value().currentWorldIndex, 1);
}

} // namespace
} // namespace Tovel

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
// the game names the file, carries on with a fallback and quits normally, never crashing or
// waiting for ever.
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
            EXPECT_EQ(run.exitCode, 0) << what;
            EXPECT_NE(run.err.find("cannot read " + file.string()), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace Tovel

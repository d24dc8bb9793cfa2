/*
 * Boots the built game without a window for five seconds and checks which world it loads, once
 * from an empty data folder and once from a prepared save. Each test looks in two places: the log
 * on stderr and the summary file written by the run. The summary can be read only after
 * RunFiveSeconds has returned.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/saved_datas.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tovel {
namespace {

class TovelWorldBoot : public ::testing::Test {
protected:
    Testing::ProgramRun RunFiveSeconds() {
        return Testing::RunProgram(TOVEL_EXE,
                                   {"--headless", "--data-dir", Data().string(), "--seconds", "5",
                                    "--summary", SummaryFile()},
                                   m_folder.Path());
    }
    std::filesystem::path Data() const { return m_folder.Path() / "data"; }
    std::string SummaryFile() const { return (m_folder.Path() / "summary.json").string(); }
    nlohmann::json Summary() const {
        std::string text;
        EXPECT_TRUE(Engine::ReadWholeFile(SummaryFile(), text));
        return nlohmann::json::parse(text, nullptr, false);
    }

    Testing::TempFolder m_folder;
};

TEST_F(TovelWorldBoot, FreshRunReachesTheFirstWorldWithoutErrors) {
    const Testing::ProgramRun run = RunFiveSeconds();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("GameManager - world 0 loaded"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    // A missing key would read as null here, which does not equal 0, so a summary without the
    // index fails too.
    EXPECT_EQ(Summary()["currentWorldIndex"], 0);
}

TEST_F(TovelWorldBoot, SavedWorldIsTheOneLoaded) {
    SavedDatas record;
    // World 2 differs from the one a fresh run loads, so a save that was ignored would show up as
    // world 0.
    record.currentWorldIndex = 2;
    // The game has not run in this folder yet, so the folder is made before the record is stored
    // in it.
    std::filesystem::create_directories(Data());
    ASSERT_TRUE(SavedDatas::SaveData(record, Data()));
    const Testing::ProgramRun run = RunFiveSeconds();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("GameManager - world 2 loaded"), std::string::npos) << run.err;
    EXPECT_EQ(Summary()["currentWorldIndex"], 2);
}

} // namespace
} // namespace Tovel

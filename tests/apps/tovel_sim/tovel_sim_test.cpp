/*
 * Runs the simulator as a separate program and judges it by its exit code, its output and the
 * files it leaves. One test compares the default content with an edited copy; the other feeds it
 * bad options and a content folder that does not exist. Everything is written inside a temporary
 * folder.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using Testing::RunProgram;

TEST(TovelSimTest, ComparingTwoContentFoldersRunsBothOnTheSameSeedsAndChartsTheDifference) {
    const Testing::TempFolder folder;
    const fs::path cheaper = folder / "cheaper";
    fs::copy(DefaultContentDirectory(), cheaper, fs::copy_options::recursive);
    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(cheaper / "assets/levels.json", text));
    nlohmann::json levels = nlohmann::json::parse(text);
    // One changed value is enough to make the copy a second, different set of content.
    levels["gameLevels"][0]["bloomCurrencyGain"] = 100;
    // The path is relative to the temporary folder, so this overwrites the copied file and leaves
    // the default content alone.
    folder.Write("cheaper/assets/levels.json", levels.dump(2));

    // Two seeds on two folders make four runs, shared between two jobs; 0.05 hours is three
    // simulated minutes each.
    const Testing::ProgramRun run =
        RunProgram(TOVEL_SIM_EXE,
                   {"--compare", DefaultContentDirectory().string(), cheaper.string(), "--seeds",
                    "2", "--hours", "0.05", "--jobs", "2", "--out", (folder / "out").string()},
                   folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* csv :
         {"out/A/seed-1.csv", "out/A/seed-2.csv", "out/B/seed-1.csv", "out/B/seed-2.csv"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / csv)) << csv;
    }
    // A run's data folder must not remain beside its CSV files.
    EXPECT_FALSE(fs::exists(folder / "out/A/data"));
    std::string report;
    ASSERT_TRUE(Engine::ReadWholeFile(folder / "out/report.html", report));
    // The labels join the side's letter with the last part of its folder's path, here "cheaper"
    // and "content".
    EXPECT_NE(report.find("Difference of the median Soft held (B cheaper - A content)"),
              std::string::npos);
    // Not a terminal: plain progress lines.
    EXPECT_NE(run.out.find("progress 100% "), std::string::npos) << run.out;
    // The output is captured, so a carriage return that redraws a line would only clutter it.
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(TovelSimTest, ABadCommandLineOrContentIsRefusedWithExitTwo) {
    const Testing::TempFolder folder;
    const std::string out = (folder / "out").string();
    // Each case breaks one rule: a seed count of zero, negative hours, no output folder, an
    // unknown option, and a comparison followed by one folder where two are due.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--seeds", "0", "--hours", "1", "--out", out}, "--seeds needs"},
        {{"--seeds", "2", "--hours", "-1", "--out", out}, "--hours needs"},
        {{"--seeds", "2", "--hours", "1"}, "are needed"},
        {{"--seeds", "2", "--hours", "1", "--out", out, "--speed", "3"}, "unknown option"},
        {{"--compare", "a", "--seeds", "2"}, "--compare needs two content folders"},
    };
    for (const auto& c : cases) {
        const Testing::ProgramRun run = RunProgram(TOVEL_SIM_EXE, c.args, folder.Path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // These options are well formed and only the folder is absent, yet the exit code is the same
    // 2, so the error text tells the cases apart.
    const Testing::ProgramRun empty = RunProgram(TOVEL_SIM_EXE,
                                                 {"--seeds", "1", "--hours", "0.01", "--out", out,
                                                  "--content", (folder / "nothing").string()},
                                                 folder.Path());
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("content folder not found"), std::string::npos) << empty.err;
}

} // namespace
} // namespace Tovel

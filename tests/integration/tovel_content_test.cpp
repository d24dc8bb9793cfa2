/*
 * Runs the content checker as a separate process and pins down what a calling script relies on:
 * exit code 0 with a single summary line, 1 with the problems on standard output, and 2 with the
 * usage on standard error.
 */
#include "game/data/game_assets_loader.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using Testing::RunProgram;

TEST(TovelContentTest, ACleanFolderGivesOneSummaryLineAndExitZero) {
    const Testing::TempFolder scratch;
    const Testing::ProgramRun run = RunProgram(
        TOVEL_CONTENT_EXE, {"check", DefaultContentDirectory().string()}, scratch.Path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // One newline in the whole output means that no problem line was printed beside the summary.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_NE(run.out.find("no problems (3 levels"), std::string::npos) << run.out;
}

TEST(TovelContentTest, EachProblemIsPrintedAndTheExitCodeIsOne) {
    const Testing::TempFolder scratch;
    const Testing::TempFolder content;
    // The test damages a copy, so the content folder that other tests load stays as it is.
    fs::copy(DefaultContentDirectory(), content.Path(), fs::copy_options::recursive);
    // This replaces the whole list of trades, so one edit causes two kinds of problem: a bad value
    // inside the file and dangling references to it from elsewhere.
    content.Write("assets/trades.json",
                  R"({"trades": [{"name": "CornToGold", "baseCurrencyType": "Corn",
                                  "currencyGivenType": "Gold"}]})");
    const Testing::ProgramRun run =
        RunProgram(TOVEL_CONTENT_EXE, {"check", content.Path().string()}, scratch.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find((content / "assets/trades.json").string() +
                           ": trades[0].currencyGivenType: unknown currency \"Gold\""),
              std::string::npos)
        << run.out;
    // The posts of the worlds name trades that are gone now.
    EXPECT_NE(run.out.find("tradingPosts[0].trades[0]: unknown trade"), std::string::npos)
        << run.out;
}

TEST(TovelContentTest, ABadCommandLineIsRefusedWithTheUsage) {
    const Testing::TempFolder scratch;
    // In order: no command at all, a check without its folder, an unknown command, and one
    // argument too many.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"check"}, {"lint", "content"}, {"check", "a", "b"}}) {
        const Testing::ProgramRun run = RunProgram(TOVEL_CONTENT_EXE, args, scratch.Path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("Usage: tovel-content check DIR"), std::string::npos);
    }
}

} // namespace
} // namespace Tovel

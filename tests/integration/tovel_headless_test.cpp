/*
 * Runs the game headless as a separate process and checks what its caller can observe: exit codes,
 * messages on standard error, and the files left in the data folder. The cases expect 0 for a
 * finished run, 1 when the summary cannot be written, and 2 when the options, the data folder or
 * the content are refused. Tests that look at saved state run the program more than once on the
 * same folder and compare the file bytes between runs.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test gets its own folder, while all runs
// inside one test see the same data folder and summary path.
class TovelProgram : public ::testing::Test {
protected:
    Testing::ProgramRun Run(std::vector<std::string> args) {
        return Testing::RunProgram(TOVEL_EXE, args, m_folder.Path());
    }
    // The fixture does not create this folder. The first run that is given it has to, which makes
    // that run a true first start.
    std::string Data() const { return (m_folder.Path() / "data").string(); }
    std::string SummaryFile() const { return (m_folder.Path() / "summary.json").string(); }
    // A script whose second line is malformed.
    std::string BadScript() const {
        // The good first line matters: the expected message names bad.txt:2, so the program has to
        // report the line that failed and not just the file.
        const fs::path path = m_folder.Path() / "bad.txt";
        EXPECT_TRUE(Engine::WriteFileAtomically(path, "0.5 joystick 0 1\n1.0 jump\n"));
        return path.string();
    }
    // A plain file, where a folder is expected.
    std::string AFile() const {
        const fs::path path = m_folder.Path() / "plain.txt";
        EXPECT_TRUE(Engine::WriteFileAtomically(path, "not a folder\n"));
        return path.string();
    }
    // Each run given this path overwrites the file, so read the summary of one run before starting
    // the next. Broken JSON gives a discarded value rather than an exception.
    nlohmann::json Summary() const {
        std::string text;
        EXPECT_TRUE(Engine::ReadWholeFile(SummaryFile(), text));
        return nlohmann::json::parse(text, nullptr, false);
    }
    // Raw bytes let a test show that a file is unchanged, or that one file is a copy of another,
    // without decoding either.
    std::string FileBytes(const char* name) const {
        std::string bytes;
        Engine::ReadWholeFile(fs::path(Data()) / name, bytes);
        return bytes;
    }

    Testing::TempFolder m_folder;
};

TEST_F(TovelProgram, HelpListsTheOptionsAndBadCommandLinesExitWithTwo) {
    const Testing::ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);

    // Each case pairs a command line with a piece of the message it must cause. Matching a piece
    // leaves the wording around it free to change.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--headless", "--frobnicate"}, "unknown option"},
        {{"--headless", "--seconds", "soon"}, "--seconds needs a number"},
        {{"--headless", "--seconds", "1", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--headless"}, "--headless needs --seconds"},
        {{"--headless", "--seconds", "1", "--content", "/nonexistent/content"},
         "content folder not found"},
        {{"--headless", "--seconds", "1", "--scene", "NoSuchScene"},
         "unknown scene \"NoSuchScene\" (the scenes are: InitScene MainScene showcase ui-gallery)"},
        {{"--headless", "--seconds", "1", "--script", BadScript()}, "bad.txt:2: "},
        {{"--headless", "--seconds", "1", "--seed", "1", "--seed", "2"},
         "--seed is given more than once"},
        {{"--headless", "--seconds", "1", "--screenshot", SummaryFile()},
         "--screenshot needs a window run"},
        {{"--headless", "--seconds", "1", "--stats"}, "--stats needs a window run"},
        // A file in the way, a folder under a file, a folder nobody may write into.
        {{"--headless", "--seconds", "1", "--data-dir", AFile()}, "cannot keep the saved game in"},
        {{"--headless", "--seconds", "1", "--data-dir", AFile() + "/data"},
         "cannot keep the saved game in"},
        {{"--headless", "--seconds", "1", "--data-dir", "/proc/self"},
         "cannot keep the saved game in /proc/self"},
    };
    for (const auto& c : bad) {
        const Testing::ProgramRun run = Run(c.args);
        // Exit code 2 alone would not show that the right check refused the run, so the message is
        // searched for as well.
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The parent folder "missing" is never created, so the summary has nowhere to go. The run must
// report that with 1, not 2, because the options were valid and the game was played.
TEST_F(TovelProgram, ASummaryThatCannotBeWrittenFailsTheRun) {
    const Testing::ProgramRun run =
        Run({"--headless", "--data-dir", Data(), "--seconds", "0.5", "--summary",
             (m_folder.Path() / "missing" / "summary.json").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Cannot write the summary"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(fs::path(Data()) / "product.sav")) << "the game itself still saved";
}

TEST_F(TovelProgram, MissingContentIsRefusedAndTheSaveIsLeftAsItWas) {
    // A good run comes first, so that there is a save and a preferences file which the refused run
    // could damage.
    ASSERT_EQ(Run({"--headless", "--data-dir", Data(), "--seconds", "0.5"}).exitCode, 0);
    const std::string save = FileBytes("product.sav");
    const std::string preferences = FileBytes("preferences.json");
    // The folder exists but is empty. That gets past the "content folder not found" refusal and
    // reaches the later one about the missing currency.
    const Testing::TempFolder empty;
    const Testing::ProgramRun run =
        Run({"--headless", "--data-dir", Data(), "--seconds", "1", "--content",
             empty.Path().string(), "--summary", SummaryFile()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("tovel: the content folder " + empty.Path().string() +
                           " has no valid currency \"Soft\""),
              std::string::npos)
        << run.err;
    EXPECT_EQ(FileBytes("product.sav"), save) << "the session count did not go up";
    EXPECT_EQ(FileBytes("preferences.json"), preferences);
    // A second successful run on a folder writes product.bak, so its absence shows that the
    // refused run stopped before saving.
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "product.bak"));
    EXPECT_FALSE(fs::exists(SummaryFile()));
}

// The run gets no --data-dir, so the program derives its folder from XDG_DATA_HOME. Pointing that
// variable into the temporary folder also keeps the test away from the real save of whoever runs
// it.
TEST_F(TovelProgram, TheGalleryKeepsItsFilesApartFromThePlayersSave) {
    const fs::path dataHome = m_folder.Path() / "xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    // Afterwards the old pointer only tells whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const Testing::ProgramRun run = Run({"--headless", "--seconds", "1", "--scene", "ui-gallery"});
    // The environment is put back before the first ASSERT, which would leave the test at once and
    // let later tests in this process inherit the changed variable. Unset and empty are different
    // states, hence the two branches.
    if (old != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dataHome / "tovel" / "ui-gallery" / "product.sav"));
    EXPECT_FALSE(fs::exists(dataHome / "tovel" / "product.sav"));
}

TEST_F(TovelProgram, HeadlessRunsSaveAndASecondRunWritesTheBackup) {
    const Testing::ProgramRun first = Run({"--headless", "--data-dir", Data(), "--seconds", "2",
                                           "--seed", "7", "--summary", SummaryFile()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(fs::exists(fs::path(Data()) / "product.sav"));
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "product.bak"));
    const nlohmann::json summary = Summary();
    EXPECT_EQ(summary["sessionCount"], 1);
    // Two seconds at 60 frames per second give 120. The count is exact, so a headless run must
    // advance by fixed steps and not by the clock.
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["currentWorldIndex"], 0);
    EXPECT_TRUE(summary["currencies"].contains("Soft"));
    for (const char* key : {"median", "p99", "max"}) {
        EXPECT_TRUE(summary["frameCpuMs"].contains(key)) << key;
    }
    SaveResult<SavedDatas> saved = DecodeSavedDatas(FileBytes("product.sav"));
    ASSERT_TRUE(saved);
    EXPECT_NE(saved.value().lastApplicationQuitTime, 0u) << "quitting records the quit time";

    // This has to be read before the second run, which writes a new product.sav in its place.
    const std::string afterFirst = FileBytes("product.sav");
    const Testing::ProgramRun second =
        Run({"--headless", "--data-dir", Data(), "--seconds", "1", "--summary", SummaryFile()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(FileBytes("product.bak"), afterFirst)
        << "the backup holds the state the second run started from";
    // The summary is read from disk again, since the object parsed above still describes the first
    // run.
    EXPECT_EQ(Summary()["sessionCount"], 2);

    // Support's tool reads both files the game wrote.
    for (const char* file : {"product.sav", "product.bak"}) {
        const Testing::ProgramRun dump = Testing::RunProgram(
            TOVEL_SAVE_EXE, {"dump", (fs::path(Data()) / file).string()}, m_folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << file << ": " << dump.err;
        // contains() is false for a discarded value, so output that is not JSON fails here without
        // throwing.
        EXPECT_TRUE(nlohmann::json::parse(dump.out, nullptr, false).contains("sessionCount"))
            << file;
    }
}

} // namespace
} // namespace Tovel

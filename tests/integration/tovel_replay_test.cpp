/*
 * Runs the built game as a separate process to check that a recorded session can be played back.
 * RecordASession leaves a save and a replay under the fixture's temporary folder, and both tests
 * begin with it because they read those files. One test replays into a second folder and compares
 * save and backup bytes; the other tries replays and options that must be turned down, going by
 * exit code and the message on stderr.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

class TovelReplayTest : public ::testing::Test {
protected:
    Testing::ProgramRun Run(std::vector<std::string> args) const {
        return Testing::RunProgram(TOVEL_EXE, args, m_folder.Path());
    }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    std::string Bytes(const std::string& file) const {
        std::string bytes;
        // A failed read is reported with the file name, and the helper still returns, so the
        // comparison that follows runs too.
        EXPECT_TRUE(Engine::ReadWholeFile(file, bytes)) << file;
        return bytes;
    }
    // A session with a saved game from an earlier one: the bot plays, a script pauses.
    void RecordASession() const {
        const std::string script = (DefaultContentDirectory() / "scripts/walk_square.txt").string();
        // This first run leaves a save in the folder, so the recorded session starts from a game
        // in progress instead of an empty folder.
        ASSERT_EQ(Run({"--headless", "--seconds", "20", "--data-dir", Path("played")}).exitCode, 0);
        const Testing::ProgramRun recorded =
            Run({"--headless", "--seconds", "40", "--seed", "7", "--autoplay", "--script", script,
                 "--data-dir", Path("played"), "--record", Path("session.replay")});
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    }

    Testing::TempFolder m_folder;
};

TEST_F(TovelReplayTest, AReplayReproducesTheSessionToTheSameSaveBytes) {
    RecordASession();
    // The replay gets neither the seed nor the script: what it needs must come from the replay
    // file. The summary gives the frame count, where 40 s at 60 frames a second make 2400.
    const Testing::ProgramRun replayed =
        Run({"--headless", "--replay", Path("session.replay"), "--data-dir", Path("again"),
             "--summary", Path("summary.json")});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    // Compared whole, without printing the saves.
    EXPECT_TRUE(Bytes(Path("again/product.sav")) == Bytes(Path("played/product.sav")));
    EXPECT_TRUE(Bytes(Path("again/product.bak")) == Bytes(Path("played/product.bak")));
    // The whole session ran: 40 s of frames.
    EXPECT_NE(Bytes(Path("summary.json")).find("\"frames\": 2400"), std::string::npos);
}

TEST_F(TovelReplayTest, ADamagedOrForeignReplayOrAFolderInUseIsRefusedWithExitTwo) {
    RecordASession();
    std::string damaged = Bytes(Path("session.replay"));
    // Flipping the lowest bit of the middle byte keeps the length the same, so only a check of the
    // contents can notice it.
    damaged[damaged.size() / 2] ^= 1;
    ASSERT_TRUE(Engine::WriteFileAtomically(Path("damaged.replay"), damaged));
    const Testing::TempFolder otherContent;
    fs::copy(DefaultContentDirectory(), otherContent.Path(), fs::copy_options::recursive);
    // A space after the JSON leaves its values as they were but changes the file's bytes, which
    // must be enough to count as other content.
    otherContent.Write("assets/registry.json",
                       Bytes((DefaultContentDirectory() / "assets/registry.json").string()) + " ");
    // The folders a to d are separate, so no case meets what another left behind; only "played"
    // already holds a game.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {"damaged",
         {"--replay", Path("damaged.replay"), "--data-dir", Path("a")},
         "damaged or cut short"},
        {"missing", {"--replay", Path("none.replay"), "--data-dir", Path("b")}, "cannot be read"},
        {"other content",
         {"--replay", Path("session.replay"), "--data-dir", Path("c"), "--content",
          otherContent.Path().string()},
         "was recorded with other content"},
        {"a saved game in the folder",
         {"--replay", Path("session.replay"), "--data-dir", Path("played")},
         "needs an empty data folder"},
        {"a seed of its own",
         {"--replay", Path("session.replay"), "--data-dir", Path("d"), "--seed", "3"},
         "cannot be used with --seed"},
        {"no data folder", {"--replay", Path("session.replay")}, "--replay needs --data-dir"},
    };
    // Read before the loop, so the last check can show that the refused replay into "played" left
    // the save alone.
    const std::string savedBefore = Bytes(Path("played/product.sav"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        const Testing::ProgramRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(Bytes(Path("played/product.sav")), savedBefore);
}

} // namespace
} // namespace Tovel

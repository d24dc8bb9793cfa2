#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/frontend/smoke_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

const fs::path WalkScript = fs::path(TOVEL_SOURCE_DIR) / "content/scripts/walk_square.txt";

// Two runs of the real game on a virtual screen walking the same script (up from 0.5 s, right
// from 2.5 s): one stopped once the loading screen has gone (2.5 s), one after the player has
// walked right for two more seconds (4.5 s).
class GameWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfb()) {
            return;
        }
        fs::create_directories(Dir());
        s_early = Run("early", 2.5);
        s_late = Run("late", 4.5);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir()); }
    void SetUp() override {
        if (!HasXvfb()) {
            GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): game window smoke "
                            "test skipped";
        }
    }

    static fs::path Dir() {
        return fs::temp_directory_path() / ("tovel_game_window_" + std::to_string(::getpid()));
    }
    static GameRun Run(const std::string& name, double seconds) {
        return RunGameInWindow(Dir(), name, seconds, "--script " + Quoted(WalkScript) + " --stats");
    }

    static inline GameRun s_early, s_late;
};

TEST_F(GameWindow, RunsTheGameAndShowsTheHeadsUpDisplay) {
    for (const GameRun* run : {&s_early, &s_late}) {
        ASSERT_EQ(run->exitCode, 0) << run->output;
        ASSERT_EQ(run->picture.width, 1280) << run->output;
        ASSERT_EQ(run->picture.height, 720);
        // The currency bar in the top-left corner (its coin is brighter than the sky); the
        // frame-rate read-out stays hidden until the player turns it on in the settings.
        EXPECT_GT(run->picture.CountBrighter(190.0f, 0, 0, 320, 200), 1500) << run->output;
        EXPECT_NE(run->output.find("frame ms: median"), std::string::npos) << run->output;
        EXPECT_NE(run->output.find("draw calls:"), std::string::npos);
        ASSERT_TRUE(run->summary.is_object()) << "summary missing";
        EXPECT_GT(run->summary.value("frames", 0), 0);
        EXPECT_EQ(run->summary.value("sessionCount", 0), 1) << "quit as a player would";
    }
    std::printf("%s", s_late.output.c_str());
    EXPECT_GT(s_late.summary.value("frames", 0), s_early.summary.value("frames", 0));
}

// The game's mix went out to the device (SDL's dummy driver, which plays into the void): the
// theme music, at the level the library and the Music track give it.
TEST_F(GameWindow, TheGameMixesItsSoundForTheDevice) {
    ASSERT_EQ(s_late.exitCode, 0) << s_late.output;
    unsigned long long frames = 0;
    int rate = 0;
    double left = 0.0;
    double right = 0.0;
    const std::size_t at = s_late.output.find("audio: ");
    ASSERT_NE(at, std::string::npos) << s_late.output;
    ASSERT_EQ(std::sscanf(s_late.output.c_str() + at,
                          "audio: %llu frames mixed at %d Hz, peak left %lf right %lf", &frames,
                          &rate, &left, &right),
              4)
        << s_late.output.substr(at);
    // Some of the 4.5 s went out (the dummy device takes blocks at its own pace).
    EXPECT_GT(frames, static_cast<unsigned long long>(rate)) << s_late.output.substr(at);
    EXPECT_GT(left, 0.05) << "the theme is heard";
    EXPECT_LT(left, 0.9) << "and leaves headroom";
    EXPECT_NEAR(left, right, 0.2) << "the music is centred";
}

// The draw calls of the last frame, as --stats prints them ("draw calls: 41 (max 52), ...").
int LastDrawCalls(const std::string& output) {
    const std::string label = "draw calls: ";
    const std::size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + label.size());
}

TEST_F(GameWindow, TheViewChangesWhereThePlayerWalks) {
    ASSERT_EQ(s_late.exitCode, 0) << s_late.output;
    EXPECT_EQ(s_late.output.find("first world frame: none"), std::string::npos) << s_late.output;
    EXPECT_GT(s_late.picture.Variance(), 100.0) << "the world picture is blank";
    // Plants, stones and pieces of a kind share one instanced draw.
    const int drawCalls = LastDrawCalls(s_late.output);
    EXPECT_GT(drawCalls, 0) << s_late.output;
    EXPECT_LT(drawCalls, 100) << s_late.output;
    // Below the heads-up display, the middle of the screen: the ground around the player.
    EXPECT_GT(MeanDifference(s_early.picture, s_late.picture, 640, 420, 400, 250), 3.0)
        << "the view did not change as the player walked";
}

// A termination signal to the window's game, once its world is shown, quits as closing the window
// does: the quit time is recorded, the game saved, and the exit code is 0.
TEST(GameWindowSignal, ATerminationSignalQuitsAsAPlayerWould) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): game window smoke test "
                        "skipped";
    }
    for (const char* signal : {"TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        const fs::path dir =
            fs::temp_directory_path() /
            ("tovel_game_signal_" + std::string(signal) + "_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path data = dir / "data", out = dir / "out.txt", script = dir / "run.sh";
        // The game starts, gets the signal once its world is loaded, and is stopped after a
        // minute if it ignores the signal.
        {
            std::ofstream run(script);
            run << Quoted(TOVEL_EXE) << " --data-dir " << Quoted(data) << " > " << Quoted(out)
                << " 2>&1 &\n"
                << "pid=$!\n"
                << "for i in $(seq 1200); do grep -q 'world 0 loaded' " << Quoted(out)
                << " && break; sleep 0.1; done\n"
                << "kill -" << signal << " $pid\n"
                << "for i in $(seq 600); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done\n"
                << "kill -KILL $pid 2> /dev/null\n"
                << "wait $pid\n";
        }
        const int rc = RunShell(UnderXvfb("sh " + Quoted(script)));
        EXPECT_EQ(rc, 0) << ReadText(out);
        std::string bytes;
        ASSERT_TRUE(Engine::ReadWholeFile(SavedDatas::path(data), bytes)) << ReadText(out);
        SaveResult<SavedDatas> saved = DecodeSavedDatas(bytes);
        ASSERT_TRUE(saved);
        EXPECT_NE(saved.value().lastApplicationQuitTime, 0u) << ReadText(out);
        EXPECT_EQ(saved.value().sessionCount, 1u);
        fs::remove_all(dir);
    }
}

// A window of a tall phone's shape: the picture has its size, the counters sit in its top-left
// corner and the world is drawn.
TEST(GameWindowShapes, APortraitWindowShowsTheWorldAndTheCounters) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): game window smoke test "
                        "skipped";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tovel_game_portrait_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png", out = dir / "out.txt";
    const int rc = RunShell(UnderXvfb(Quoted(TOVEL_EXE) + " --window 720x1560 --data-dir " +
                                          Quoted(dir / "data") + " --seconds 3 --screenshot " +
                                          Quoted(shot) + " > " + Quoted(out) + " 2>&1",
                                      "800x1600x24"));
    ASSERT_EQ(rc, 0) << ReadText(out);
    const Picture picture = Picture::Load(shot);
    ASSERT_EQ(picture.width, 720) << ReadText(out);
    ASSERT_EQ(picture.height, 1560);
    EXPECT_GT(picture.CountBrighter(190.0f, 0, 0, 320, 200), 1500) << "the counters";
    EXPECT_GT(picture.Variance(), 100.0) << "the world picture is blank";
    fs::remove_all(dir);
}

TEST(GameWindowWithoutDisplay, SaysSoExitsWithTwoAndLeavesTheSaveAlone) {
    const fs::path dir =
        fs::temp_directory_path() / ("tovel_game_nodisplay_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.txt";
    const int rc =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TOVEL_EXE) + " --data-dir " +
                 Quoted(dir / "data") + " --seconds 1 > " + Quoted(out) + " 2>&1");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(ReadText(out).find("no display: run with --headless"), std::string::npos)
        << ReadText(out);
    EXPECT_FALSE(fs::exists(dir / "data" / "product.sav"));
    fs::remove_all(dir);
}

} // namespace
} // namespace Tovel::Frontend

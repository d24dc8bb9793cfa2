/*
 * Checks what happens when a window opens without a display server, then runs the demo program as
 * a child process through the shell. A demo run is judged by what it leaves behind: its exit code,
 * its text log and two screenshots. The log also holds the gardener's start and end pixels, and
 * these choose which patches of the pictures are compared.
 */
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

class Demo : public testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tovel_view_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST(Window, OpeningWithoutADisplayIsAClearError) {
    // Both variables have to go, since a display server reachable through either could let the
    // window open.
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    const WindowOpenResult r = Window::Open({});
    EXPECT_EQ(r.window, nullptr);
    EXPECT_EQ(r.error, WindowError::NoDisplay);
    EXPECT_NE(r.message.find("no display"), std::string::npos);
}

TEST_F(Demo, WithoutADisplayItSaysSoAndExitsWithTwo) {
    const fs::path out = dir / "out.txt";
    const int rc = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TOVEL_VIEW_EXE) +
                            " --seconds 1 > " + Quoted(out) + " 2>&1");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(ReadText(out).find("no display: run with --headless"), std::string::npos);
    // Ordinary float parsing accepts "nan", and it compares false with any bound, so the demo has
    // to refuse it explicitly. Exit code 1 keeps that apart from the 2 of a missing display.
    EXPECT_EQ(RunShell(Quoted(TOVEL_VIEW_EXE) + " --seconds nan > /dev/null 2>&1"), 1);
}

// Runs the demo in a virtual screen on the software renderer, walking right, and checks the
// first and last pictures: both show something, and they differ where the gardener walked
// while the sky stays as it was.
TEST_F(Demo, DrawsTheGardenAndTheGardenerMoves) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): window smoke test skipped";
    }
    const fs::path first = dir / "first.png", last = dir / "last.png", out = dir / "out.txt";
    const std::string command =
        UnderXvfb(Quoted(TOVEL_VIEW_EXE) + " --seconds 3 --move-right --uncapped --stats" +
                  " --first-screenshot " + Quoted(first) + " --screenshot " + Quoted(last) + " > " +
                  Quoted(out) + " 2>&1");
    const int rc = RunShell(command);
    const std::string log = ReadText(out);
    ASSERT_EQ(rc, 0) << log;
    std::printf("%s", log.c_str());

    const Picture a = Picture::Load(first), b = Picture::Load(last);
    ASSERT_EQ(a.width, 1280) << log;
    ASSERT_EQ(a.height, 720);
    ASSERT_EQ(b.width, 1280);
    ASSERT_EQ(b.height, 720);
    // A picture of one flat colour has a variance of 0.
    EXPECT_GT(a.Variance(), 100.0) << "first picture is blank";
    EXPECT_GT(b.Variance(), 100.0) << "last picture is blank";

    float sx = 0, sy = 0, ex = 0, ey = 0;
    const std::size_t at = log.find("player pixels:");
    // Checked before the scan, which would otherwise start at an offset outside the log.
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(
        std::sscanf(log.c_str() + at, "player pixels: start %f %f end %f %f", &sx, &sy, &ex, &ey),
        4);
    // This much travel also keeps the patches compared below, one at each end of the walk, from
    // overlapping.
    EXPECT_GT(ex - sx, 100.0f) << "the gardener walked right";
    const auto px = [](float v) {
        return static_cast<int>(std::lround(v));
    };
    EXPECT_GT(MeanDifference(a, b, px(sx), px(sy), 25, 45), 10.0) << "start spot unchanged";
    EXPECT_GT(MeanDifference(a, b, px(ex), px(ey), 25, 45), 10.0) << "end spot unchanged";
    EXPECT_LT(MeanDifference(a, b, 390, 40, 80, 35), 1.0) << "the sky changed";
}

} // namespace
} // namespace Tovel::Frontend

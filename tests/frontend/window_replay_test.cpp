#include "tests/frontend/smoke_support.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

// A window session on the real clock, with its frames of uneven length, the bot's input and the
// window's own events, played again headless and in a window: the same saved bytes each time.
TEST(WindowReplay, AWindowSessionReplaysToTheSameSaveHeadlessAndInAWindow) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): window replay test skipped";
    }
    const Testing::TempFolder folder;
    const std::string exe = Quoted(TOVEL_EXE);
    const auto run = [&](const std::string& command) {
        return RunShell(command + " > " + Quoted(folder / "out.txt") + " 2>&1");
    };
    ASSERT_EQ(
        run(UnderXvfb(exe + " --seconds 5 --autoplay --data-dir " + Quoted(folder / "played") +
                      " --record " + Quoted(folder / "session.replay"))),
        0)
        << ReadText(folder / "out.txt");
    ASSERT_EQ(run(exe + " --headless --replay " + Quoted(folder / "session.replay") +
                  " --data-dir " + Quoted(folder / "headless")),
              0)
        << ReadText(folder / "out.txt");
    ASSERT_EQ(run(UnderXvfb(exe + " --replay " + Quoted(folder / "session.replay") +
                            " --data-dir " + Quoted(folder / "window"))),
              0)
        << ReadText(folder / "out.txt");
    const std::string played = ReadText(folder / "played/product.sav");
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(ReadText(folder / "headless/product.sav") == played);
    EXPECT_TRUE(ReadText(folder / "window/product.sav") == played);
}

} // namespace
} // namespace Tovel::Frontend

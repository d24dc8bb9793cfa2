/*
 * Runs the simulator as a child process for a short two-seed job, then hands the HTML report it
 * wrote to headless Chromium for a screenshot. The colours to look for come from the report's own
 * data-ink attributes, so the test keeps no list of colours. Each of them must then turn up in the
 * decoded picture. All files live in one temporary folder, and every stage needs the one before it
 * to have succeeded, hence the ASSERT checks between them.
 */
#include "engine/platform/atomic_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

// The paths are tried in order and the first executable one wins; nullopt makes the test skip
// rather than fail.
std::optional<std::string> Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return std::nullopt;
}

// The simulator's report, opened in a headless browser: every chart's own data colour shows up
// in the picture, so every chart drew.
TEST(SimReportInBrowserTest, EveryChartOfTheReportDraws) {
    const std::optional<std::string> chromium = Chromium();
    if (!chromium) {
        GTEST_SKIP() << "chromium is missing (scripts/install-deps.sh installs it): report "
                        "drawing test skipped";
    }
    const Testing::TempFolder folder;
    // Long enough for the bots to buy upgrades and finish the first world.
    const Testing::ProgramRun sim = Testing::RunProgram(
        TOVEL_SIM_EXE,
        {"--seeds", "2", "--hours", "0.2", "--jobs", "2", "--out", (folder / "out").string()},
        folder.Path());
    ASSERT_EQ(sim.exitCode, 0) << sim.out << sim.err;
    std::string html;
    ASSERT_TRUE(Engine::ReadWholeFile(folder / "out/report.html", html));
    // Self-contained: nothing is fetched from elsewhere.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);

    // The screenshot covers just the window, so the window is made 4000 pixels tall to take in
    // charts far down the page. The profile goes into the temporary folder, away from the user's
    // own.
    std::vector<std::string> args = {"--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--hide-scrollbars",
                                     "--user-data-dir=" + (folder / "profile").string(),
                                     "--window-size=800,4000",
                                     "--screenshot=" + (folder / "report.png").string(),
                                     "file://" + (folder / "out/report.html").string()};
    // The browser's sandbox refuses to run as root, and only then is it turned off.
    if (geteuid() == 0) {
        args.insert(args.begin(), "--no-sandbox");
    }
    const Testing::ProgramRun browser = Testing::RunProgram(*chromium, args, folder.Path());
    ASSERT_EQ(browser.exitCode, 0) << browser.err;

    int width = 0, height = 0, channels = 0;
    // The last argument forces three bytes per pixel whatever the PNG holds, so pixel i starts at
    // byte i * 3 below.
    unsigned char* pixels =
        stbi_load((folder / "report.png").string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    std::vector<std::string> inks;
    constexpr std::string_view inkAttribute = "data-ink=\"#";
    for (std::size_t at = html.find(inkAttribute); at != std::string::npos;
         at = html.find(inkAttribute, at + 1)) {
        inks.push_back(html.substr(at + inkAttribute.size(), 6));
    }
    // Money per currency, the worlds and the upgrades.
    EXPECT_GE(inks.size(), 3u);
    for (const std::string& hex : inks) {
        // For example, "1a2b3c" splits into red 26, green 43 and blue 60.
        const long rgb = std::strtol(hex.c_str(), nullptr, 16);
        std::size_t count = 0;
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* p = pixels + static_cast<std::ptrdiff_t>(i) * 3;
            // The match is exact, so pixels blended at a chart's antialiased edges do not count.
            count +=
                p[0] == ((rgb >> 16) & 255) && p[1] == ((rgb >> 8) & 255) && p[2] == (rgb & 255);
        }
        // EXPECT lets the loop go on, so one run reports every missing colour and still reaches
        // the free below.
        EXPECT_GE(count, 40u) << "the chart drawn in #" << hex << " shows " << count << " pixels";
    }
    stbi_image_free(pixels);
}

} // namespace
} // namespace Tovel

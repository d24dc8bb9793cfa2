#include "engine/platform/atomic_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

TEST(TovelAds, BadNetworkSettingsAreRefusedWithUsageError) {
    Testing::TempFolder folder;
    const Testing::ProgramRun run = Testing::RunProgram(
        TOVEL_EXE, {"--headless", "--seconds", "1", "--ads", "fill=1.5"}, folder.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--ads"), std::string::npos) << run.err;
}

// A patchy network: many loads come back empty and many shows fail. The game never hangs in
// an ad: every ad that starts ends before the next, the player keeps earning, and the analytics
// stay whole.
TEST(TovelAds, PatchyNetworkNeverLeavesTheGameStuckInAnAd) {
    Testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path summary = folder.Path() / "summary.json";
    const Testing::ProgramRun run =
        Testing::RunProgram(TOVEL_EXE,
                            {"--headless", "--autoplay", "--ads", "fill=0.3,fail=0.3", "--seconds",
                             "900", "--data-dir", data.string(), "--summary", summary.string()},
                            folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(summary, text));
    const nlohmann::json played = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(played.is_object());
    if (played.value("plantsTotal", 0) == 0) {
        GTEST_SKIP() << "the program loads no world yet";
    }
    EXPECT_GT(played["currencies"].value("Soft", 0), 0);

    std::ifstream lines(data / "analytics.jsonl");
    ASSERT_TRUE(lines);
    int open = 0;
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        const std::string name = event.value("event", "");
        const std::string result = event["properties"].value("result", "");
        if (name == "video_ads_available") {
            open += result == "success" ? 1 : 0;
        } else if ((name == "video_ads_started" && result == "failed") ||
                   name == "video_ads_watch") {
            --open;
        }
        ASSERT_GE(open, 0) << line;
        ASSERT_LE(open, 1) << "a second ad started before the first ended: " << line;
    }
    EXPECT_EQ(open, 0) << "an ad never ended";
}

} // namespace
} // namespace Tovel

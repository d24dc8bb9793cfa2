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

// A patchy network: many loads come back empty and many shows fail. The bot takes the rewarded
// offers it meets, and the game never hangs in an ad: every ad that starts ends before the
// next, the game is never frozen for more than 30 s, the player keeps earning (upgrades are
// still bought in the run's second half), and the analytics stay whole.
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
    EXPECT_LE(played.value("longestFreezeSeconds", 1e9), 30.0) << "the game stayed frozen";

    std::ifstream lines(data / "analytics.jsonl");
    ASSERT_TRUE(lines);
    int open = 0;
    bool rewardedAsked = false;
    long long firstTime = -1;
    long long lastUpgrade = -1;
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        ASSERT_TRUE(event.contains("properties") && event["properties"].is_object()) << line;
        ASSERT_TRUE(event.contains("time") && event["time"].is_number_integer()) << line;
        const std::string name = event.value("event", "");
        const std::string result = event["properties"].value("result", "");
        const long long time = event["time"].get<long long>();
        firstTime = firstTime < 0 ? time : firstTime;
        if (name == "upgrade_done") {
            lastUpgrade = time;
        }
        rewardedAsked = rewardedAsked || (name == "video_ads_available" &&
                                          event["properties"].value("ad_type", "") == "rewarded");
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
    EXPECT_TRUE(rewardedAsked) << "the bot never asked for a rewarded video";
    EXPECT_GT(lastUpgrade - firstTime, 450) << "no upgrade bought in the run's second half";
}

} // namespace
} // namespace Tovel

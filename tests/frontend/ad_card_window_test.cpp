#include "tests/frontend/smoke_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

const fs::path RewardedUpgradeScript =
    fs::path(TOVEL_SOURCE_DIR) / "content/scripts/rewarded_upgrade.txt";

struct AdRun {
    int exitCode = -1;
    std::string output;
    Picture picture;
    nlohmann::json summary;
    std::vector<nlohmann::json> analytics;

    int PipeLevel() const {
        return summary.is_object() ? summary["upgradeLevels"].value("World1_PipeSize", 0) : -1;
    }
    bool Logged(const std::string& event, const std::string& result) const {
        for (const nlohmann::json& line : analytics) {
            if (line.value("event", "") == event &&
                line["properties"]
                    .value("placement", "")
                    .starts_with("RV_UpgradePopup_GameUpgrade") &&
                line["properties"].value("result", "") == result) {
                return true;
            }
        }
        return false;
    }
};

// The scripted player asks for the pipe size's video at 6 s: one run stops while the card
// plays (8.5 s), one once it has ended (13 s).
class AdCardWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfb()) {
            return;
        }
        fs::create_directories(Dir());
        s_playing = Run("playing", 8.5);
        s_ended = Run("ended", 13.0);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir()); }
    void SetUp() override {
        if (!HasXvfb()) {
            GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): ad card test skipped";
        }
    }

    static fs::path Dir() {
        return fs::temp_directory_path() / ("tovel_ad_card_" + std::to_string(::getpid()));
    }
    static AdRun Run(const std::string& name, double seconds) {
        const fs::path data = Dir() / (name + "_data"), shot = Dir() / (name + ".png"),
                       summary = Dir() / (name + ".json"), out = Dir() / (name + ".txt");
        AdRun run;
        run.exitCode = RunShell(UnderXvfb(
            "env SDL_AUDIODRIVER=dummy " + Quoted(TOVEL_EXE) + " --landscape --ads fill=1 " +
            "--data-dir " + Quoted(data) + " --seconds " + std::to_string(seconds) + " --script " +
            Quoted(RewardedUpgradeScript) + " --screenshot " + Quoted(shot) + " --summary " +
            Quoted(summary) + " > " + Quoted(out) + " 2>&1"));
        run.output = ReadText(out);
        run.picture = Picture::Load(shot);
        run.summary = nlohmann::json::parse(ReadText(summary), nullptr, false);
        std::ifstream lines(data / "analytics.jsonl");
        for (std::string line; std::getline(lines, line);) {
            run.analytics.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return run;
    }

    static inline AdRun s_playing, s_ended;
};

TEST_F(AdCardWindow, TheCardPlaysOverTheGameAndTheRewardComesOnlyAtItsEnd) {
    ASSERT_EQ(s_playing.exitCode, 0) << s_playing.output;
    ASSERT_EQ(s_ended.exitCode, 0) << s_ended.output;
    ASSERT_EQ(s_playing.picture.width, 1280) << s_playing.output;

    EXPECT_TRUE(s_playing.Logged("video_ads_started", "start")) << "the video was never shown";
    EXPECT_FALSE(s_playing.Logged("video_ads_watch", "watched"));
    // The card covers the world: only its countdown digits are bright.
    EXPECT_LT(s_playing.picture.CountBrighter(150.0f, 0, 0, 1280, 720), 1280 * 720 / 20)
        << "the ad card is not on screen";
    EXPECT_GT(s_playing.picture.CountBrighter(150.0f, 560, 260, 720, 460), 200)
        << "no countdown on the card";

    EXPECT_TRUE(s_ended.Logged("video_ads_watch", "watched"));
    EXPECT_EQ(s_ended.PipeLevel(), s_playing.PipeLevel() + 1)
        << "the level comes with the reward, and only then";
    EXPECT_GT(s_ended.picture.CountBrighter(150.0f, 0, 0, 1280, 720), 1280 * 720 / 20)
        << "the world is back once the card has gone";
}

} // namespace
} // namespace Tovel::Frontend

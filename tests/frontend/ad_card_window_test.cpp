#include "tests/frontend/smoke_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

const fs::path Scripts = fs::path(TOVEL_SOURCE_DIR) / "content/scripts";
const std::string UpgradeVideo = "RV_UpgradePopup_GameUpgrade";

int PipeLevel(const GameRun& run) {
    return run.UpgradeLevel("World1_PipeSize");
}

// The card covers the world: little of the picture is bright.
bool CardCoversTheWorld(const Picture& picture) {
    return picture.CountBrighter(150.0f, 0, 0, 1280, 720) < 1280 * 720 / 20;
}

// Runs of one window session, kept for the suite and thrown away after it.
class AdWindowSession : public testing::Test {
protected:
    void SetUp() override {
        if (!HasXvfb()) {
            GTEST_SKIP() << "xvfb-run is missing (install xvfb and xauth): ad window test skipped";
        }
    }
    static fs::path Dir(const std::string& suite) {
        return fs::temp_directory_path() / ("tovel_" + suite + "_" + std::to_string(::getpid()));
    }
};

// The scripted player asks for the pipe size's video at 6 s: one run stops while the card
// plays (8.5 s), one once it has ended (13 s).
class AdCardWindow : public AdWindowSession {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfb()) {
            return;
        }
        fs::create_directories(Dir("ad_card"));
        s_playing = Run("playing", 8.5);
        s_ended = Run("ended", 13.0);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir("ad_card")); }
    static GameRun Run(const std::string& name, double seconds) {
        return RunGameInWindow(Dir("ad_card"), name, seconds,
                               "--ads fill=1 --script " + Quoted(Scripts / "rewarded_upgrade.txt"));
    }

    static inline GameRun s_playing, s_ended;
};

TEST_F(AdCardWindow, TheCardPlaysOverTheGameAndTheRewardComesOnlyAtItsEnd) {
    ASSERT_EQ(s_playing.exitCode, 0) << s_playing.output;
    ASSERT_EQ(s_ended.exitCode, 0) << s_ended.output;
    ASSERT_EQ(s_playing.picture.width, 1280) << s_playing.output;

    EXPECT_TRUE(s_playing.LoggedAd("video_ads_started", UpgradeVideo, "start"))
        << "the video was never shown";
    EXPECT_FALSE(s_playing.LoggedAd("video_ads_watch", UpgradeVideo, "watched"));
    // Only the countdown digits are bright on the card.
    EXPECT_TRUE(CardCoversTheWorld(s_playing.picture)) << "the ad card is not on screen";
    EXPECT_GT(s_playing.picture.CountBrighter(150.0f, 560, 260, 720, 460), 200)
        << "no countdown on the card";

    EXPECT_TRUE(s_ended.LoggedAd("video_ads_watch", UpgradeVideo, "watched"));
    EXPECT_EQ(PipeLevel(s_ended), PipeLevel(s_playing) + 1)
        << "the level comes with the reward, and only then";
    EXPECT_FALSE(CardCoversTheWorld(s_ended.picture)) << "the world is back once the card has gone";
}

// With the editor agent the panel waits for the player. The scripted player asks for the pipe
// size's video at 6 s and closes its panel at 8 s, asks again at 10 s and skips that one at
// 12 s: one run stops while the first panel waits (7.5 s), one after the close (9.5 s), one
// after the skip (13.5 s).
class EditorAdCardWindow : public AdWindowSession {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfb()) {
            return;
        }
        fs::create_directories(Dir("editor_ad_card"));
        s_waiting = Run("waiting", 7.5);
        s_closed = Run("closed", 9.5);
        s_skipped = Run("skipped", 13.5);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir("editor_ad_card")); }
    static GameRun Run(const std::string& name, double seconds) {
        return RunGameInWindow(Dir("editor_ad_card"), name, seconds,
                               "--ads editor --script " +
                                   Quoted(Scripts / "rewarded_upgrade_editor.txt"));
    }

    static inline GameRun s_waiting, s_closed, s_skipped;
};

TEST_F(EditorAdCardWindow, ThePanelWaitsForThePlayerAndOnlyClosingItRewards) {
    for (const GameRun* run : {&s_waiting, &s_closed, &s_skipped}) {
        ASSERT_EQ(run->exitCode, 0) << run->output;
        ASSERT_EQ(run->picture.width, 1280) << run->output;
    }
    EXPECT_TRUE(s_waiting.LoggedAd("video_ads_started", UpgradeVideo, "start"))
        << "the panel was never shown";
    EXPECT_TRUE(CardCoversTheWorld(s_waiting.picture)) << "the panel is not on screen";
    // The red close button in the card's top-right corner, the skip button and the placement
    // line near its foot.
    EXPECT_GT(s_waiting.picture.CountBrighter(80.0f, 840, 64, 896, 120), 1500) << "no close button";
    EXPECT_GT(s_waiting.picture.CountBrighter(80.0f, 540, 524, 740, 572), 5000) << "no skip button";
    EXPECT_GT(s_waiting.picture.CountBrighter(150.0f, 460, 600, 820, 632), 100)
        << "no placement line";
    EXPECT_GT(s_waiting.summary.value("longestFreezeSeconds", 0.0), 1.0)
        << "the game runs behind the panel";

    EXPECT_TRUE(s_closed.LoggedAd("video_ads_watch", UpgradeVideo, "watched"));
    EXPECT_EQ(PipeLevel(s_closed), PipeLevel(s_waiting) + 1) << "closing the panel rewards";
    EXPECT_FALSE(CardCoversTheWorld(s_closed.picture)) << "the world is back once it has gone";

    EXPECT_TRUE(s_skipped.LoggedAd("video_ads_watch", UpgradeVideo, "canceled"))
        << "the second video was never skipped";
    EXPECT_EQ(PipeLevel(s_skipped), PipeLevel(s_closed)) << "a skipped video brings nothing";
    EXPECT_FALSE(CardCoversTheWorld(s_skipped.picture));
}

} // namespace
} // namespace Tovel::Frontend

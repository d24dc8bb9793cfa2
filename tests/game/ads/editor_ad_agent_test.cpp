/*
 * Drives the editor's ad agent by hand through its pacing rules, its interstitial and rewarded
 * panels and its banner. Step takes game seconds first and real seconds second: the pacing clock
 * runs on the first, a panel's opening delay and watch time on the second, so a test can move one
 * and hold the other still. A request opens its panel only after a later Step, and the outcome is
 * then read from the callbacks, the pacing counters and the analytics file.
 */
#include "game/ads/editor_ad_agent.h"
#include "game/analytics/analytics_manager.h"
#include "tests/support/game_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

class EditorAdAgentTest : public Testing::GameFixture {
protected:
    // An untouched panel closes itself as watched after watchSeconds of real time. Initialize has
    // already run when the agent is returned, so pacing values that must be in place before it
    // cannot be set through this helper.
    EditorAdAgent& MakeAgent(float watchSeconds = 5.0f) {
        EditorAdAgent& agent =
            GetEngine().CreateGameObject("Ads").AddComponent<EditorAdAgent>(watchSeconds);
        agent.Initialize([this](bool ok) { m_initialized = ok; });
        return agent;
    }

    // The "result" of each ad line sent to analytics, with its event name.
    std::vector<std::string> AdSteps() const {
        std::vector<std::string> steps;
        // Reads the whole file as it stands at the call, so lines from earlier ads in the same
        // test are included.
        std::ifstream file(GetDataDir() / std::string(AnalyticsManager::FileName));
        for (std::string line; std::getline(file, line);) {
            // The 9 and 10 are the lengths of the searched keys, quotes and colon included, which
            // puts each position on the first letter of the value. An event "video_ads_started"
            // with result "start" becomes "video_ads_started:start". Both keys must be on each
            // line, though their order doesn't matter.
            const auto name = line.find("\"event\":\"") + 9;
            const auto result = line.find("\"result\":\"") + 10;
            steps.push_back(line.substr(name, line.find('"', name) - name) + ":" +
                            line.substr(result, line.find('"', result) - result));
        }
        return steps;
    }

    bool m_initialized = false;
};

TEST_F(EditorAdAgentTest, IsReadyAtOnceWithTheFirstInterstitialDelayed) {
    EditorAdAgent& agent = MakeAgent();
    EXPECT_TRUE(m_initialized);
    // Takes the event count out of the decision, leaving only the clock.
    agent.pacing.numEventsBeforeFirstInterstitial = 0;
    EXPECT_TRUE(agent.IsRewardedAdReady("RV_ShopPanel_FreeMoney"));
    // With the defaults the clock starts at 30 - 30 = 0: refused until 30 seconds have passed.
    agent.Step(29.0f, 29.0f);
    EXPECT_FALSE(agent.IsInterstitialReady("I_after_trade", 0));
    agent.Step(2.0f, 2.0f);
    EXPECT_TRUE(agent.IsInterstitialReady("I_after_trade", 0));
    EXPECT_EQ(agent.interstitialCounter(), 2) << "every check counts, whatever the answer";
}

TEST_F(EditorAdAgentTest, PacingRulesHoldToTheSecond) {
    struct Case {
        const char* name;
        int delay, first, interval, events;
        bool timeAndInterval;
        float waited;
        int checks; // made before the one that is judged
        bool allowed;
    };
    // The clock starts at delay minus first: 30 - 40 = -10, so 39 seconds bring it to 29, one
    // short of the delay, and 41 to 31. The judged check counts too: with an interval of 3, one
    // check before it makes 2 and is refused, two make 3 and pass. In the same way, the case
    // asking for 2 events has only 1.
    const Case cases[] = {
        {"first ad one second early", 30, 40, 0, 0, false, 39.0f, 0, false},
        {"first ad one second late", 30, 40, 0, 0, false, 41.0f, 0, true},
        {"too few events, however late", 30, 30, 0, 2, false, 100.0f, 0, false},
        {"negative delay lets any through", -1, 0, 3, 0, false, 0.0f, 1, true},
        {"no delay, count one short", 0, 0, 3, 0, false, 0.0f, 1, false},
        {"no delay, count reached", 0, 0, 3, 0, false, 0.0f, 2, true},
        {"both needed, time one second short", 10, 10, 2, 0, true, 9.0f, 5, false},
        {"both needed, both met", 10, 10, 2, 0, true, 11.0f, 5, true},
    };
    for (const Case& c : cases) {
        // A new agent for each case, so no clock or count carries over. Pacing is set before
        // Initialize so that the starting clock is worked out from the case's own values.
        EditorAdAgent& agent = GetEngine().CreateGameObject("Ads").AddComponent<EditorAdAgent>();
        agent.pacing.delayBetweenInterstitials = c.delay;
        agent.pacing.timeBeforeFirstInterstitial = c.first;
        agent.pacing.intervalBetweenInterstitials = c.interval;
        agent.pacing.numEventsBeforeFirstInterstitial = c.events;
        agent.pacing.useTimeAndInterval = c.timeAndInterval;
        agent.Initialize({});
        for (int i = 0; i < c.checks; ++i) {
            // The answer is ignored; the call is made to raise the counter.
            agent.IsInterstitialReady("I_after_trade", 0);
        }
        agent.Step(c.waited, c.waited);
        EXPECT_EQ(agent.IsInterstitialReady("I_after_trade", 0), c.allowed) << c.name;
    }
}

TEST_F(EditorAdAgentTest, InterstitialPanelOpensAfterHalfARealSecondAndRestartsPacing) {
    EditorAdAgent& agent = MakeAgent(3.0f);
    agent.pacing.numEventsBeforeFirstInterstitial = 0;
    // Moves the pacing clock well away from 0, so that the 0 expected after the ad shows a real
    // reset.
    agent.Step(40.0f, 0.0f);
    std::vector<InterstitialEvent> events;
    agent.ShowInterstitial("I_after_upgrade", [&](InterstitialEvent e) { events.push_back(e); });
    agent.Step(0.0f, 0.4f);
    EXPECT_EQ(agent.currentInterstitial(), nullptr) << "the game is frozen, real time still runs";
    agent.Step(0.0f, 0.2f);
    ASSERT_NE(agent.currentInterstitial(), nullptr);
    EXPECT_EQ(agent.currentInterstitial()->placementIdText(), "Placement: I_after_upgrade");
    // Just short of the 3 watch seconds, so nothing is reported yet; the next 0.2 complete them
    // and the panel closes without a press.
    agent.Step(0.0f, 2.8f);
    EXPECT_TRUE(events.empty());
    agent.Step(0.0f, 0.2f);
    EXPECT_EQ(agent.currentInterstitial(), nullptr);
    EXPECT_EQ(events, std::vector<InterstitialEvent>{InterstitialEvent::Closed});
    EXPECT_FLOAT_EQ(agent.timeSinceLastAd(), 0.0f);
    EXPECT_EQ(agent.interstitialCounter(), 0);
    agent.Step(29.0f, 29.0f);
    EXPECT_FALSE(agent.IsInterstitialReady("I_after_upgrade", 0)) << "within 30 s of the last";
    agent.Step(2.0f, 2.0f);
    EXPECT_TRUE(agent.IsInterstitialReady("I_after_upgrade", 0));
    // Exactly three lines: the readiness checks above add none of their own.
    EXPECT_EQ(AdSteps(),
              (std::vector<std::string>{"video_ads_available:success", "video_ads_started:start",
                                        "video_ads_watch:watched"}));
}

TEST_F(EditorAdAgentTest, RewardedPanelReportsRewardedThenClosedOrFailedWhenSkipped) {
    struct Case {
        const char* name;
        bool skip;
        bool resets;
        std::vector<RewardedVideoEvent> expected;
        std::string watch;
        float timeAfter;
    };
    // The skipped case has the reset switched on and still keeps its 10 seconds: only a watched
    // video restarts the pacing.
    const Case cases[] = {
        {"watched",
         false,
         false,
         {RewardedVideoEvent::Rewarded, RewardedVideoEvent::Closed},
         "video_ads_watch:watched",
         10.0f},
        {"watched, resetting pacing",
         false,
         true,
         {RewardedVideoEvent::Rewarded, RewardedVideoEvent::Closed},
         "video_ads_watch:watched",
         0.0f},
        {"skipped", true, true, {RewardedVideoEvent::Failed}, "video_ads_watch:canceled", 10.0f},
    };
    for (const Case& c : cases) {
        // AdSteps reads the whole file, so lines left by the case before would be counted in this
        // one.
        std::filesystem::remove(GetDataDir() / std::string(AnalyticsManager::FileName));
        EditorAdAgent& agent = MakeAgent();
        agent.pacing.rewardedResetsInterTimers = c.resets;
        // With the default pacing the clock starts at 0, so it stands at 10 unless the ad resets
        // it. The later steps pass no game time and leave it there.
        agent.Step(10.0f, 0.0f);
        std::vector<RewardedVideoEvent> events;
        agent.ShowRewardedVideo("RV_ShopPanel_FreeMoney",
                                [&](RewardedVideoEvent e) { events.push_back(e); });
        agent.Step(0.0f, 0.6f);
        ASSERT_NE(agent.currentRewardedVideo(), nullptr) << c.name;
        EXPECT_EQ(agent.currentRewardedVideo()->placementIdText(),
                  "Placement: RV_ShopPanel_FreeMoney");
        // Either button is pressed long before the 5 watch seconds are up. Closing early still
        // brings the reward; skipping gives it up.
        if (c.skip) {
            agent.currentRewardedVideo()->OnClickSkip();
        } else {
            agent.currentRewardedVideo()->OnClickClose();
        }
        EXPECT_EQ(agent.currentRewardedVideo(), nullptr) << c.name;
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_FLOAT_EQ(agent.timeSinceLastAd(), c.timeAfter) << c.name;
        EXPECT_EQ(AdSteps(), (std::vector<std::string>{"video_ads_available:success",
                                                       "video_ads_started:start", c.watch}))
            << c.name;
        // Twice the watch time, enough to show a countdown still running for the closed panel.
        agent.Step(0.0f, 10.0f);
        EXPECT_EQ(events, c.expected) << c.name << ": a closed panel reports nothing more";
    }
}

TEST_F(EditorAdAgentTest, NewRequestReplacesThePendingOneWithoutReportingIt) {
    EditorAdAgent& agent = MakeAgent(1.0f);
    std::vector<std::string> heard;
    agent.ShowRewardedVideo("RV_OfferAdEvent", [&](RewardedVideoEvent) { heard.push_back("old"); });
    // Opens the first panel but stays within its 1 second of watching, so it has reported nothing
    // when the second request comes.
    agent.Step(0.0f, 0.6f);
    agent.ShowRewardedVideo("RV_UpgradePopup_GameUpgrade",
                            [&](RewardedVideoEvent) { heard.push_back("new"); });
    EXPECT_EQ(agent.currentRewardedVideo(), nullptr) << "the old panel is gone";
    // The new request waits out its own half second; it doesn't take over the time of the old one.
    agent.Step(0.0f, 0.6f);
    ASSERT_NE(agent.currentRewardedVideo(), nullptr);
    EXPECT_EQ(agent.currentRewardedVideo()->placementIdText(),
              "Placement: RV_UpgradePopup_GameUpgrade");
    agent.Step(0.0f, 1.0f);
    // Two entries from one ad, as a watched video reports Rewarded and then Closed. An "old" here
    // would mean the replaced request was still heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"new", "new"}));
}

TEST_F(EditorAdAgentTest, BannerIsMadeOnceFromThePhoneBottomTemplateAndDestroyedOnHide) {
    EditorAdAgent& agent = MakeAgent();
    EXPECT_FALSE(agent.currentBanner().has_value());
    agent.ShowBanner();
    agent.ShowBanner();
    // The banner is an optional, so this comparison also fails if none is up.
    EXPECT_EQ(agent.currentBanner(), EditorAdAgent::BannerTemplate);
    agent.HideBanner();
    EXPECT_FALSE(agent.currentBanner().has_value());
    // Hiding with no banner up is allowed and changes nothing.
    agent.HideBanner();
    EXPECT_FALSE(agent.currentBanner().has_value());
}

} // namespace
} // namespace Tovel

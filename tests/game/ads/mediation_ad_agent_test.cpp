/*
 * Runs a simulated ad network, and the agent built on it, through loads, displays, rewards and
 * pacing, with time passed in by hand so that no test has to wait. The network tests record its
 * callbacks as text and compare the whole sequence. Agent tests that need a loaded ad call
 * Initialize, then Step, then the show method, and a zero-latency load is still given one step of
 * zero seconds to finish. In these tests the first argument of Step moves pacing and retries, and
 * the second moves a video that is playing.
 */
#include "game/ads/mediation_ad_agent.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

// The keys may come in any order, and a key left out keeps its default: "fill=0" alone still
// yields a latency of 0.5. Zero is a valid fill, so it must not be mistaken for a missing value.
TEST(AdNetworkSettings, ReadsValidTextsAndRefusesBadOnes) {
    const AdNetworkSettingsResult good = ParseAdNetworkSettings("latency=2,fail=0.1,fill=0.8");
    ASSERT_TRUE(good.error.empty()) << good.error;
    EXPECT_DOUBLE_EQ(good.settings.fill, 0.8);
    EXPECT_DOUBLE_EQ(good.settings.latency, 2.0);
    EXPECT_DOUBLE_EQ(good.settings.fail, 0.1);
    const AdNetworkSettingsResult partial = ParseAdNetworkSettings("fill=0");
    ASSERT_TRUE(partial.error.empty());
    EXPECT_DOUBLE_EQ(partial.settings.fill, 0.0);
    EXPECT_DOUBLE_EQ(partial.settings.latency, 0.5);
    // A refused text must come back with a non-empty error. The list covers missing values,
    // numbers out of range, nan, a key given twice, an unknown key, a trailing comma and
    // characters left over after a number.
    for (const std::string_view bad :
         {"", "fill", "fill=", "fill=1.5", "fail=-0.1", "latency=-1", "latency=601", "fill=nan",
          "fill=0.5,fill=0.6", "speed=3", "fill=0.5,", "fill=0.5x"}) {
        EXPECT_FALSE(ParseAdNetworkSettings(bad).error.empty()) << bad;
    }
}

// Turns network callbacks into readable steps such as "RV shown RV_a", so one vector comparison
// checks order, kind and placement together. The lambdas hold a pointer to this object, so it must
// stay in place for as long as the network may call them.
struct Recorded {
    std::vector<std::string> steps;
    SimulatedAdNetwork::Listener Listener() {
        const auto name = [](AdKind kind) {
            return std::string(kind == AdKind::Interstitial ? "IS " : "RV ");
        };
        return {
            .loaded = [=, this](AdKind k) { steps.push_back(name(k) + "loaded"); },
            .loadFailed = [=, this](AdKind k) { steps.push_back(name(k) + "load failed"); },
            .displayed = [=,
                          this](AdKind k,
                                const std::string& p) { steps.push_back(name(k) + "shown " + p); },
            .displayFailed =
                [=, this](AdKind k, const std::string& p) {
                    steps.push_back(name(k) + "failed " + p);
                },
            .rewardReceived = [this](const std::string& p) { steps.push_back("reward " + p); },
            .hidden = [=, this](AdKind k,
                                const std::string& p) { steps.push_back(name(k) + "hidden " + p); },
        };
    }
};

TEST(SimulatedAdNetwork, LoadsAfterLatencyAndPlaysRewardBeforeHiding) {
    SimulatedAdNetwork network({.fill = 1.0, .latency = 2.0, .fail = 0.0, .watchSeconds = 5.0}, 1);
    Recorded recorded;
    network.SetListener(recorded.Listener());
    network.Load(AdKind::Rewarded);
    // 1.9 of the 2.0 seconds of latency leaves the ad unready, and 0.2 more takes it past the
    // limit. The 5 second video is checked the same way, at 4.9 and then 5.1 seconds.
    network.Advance(1.9);
    EXPECT_FALSE(network.IsReady(AdKind::Rewarded));
    network.Advance(0.2);
    ASSERT_TRUE(network.IsReady(AdKind::Rewarded));
    network.Show(AdKind::Rewarded, "RV_a");
    network.Advance(4.9);
    EXPECT_EQ(recorded.steps, (std::vector<std::string>{"RV loaded", "RV shown RV_a"}));
    network.Advance(0.2);
    EXPECT_EQ(recorded.steps, (std::vector<std::string>{"RV loaded", "RV shown RV_a", "reward RV_a",
                                                        "RV hidden RV_a"}));
    EXPECT_FALSE(network.IsReady(AdKind::Rewarded)) << "a shown ad is used up";
}

TEST(SimulatedAdNetwork, NoFillFailsLoadsAndCertainFailureFailsDisplays) {
    SimulatedAdNetwork empty({.fill = 0.0, .latency = 0.0}, 1);
    Recorded a;
    empty.SetListener(a.Listener());
    empty.Load(AdKind::Interstitial);
    empty.Advance(0.0);
    EXPECT_EQ(a.steps, (std::vector<std::string>{"IS load failed"}));

    SimulatedAdNetwork failing({.fill = 1.0, .latency = 0.0, .fail = 1.0}, 1);
    Recorded b;
    failing.SetListener(b.Listener());
    failing.Load(AdKind::Rewarded);
    failing.Advance(0.0);
    failing.Show(AdKind::Rewarded, "RV_b");
    // Runs well past any watch time to show that a failed display is final: neither a reward nor a
    // hidden step follows it.
    failing.Advance(10.0);
    EXPECT_EQ(b.steps, (std::vector<std::string>{"RV loaded", "RV failed RV_b"}));
}

TEST(SimulatedAdNetwork, ClosedEarlyHidesWithoutReward) {
    SimulatedAdNetwork network({.latency = 0.0}, 1);
    Recorded recorded;
    network.SetListener(recorded.Listener());
    network.Load(AdKind::Rewarded);
    network.Advance(0.0);
    network.Show(AdKind::Rewarded, "RV_c");
    network.CloseEarly();
    // Without this advance the test could not tell a cancelled reward from one that is merely
    // still to come.
    network.Advance(10.0);
    EXPECT_EQ(recorded.steps,
              (std::vector<std::string>{"RV loaded", "RV shown RV_c", "RV hidden RV_c"}));
}

// Pacing at each boundary: one second before the time limit, at it, and one second after.
TEST(InterstitialPacing, EachRuleHoldsAtItsBoundary) {
    struct Case {
        const char* name;
        InterstitialPacing pacing;
        float time;
        int counter;
        int events;
        bool allowed;
    };
    // Drops the event requirement, so the variants copied from it test only time and count. The
    // default delay that remains is 30 seconds, as the first three rows show.
    const InterstitialPacing open{.numEventsBeforeFirstInterstitial = 0};
    InterstitialPacing both = open;
    both.useTimeAndInterval = true;
    both.intervalBetweenInterstitials = 3;
    InterstitialPacing countOnly = open;
    countOnly.delayBetweenInterstitials = 0;
    countOnly.intervalBetweenInterstitials = 3;
    // With useTimeAndInterval left off, either rule is enough: 29 seconds with a count of 3
    // passes, while 29 seconds with a count of 2 does not. With it on, both must hold.
    InterstitialPacing either = open;
    either.intervalBetweenInterstitials = 3;
    InterstitialPacing noPacing = open;
    noPacing.delayBetweenInterstitials = 0;
    // A delay of -1 differs from a delay of 0. With 0 the count decides alone, so 2 of 3 is
    // refused at time 0; with -1 a count of 0 out of 5 is let through.
    InterstitialPacing negativeDelay = open;
    negativeDelay.delayBetweenInterstitials = -1;
    negativeDelay.intervalBetweenInterstitials = 5;
    const Case cases[] = {
        {"delay, one second before", open, 29.0f, 1, 0, false},
        {"delay, at it", open, 30.0f, 1, 0, true},
        {"delay, one second after", open, 31.0f, 1, 0, true},
        {"too few events", InterstitialPacing{}, 1000.0f, 100, 1, false},
        {"enough events", InterstitialPacing{}, 1000.0f, 100, 2, true},
        {"no pacing", noPacing, -1.0f, 0, 0, true},
        {"both, time short", both, 29.0f, 3, 0, false},
        {"both, count short", both, 31.0f, 2, 0, false},
        {"both hold", both, 30.0f, 3, 0, true},
        {"count, one short", countOnly, 0.0f, 2, 0, false},
        {"count reached", countOnly, 0.0f, 3, 0, true},
        {"either, count alone", either, 29.0f, 3, 0, true},
        {"either, neither", either, 29.0f, 2, 0, false},
        {"negative delay lets through", negativeDelay, 0.0f, 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pacing.Allows(c.time, c.counter, c.events), c.allowed) << c.name;
    }
}

class MediationAdAgentTest : public Testing::EngineFixture {
protected:
    // Adds a new object to the engine on each call, so one test can hold several agents with
    // separate networks. Settings that the caller doesn't name keep their defaults.
    MediationAdAgent& MakeAgent(AdNetworkSettings settings) {
        return GetEngine().CreateGameObject("Ads").AddComponent<MediationAdAgent>(settings, 7);
    }
};

// The steps add up to 39 and then 41 seconds against a first delay of 40. Asking is not free of
// effects: both checks raise the counter, including the refused one.
TEST_F(MediationAdAgentTest, FirstInterstitialWaitsForItsDelayAfterStartUp) {
    MediationAdAgent& agent = MakeAgent({.latency = 0.0});
    agent.pacing.numEventsBeforeFirstInterstitial = 0;
    agent.pacing.timeBeforeFirstInterstitial = 40;
    agent.Initialize({});
    agent.Step(0.0f, 0.0f);
    agent.Step(39.0f, 0.0f);
    EXPECT_FALSE(agent.IsInterstitialReady("I_after_trade", 0));
    agent.Step(2.0f, 0.0f);
    EXPECT_TRUE(agent.IsInterstitialReady("I_after_trade", 0));
    EXPECT_EQ(agent.interstitialCounter(), 2) << "every check counts, whatever the answer";
}

TEST_F(MediationAdAgentTest, FailedLoadsRetryWithDoublingDelaysUntilOneSucceeds) {
    MediationAdAgent& agent = MakeAgent({.fill = 0.0, .latency = 0.0});
    agent.Initialize({});
    std::vector<double> delays;
    // The zero step lets the pending load fail, which sets the next delay; stepping by exactly
    // that delay then starts the next attempt. Five rounds give 2, 4, 8, 16 and 32 seconds.
    for (int i = 0; i < 5; ++i) {
        agent.Step(0.0f, 0.0f);
        ASSERT_TRUE(agent.retryIn(AdKind::Rewarded).has_value());
        delays.push_back(*agent.retryIn(AdKind::Rewarded));
        agent.Step(static_cast<float>(delays.back()), 0.0f);
    }
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32}));
}

TEST_F(MediationAdAgentTest, RewardArrivesOnlyAfterTheVideoPlayedThrough) {
    MediationAdAgent& agent = MakeAgent({.latency = 0.0, .watchSeconds = 5.0});
    agent.Initialize({});
    agent.Step(0.0f, 0.0f);
    std::vector<RewardedVideoEvent> events;
    agent.ShowRewardedVideo("RV_UpgradePopup_GameUpgrade",
                            [&](RewardedVideoEvent e) { events.push_back(e); });
    // 4.0 of 5.0 seconds reports nothing, and 5.5 reports Rewarded. That is the only event for a
    // finished video: its hiding adds no Closed after it.
    agent.Step(0.0f, 4.0f);
    EXPECT_TRUE(events.empty());
    agent.Step(0.0f, 1.5f);
    EXPECT_EQ(events, (std::vector<RewardedVideoEvent>{RewardedVideoEvent::Rewarded}));
    agent.Step(0.0f, 0.0f);
    // Readiness does not depend on the placement: the name asked for here was never shown or
    // loaded.
    EXPECT_TRUE(agent.IsRewardedAdReady("any")) << "the next video is loaded at once";
}

TEST_F(MediationAdAgentTest, RewardedDisplayFailureLoadsTheNextRewardedVideo) {
    MediationAdAgent& agent = MakeAgent({.latency = 0.0, .fail = 1.0});
    agent.Initialize({});
    agent.Step(0.0f, 0.0f);
    std::vector<RewardedVideoEvent> events;
    agent.ShowRewardedVideo("RV_a", [&](RewardedVideoEvent e) { events.push_back(e); });
    // The failure is reported from inside the show call, before another Step. The step after it
    // completes the replacement load, so one failed display does not leave the player without
    // videos.
    EXPECT_EQ(events, (std::vector<RewardedVideoEvent>{RewardedVideoEvent::Failed}));
    agent.Step(0.0f, 0.0f);
    EXPECT_TRUE(agent.IsRewardedAdReady("RV_a"));
}

TEST_F(MediationAdAgentTest, ClosedEarlyReportsClosedAndShowWithoutAdFailsAtOnce) {
    MediationAdAgent& agent = MakeAgent({.fill = 0.0, .latency = 0.0});
    agent.Initialize({});
    std::vector<InterstitialEvent> events;
    // No ad can be loaded with a fill of 0, so the callback gets Failed during the call itself and
    // the caller is never left waiting.
    agent.ShowInterstitial("I_after_upgrade", [&](InterstitialEvent e) { events.push_back(e); });
    EXPECT_EQ(events, (std::vector<InterstitialEvent>{InterstitialEvent::Failed}));

    MediationAdAgent& filled = MakeAgent({.latency = 0.0});
    filled.Initialize({});
    filled.Step(0.0f, 0.0f);
    std::vector<RewardedVideoEvent> rv;
    filled.ShowRewardedVideo("RV_a", [&](RewardedVideoEvent e) { rv.push_back(e); });
    // Closing on the network reaches the agent's callback at once, with no Step in between, and
    // gives Closed instead of Rewarded.
    filled.network().CloseEarly();
    EXPECT_EQ(rv, (std::vector<RewardedVideoEvent>{RewardedVideoEvent::Closed}));
}

TEST_F(MediationAdAgentTest, BannerAskedBeforeStartUpShowsOnceReady) {
    MediationAdAgent& agent = MakeAgent({});
    // The request made before Initialize has to be remembered, since the network shows nothing
    // yet. Initialize then carries it out without a Step.
    agent.ShowBanner();
    EXPECT_FALSE(agent.network().isBannerShowing());
    agent.Initialize({});
    EXPECT_TRUE(agent.network().isBannerShowing());
    agent.HideBanner();
    EXPECT_FALSE(agent.network().isBannerShowing());
}

} // namespace
} // namespace Tovel

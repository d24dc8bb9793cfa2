/*
 * Tests a push button from touch to feedback: the order of sound, handlers, analytics and haptic,
 * when it is interactable, repeats while held, bounces, the veil and the animated counter.
 * Recording sound and haptic sinks write into one OrderLog, which also notes how many analytics
 * lines exist, so one list shows the order across all the sinks. PushButtonTest installs those
 * sinks and counts clicks; CounterTest builds on it with a skinned button whose counter starts at
 * 10. Time moves only when a test calls for frames or seconds, which lets the checks sit just
 * before and just after a deadline.
 */
#include "engine/tween/tween_system.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_player.h"
#include "game/ui/ui_sounds.h"
#include "tests/game/ui/button_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tovel::UI {
namespace {

using Testing::ScriptedRewardedAgent;

// Sound and haptic recorders that write into one shared log, each entry tagged with how many
// analytics lines exist at that moment, so the order across the sinks shows.
struct OrderLog {
    std::vector<std::string> entries;
    // Must be set before the first Add, because calling an empty std::function throws. The fixture
    // sets it before it installs the recorders.
    std::function<std::size_t()> analyticsCount;
    void Add(const std::string& what) {
        // For example, "onClick@0" followed by "haptic:Selection@1" means that the analytics line
        // was written between the handler and the haptic.
        entries.push_back(what + "@" + std::to_string(analyticsCount()));
    }
};

class RecordingSounds final : public ISoundPlayer {
public:
    explicit RecordingSounds(OrderLog& log) : m_log(log) {}
    void PlaySound(std::string_view name) override { m_log.Add("sound:" + std::string(name)); }
    void PlayUISound(std::string_view key, float, float) override {
        m_log.Add("sound:" + std::string(key));
    }
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    void FreeAllSounds() override {}
    // Completes at once instead of fading, so code that waits for the end of a fade carries on
    // without any time passing.
    void FadeAudioSource(AudioSourceId, float, float, Engine::Ease,
                         std::function<void()> onComplete) override {
        if (onComplete) {
            onComplete();
        }
    }
    void StopAudioSourceFades(AudioSourceId) override {}

private:
    OrderLog& m_log;
};

class RecordingHaptics final : public IHapticsLibrary {
public:
    explicit RecordingHaptics(OrderLog& log) : m_log(log) {}
    void Play(HapticType type) override {
        // Only Selection is told apart, as it is the one type a click is expected to play; another
        // type shows up as "haptic:other" and fails the comparison.
        m_log.Add(type == HapticType::Selection ? "haptic:Selection" : "haptic:other");
    }
    void SetHapticsActive(bool) override {}
    bool IsHapticsActive() const override { return true; }

private:
    OrderLog& m_log;
};

class PushButtonTest : public Testing::ButtonFixture {
protected:
    PushButtonTest() {
        order.analyticsCount = [this] {
            return AnalyticsLines().size();
        };
        Sounds::SetPlayer(std::make_unique<RecordingSounds>(order));
        Haptics::SetLibrary(std::make_unique<RecordingHaptics>(order));
        GetEngine().CreateGameObject("UISounds").AddComponent<UISounds>();
    }

    // Counts the button's clicks.
    void CountClicks(PushButton& button) {
        // The connection is stored so that the listener stays attached after this function
        // returns.
        m_clickConnections.push_back(button.onClick.Connect([this] { ++clicks; }));
    }

    OrderLog order;
    int clicks = 0;

private:
    // Declared after clicks, so the connections are destroyed before the counter their lambdas
    // write to.
    std::vector<Engine::Connection> m_clickConnections;
};

TEST_F(PushButtonTest, ClickPlaysSoundThenHandlersThenAnalyticsThenHaptic) {
    PushButton& button = MakeButton("ShopButton");
    Engine::Connection listener = button.onClick.Connect([this] { order.Add("onClick"); });
    Frame(); // UISounds takes the singleton at its first frame
    Tap();
    EXPECT_EQ(order.entries,
              (std::vector<std::string>{"sound:ClickBtn@0", "onClick@0", "haptic:Selection@1"}));
    ASSERT_EQ(AnalyticsLines().size(), 1u);
    // Compared as parsed JSON, so spacing and the order of keys in the line do not matter.
    const nlohmann::json line = nlohmann::json::parse(AnalyticsLines()[0]);
    EXPECT_EQ(line["event"], "button_clicked");
    EXPECT_EQ(line["properties"], nlohmann::json::parse(R"({"button_name":"ShopButton"})"));
}

TEST_F(PushButtonTest, ClickWithoutListenersStillGivesFeedbackAndAnalytics) {
    MakeButton("Lonely");
    Frame();
    Tap();
    EXPECT_EQ(order.entries, (std::vector<std::string>{"sound:ClickBtn@0", "haptic:Selection@1"}));
}

// Raising the event from code skips everything a real tap adds: the order log and the analytics
// both stay empty.
TEST_F(PushButtonTest, InvokeOnClickRaisesOnlyTheEvent) {
    PushButton& button = MakeButton();
    CountClicks(button);
    Frame();
    button.InvokeOnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(order.entries.empty());
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(PushButtonTest, ResetOnClickDropsEveryListener) {
    PushButton& button = MakeButton();
    CountClicks(button);
    button.ResetOnClick();
    Tap();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(AnalyticsLines().size(), 1u) << "the click itself still happens";
}

TEST_F(PushButtonTest, InteractableFollowsWishAndRewardedVideoAvailability) {
    ScriptedRewardedAgent& agent = MakeAgent();
    BootManager(true, &agent);
    // All eight combinations. The result is wish && (!adButton || adReady): a plain button ignores
    // the video, and a ready video never overrides a false wish.
    const struct {
        bool wish, adButton, adReady, interactable;
    } cases[] = {
        {true, false, false, true},  {true, false, true, true},  {false, false, false, false},
        {false, false, true, false}, {true, true, false, false}, {true, true, true, true},
        {false, true, false, false}, {false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "wish " << c.wish << " ad " << c.adButton << " ready " << c.adReady);
        // Set before the button exists, so the button sees the right availability from the start
        // and the test need not wait for the periodic check.
        agent.rewardedReady = c.adReady;
        PushButton& button = MakeButton();
        CountClicks(button);
        std::vector<bool> changes;
        Engine::Connection seen =
            button.onInteractableChangeAction.Connect([&](bool v) { changes.push_back(v); });
        button.SetAdButton(c.adButton);
        button.SetInteractable(c.wish);
        EXPECT_EQ(button.isInteractable(), c.interactable);
        // An assert and not an expect, because back() on an empty vector is undefined.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), c.interactable);
        clicks = 0;
        Tap();
        EXPECT_EQ(clicks, c.interactable ? 1 : 0);
        // Removes this case's button, so that the next Tap() has only the next one to hit.
        Engine::Destroy(button.GetGameObject());
        Frame();
    }
}

TEST_F(PushButtonTest, AdButtonBecomesInteractableOnceAVideoIsReady) {
    ScriptedRewardedAgent& agent = MakeAgent();
    BootManager(true, &agent);
    PushButton& button = MakeButton();
    button.SetAdButton(true);
    button.SetInteractable(true);
    Frame();
    EXPECT_FALSE(button.isInteractable()) << "no video ready, whatever the screen wishes";
    agent.rewardedReady = true;
    // Just over the one-second interval, so at least one availability check has run since the
    // agent changed.
    Advance(1.1);
    EXPECT_TRUE(button.isInteractable()) << "within the one-second availability check";
    agent.rewardedReady = false;
    Advance(1.1);
    EXPECT_FALSE(button.isInteractable());
}

TEST_F(PushButtonTest, AdButtonHidesItselfWhenAdsAreDisabled) {
    BootManager(false, nullptr);
    PushButton& adButton = MakeButton("Ad");
    adButton.SetAdButton(true);
    PushButton& plain = MakeButton("Plain");
    Frame();
    EXPECT_FALSE(adButton.GetGameObject().IsActiveSelf());
    EXPECT_TRUE(plain.GetGameObject().IsActiveSelf());
}

TEST_F(PushButtonTest, DestroyedAdButtonStopsListeningToAvailability) {
    ScriptedRewardedAgent& agent = MakeAgent();
    BootManager(true, &agent);
    // Other objects may listen as well, so the test compares with this starting count and not with
    // 0.
    const std::size_t before =
        ApplicationManager::onRewardedVideoAvailabilityChange.ListenerCount();
    PushButton& button = MakeButton();
    button.SetAdButton(true);
    Frame();
    EXPECT_EQ(ApplicationManager::onRewardedVideoAvailabilityChange.ListenerCount(), before + 1);
    // Switched back to a plain button, it still owns its subscription and drops it at destroy.
    button.SetAdButton(false);
    Engine::Destroy(button.GetGameObject());
    Frame();
    EXPECT_EQ(ApplicationManager::onRewardedVideoAvailabilityChange.ListenerCount(), before);
    agent.rewardedReady = true;
    Advance(1.1); // the manager raises the change with nobody stale listening
}

TEST_F(PushButtonTest, ReviewModeTextShowsOnAdButtonsInReviewMode) {
    ScriptedRewardedAgent& agent = MakeAgent();
    CreateApplicationManager(
        [](GameConfig& config) {
            config.application.enableAds = true;
            config.ads.reviewMode = true;
        },
        Engine::Handle<AAdsAgent>(agent));
    Boot();
    // Review mode stays on for both rounds and only the ad flag changes, so the text has to depend
    // on the two together.
    for (const bool ad : {true, false}) {
        PushButton& button = MakeButton();
        PushButtonSkin& skin = AddSkin(button);
        Engine::RectTransform& text = Element(skin.GetGameObject(), "Review");
        skin.reviewModeText = &text.GetGameObject().AddComponent<Engine::Label>();
        button.SetAdButton(ad);
        Frame();
        EXPECT_EQ(text.GetGameObject().IsActiveSelf(), ad);
    }
}

TEST_F(PushButtonTest, HoldRepeatsAfterTheDelayAtTheFrequencyUntilRelease) {
    PushButton& button = MakeButton();
    button.m_repeatOnHold = true;
    button.m_holdDelay = 0.5f;
    button.m_holdFrequency = 0.2f;
    CountClicks(button);
    Press();
    Frames(26); // 0.45 s
    EXPECT_EQ(clicks, 0) << "nothing before the delay";
    Frames(7); // 0.56 s
    EXPECT_EQ(clicks, 1) << "the first repeat right after the delay";
    Frames(60); // one more second: a repeat every 0.2 s
    // One repeat has happened already, and a second at 0.2 s allows 1.0 / 0.2 = 5 more, so 6 at
    // most. Repeats fall on whole frames, which can cost one of them, hence the lower bound of 5.
    EXPECT_GE(clicks, 5);
    EXPECT_LE(clicks, 6);
    // Either count is allowed, so the release is measured against the actual one.
    const int held = clicks;
    Release();
    EXPECT_EQ(clicks, held + 1) << "the release gives the ordinary click";
    Frames(60);
    EXPECT_EQ(clicks, held + 1) << "no repeats after the release";
    EXPECT_FALSE(button.IsHolding());
}

TEST_F(PushButtonTest, HoldStopsWhenTheButtonStopsBeingInteractable) {
    PushButton& button = MakeButton();
    button.m_repeatOnHold = true;
    CountClicks(button);
    Press();
    Frames(3);
    EXPECT_GE(clicks, 2) << "frequency 0 repeats every frame";
    // The finger stays down, so only the loss of interactability can end the repeats.
    button.SetInteractable(false);
    const int before = clicks;
    Frames(30);
    EXPECT_EQ(clicks, before);
    EXPECT_FALSE(button.IsHolding());
}

TEST_F(PushButtonTest, HoldEndsWhenTheApplicationPauses) {
    PushButton& button = MakeButton();
    button.m_repeatOnHold = true;
    CountClicks(button);
    Press();
    Frames(2);
    // Called directly and with no release, so the pause alone has to stop the hold. The count is
    // taken after it, and a touch that is still down must not start the repeats again.
    button.OnApplicationPause(true);
    const int before = clicks;
    Frames(10);
    EXPECT_EQ(clicks, before);
}

TEST_F(PushButtonTest, NoSkinBouncesRunOnRealTime) {
    PushButton& button = MakeButton();
    // The button has no skin, so this rectangle is what the press and click bounces scale.
    button.m_bounceOnlyRect = button.GetComponent<Engine::RectTransform>();
    Engine::Transform& transform = button.GetTransform();
    GetTime().SetTimeScale(0.0f); // frozen, as while an ad shows
    Press();
    Frames(10);
    EXPECT_NEAR(transform.GetLocalScale().x, 0.85f, 1e-4f) << "pressed scale reached";
    Release();
    Frames(3);
    EXPECT_GT(transform.GetLocalScale().x, 1.0f) << "the click bounce overshoots";
    // By now the overshoot has settled, and the scale must be back at 1 and not stay a little
    // larger after each click.
    Frames(20);
    EXPECT_NEAR(transform.GetLocalScale().x, 1.0f, 1e-4f);
}

TEST_F(PushButtonTest, ForcedInvisibleVeilKeepsTheLookButNotTheTouch) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    CountClicks(button);
    Engine::GameObject& veil = *skin.m_blackVeilGOArray.front();
    button.SetInteractable(false);
    EXPECT_TRUE(veil.IsActiveSelf());
    button.SetForceBlackVeilInvisible(true);
    EXPECT_FALSE(veil.IsActiveSelf());
    std::vector<bool> changes;
    // Connected only after the veil was forced invisible, so the list records just the changes
    // made in that state, and there must be none.
    Engine::Connection seen =
        button.onInteractableChangeAction.Connect([&](bool v) { changes.push_back(v); });
    button.SetInteractable(true);
    button.SetInteractable(false);
    EXPECT_FALSE(veil.IsActiveSelf()) << "later changes leave the look alone";
    EXPECT_TRUE(changes.empty());
    Tap();
    EXPECT_EQ(clicks, 0);
    // Lifting the override brings back the look that fits the last wish, which was false, so the
    // veil returns.
    button.SetForceBlackVeilInvisible(false);
    EXPECT_TRUE(veil.IsActiveSelf());
}

class CounterTest : public PushButtonTest {
protected:
    // Members are initialised in the order they are declared, so button has to stay above skin,
    // whose initialiser uses it.
    CounterTest() : button(MakeButton()), skin(AddSkin(button)) {
        button.m_useCounterText = true;
        button.m_useBounceOnUpdateValue = true;
        label = skin.m_counterLabelArray.front().Get();
        button.SetCounterValueInstant(10.0f);
    }
    // Tells whether a bounce is running on the label. The cast is there because the tween system
    // is reached through GetEngine(), which this const method could not call otherwise.
    bool LabelBouncing() const {
        return Engine::TweenSystem::Of(const_cast<CounterTest*>(this)->GetEngine())
            .IsTweening(&label->GetTransform());
    }

    PushButton& button;
    PushButtonSkin& skin;
    Engine::Label* label = nullptr;
};

// The limit is a change of 3 in either direction: 10 to 13 and 10 to 7 are shown at once, while 10
// to 13.5 and 10 to 6.5 are counted.
TEST_F(CounterTest, SmallChangesBurstAtOnceLargerOnesAreCounted) {
    const struct {
        float to;
        bool counted;
    } cases[] = {{13.0f, false}, {13.5f, true}, {7.0f, false}, {6.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        button.SetCounterValueInstant(10.0f);
        button.UpdateCounterValue(c.to, "", 1.0f, false, "0.0");
        EXPECT_EQ(button.IsCounting(), c.counted);
        // The logical value jumps to the target at once; only the shown value runs behind while
        // counting.
        EXPECT_EQ(button.CounterValue(), c.to);
        if (!c.counted) {
            EXPECT_EQ(button.ShownCounterValue(), c.to);
            EXPECT_EQ(label->GetText(), c.to == 13.0f ? "13.0" : "7.0");
            EXPECT_TRUE(LabelBouncing()) << "the burst";
            continue;
        }
        EXPECT_EQ(label->GetText(), "10.0") << "counting starts from the value shown";
        Frames(30);
        // 30 frames are half of the one-second count, so 10 to 13.5 should show about 10 + 3.5 *
        // 0.5 = 11.75. The tolerance absorbs a frame or two.
        EXPECT_NEAR(button.ShownCounterValue(), 10.0f + (c.to - 10.0f) * 0.5f, 0.15f);
        EXPECT_TRUE(LabelBouncing()) << "the loop effect while counting";
        // 30 + 32 = 62 frames, just past the 60 that the count takes.
        Frames(32);
        EXPECT_FALSE(button.IsCounting());
        EXPECT_EQ(button.ShownCounterValue(), c.to);
        EXPECT_EQ(label->GetText(), c.to == 13.5f ? "13.5" : "6.5");
        EXPECT_FALSE(LabelBouncing());
        // The loop effect scales the label, so its end has to put the scale back exactly, or
        // repeated counts would leave the label distorted.
        EXPECT_EQ(label->GetTransform().GetLocalScale(), Engine::Vector3::One());
    }
}

TEST_F(CounterTest, DefaultDurationsCountUpSlowerThanDown) {
    // The configuration's defaults: 1.5 s for a gain, 1 s for a loss.
    button.UpdateCounterValue(100.0f);
    // Falls between the two durations: a loss would be finished after 1.2 s, a gain is not.
    // Another 0.4 s makes 1.6 s, past the 1.5.
    Advance(1.2);
    EXPECT_TRUE(button.IsCounting()) << "a gain takes 1.5 s";
    Advance(0.4);
    EXPECT_FALSE(button.IsCounting());
    EXPECT_EQ(label->GetText(), "100");
    button.UpdateCounterValue(0.0f);
    // Still short of 1 s; the next 0.2 s brings it to 1.1 s and ends the count.
    Advance(0.9);
    EXPECT_TRUE(button.IsCounting());
    Advance(0.2);
    EXPECT_FALSE(button.IsCounting()) << "a loss takes 1 s";
    EXPECT_EQ(label->GetText(), "0");
}

TEST_F(CounterTest, DisablingMidCountKeepsTheFinalValueButTheLastText) {
    button.UpdateCounterValue(100.0f, "", 1.0f);
    Frames(30);
    const std::string shown = label->GetText();
    EXPECT_NE(shown, "100");
    // Disabling ends the count and moves both values to 100, but the label keeps the number it had
    // reached. The text is written again only by the next set, here with the prefix "x".
    button.SetEnabled(false);
    EXPECT_FALSE(button.IsCounting());
    EXPECT_EQ(button.ShownCounterValue(), 100.0f);
    EXPECT_EQ(label->GetText(), shown);
    button.SetCounterValueInstant(button.CounterValue(), "x");
    EXPECT_EQ(label->GetText(), "x100");
}

TEST_F(CounterTest, EndLoopBurstFollowsACountedChange) {
    button.m_useEndLoopBurst = true;
    button.UpdateCounterValue(20.0f, "", 0.5f);
    // 32 frames are about 0.53 s, just past the 0.5 s count, so the burst is caught while it still
    // runs. Without m_useEndLoopBurst the label is at rest at this point, as the first counter
    // test checks.
    Frames(32);
    EXPECT_FALSE(button.IsCounting());
    EXPECT_TRUE(LabelBouncing()) << "the burst after the count";
}

} // namespace
} // namespace Tovel::UI

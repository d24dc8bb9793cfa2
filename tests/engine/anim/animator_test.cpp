/*
 * Checks the Animator state machine on its own, stepped by hand with Update. A controller
 * describes parameters, states and transitions; setting parameters decides which transition fires,
 * and Update first takes a transition, then moves the playing state on and raises the events it
 * crosses. The fixture records those events in order, so tests can compare whole sequences.
 */
#include "engine/anim/animator.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// The character set-up: idle and walk by speed, watering from anywhere, a carry pose entered by
// a trigger, and a one-shot spin that returns to idle when done.
AnimatorController CharacterController() {
    AnimatorController c;
    c.parameters = {{"MovementSpeed", Type::Float},
                    {"Watering", Type::Bool},
                    {"Pick", Type::Trigger},
                    {"SpinEnd", Type::Trigger},
                    {"Hands", Type::Int, 0.0f, 2}};
    // Each state gives its name, length, whether it loops, its speed and its timed events.
    // SpinDone sits at 0.5, the very end of the 0.5 s Spin, to cover an event on the last instant.
    c.states = {{"Idle", 2.0f, true, 1.0f, {}},
                {"Walk", 1.0f, true, 1.0f, {{0.25f, "FootL"}, {0.75f, "FootR"}}},
                {"Water", 1.0f, true, 1.0f, {}},
                {"Carry", 1.0f, true, 1.0f, {}},
                {"Spin", 0.5f, false, 1.0f, {{0.0f, "SpinStart"}, {0.5f, "SpinDone"}}}};
    // An empty source name means from any state. All conditions of a transition must hold
    // together, and the last two fields say whether it waits for an exit time and which: Spin has
    // no conditions and leaves at 1.0, its full length.
    c.transitions = {
        {"Idle", "Walk", {{"MovementSpeed", Mode::Greater, 0.05f}}, false, 0.0f},
        {"Walk", "Idle", {{"MovementSpeed", Mode::Less, 0.05f}}, false, 0.0f},
        {"", "Water", {{"Watering", Mode::If}}, false, 0.0f},
        {"Water", "Idle", {{"Watering", Mode::IfNot}}, false, 0.0f},
        {"Idle", "Carry", {{"Pick", Mode::If}, {"Hands", Mode::Equals, 2}}, false, 0.0f},
        {"", "Spin", {{"SpinEnd", Mode::If}}, false, 0.0f},
        {"Spin", "Idle", {}, true, 1.0f}};
    c.defaultState = "Idle";
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Each test gets a fresh animator that starts in Idle, with every event key appended to the
    // list as it is raised.
    void SetUp() override {
        connection =
            animator.onAnimationEvent.Connect([this](std::string key) { events.push_back(key); });
    }
    Animator animator{CharacterController()};
    std::vector<std::string> events;
    Connection connection;
};

TEST_F(AnimatorTest, ParametersKeepTheirTypesAndDefaults) {
    EXPECT_EQ(animator.GetInt("Hands"), 2);
    EXPECT_FALSE(animator.GetBool("Watering"));
    animator.SetFloat("MovementSpeed", 0.5f);
    animator.SetBool("Watering", true);
    animator.SetInt("Hands", 1);
    EXPECT_EQ(animator.GetFloat("MovementSpeed"), 0.5f);
    EXPECT_TRUE(animator.GetBool("Watering"));
    EXPECT_EQ(animator.GetInt("Hands"), 1);
    animator.SetTrigger("Pick");
    EXPECT_TRUE(animator.IsTriggerSet("Pick"));
    animator.ResetTrigger("Pick");
    EXPECT_FALSE(animator.IsTriggerSet("Pick"));
    EXPECT_TRUE(animator.HasParameter("Pick", Type::Trigger));
    EXPECT_FALSE(animator.HasParameter("Pick", Type::Bool));

    // Setting an unknown name or the wrong type changes nothing and logs a warning, and reading an
    // unknown name gives zero.
    LogCapture log;
    animator.SetFloat("AFK", 1.0f);
    animator.SetBool("MovementSpeed", true); // wrong type: ignored
    EXPECT_EQ(animator.GetFloat("MovementSpeed"), 0.5f);
    EXPECT_EQ(animator.GetInt("Nope"), 0);
    EXPECT_TRUE(log.Contains("no parameter \"AFK\"", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"MovementSpeed\" is a float, not a bool", LogLevel::Warning));
}

TEST_F(AnimatorTest, TransitionsFollowConditionsAndAnyStateNeverReentersItself) {
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetFloat("MovementSpeed", 0.5f);
    animator.Update(0.02f);
    EXPECT_TRUE(animator.IsInState("Walk"));
    animator.SetFloat("MovementSpeed", 0.0f);
    animator.Update(0.02f);
    EXPECT_TRUE(animator.IsInState("Idle"));

    animator.SetBool("Watering", true);
    // The switch to Water and the first 0.3 s of playing it happen in the same update, so the next
    // 0.3 s brings the state to 0.6 of its one second.
    animator.Update(0.3f);
    EXPECT_TRUE(animator.IsInState("Water"));
    animator.Update(0.3f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-5f); // not restarted by its own any-state
    animator.SetBool("Watering", false);
    animator.Update(0.02f);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatFires) {
    // Hands starts at 2, which would let Carry fire, so it is lowered first to make the second
    // condition fail.
    animator.SetInt("Hands", 0);
    animator.SetTrigger("Pick");
    animator.Update(0.02f);
    EXPECT_TRUE(animator.IsInState("Idle")); // the other condition fails: trigger waits
    EXPECT_TRUE(animator.IsTriggerSet("Pick"));
    // The trigger is not set again: the one still waiting from before fires as soon as Hands fits,
    // and is used up.
    animator.SetInt("Hands", 2);
    animator.Update(0.02f);
    EXPECT_TRUE(animator.IsInState("Carry"));
    EXPECT_FALSE(animator.IsTriggerSet("Pick"));
}

TEST_F(AnimatorTest, ExitTimeReturnsFromAOneShotAndEndEventsFireOnce) {
    animator.SetTrigger("SpinEnd");
    // Entering the state also plays its first 0.1 s, so the event at time zero is raised in this
    // update.
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInState("Spin"));
    EXPECT_EQ(events, (std::vector<std::string>{"SpinStart"}));
    // 0.1 + 0.3 = 0.4 s, still short of the 0.5 s length.
    animator.Update(0.3f);
    EXPECT_TRUE(animator.IsInState("Spin"));
    animator.Update(0.3f); // reaches the end: its last event, then idle at the next update
    EXPECT_EQ(events, (std::vector<std::string>{"SpinStart", "SpinDone"}));
    EXPECT_TRUE(animator.IsInState("Spin"));
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, EventsFireOnceEachTimePlaybackCrossesThem) {
    // Without this the speed stays at its default 0, and the Walk to Idle transition would fire at
    // the first update.
    animator.SetFloat("MovementSpeed", 1.0f);
    animator.Play("Walk");
    for (int i = 0; i < 10; ++i) {
        // Ten updates of 0.1 s make one loop, crossing 0.25 and 0.75 once each.
        animator.Update(0.1f);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"FootL", "FootR"}));
    // One long update crossing two and a half loops raises each crossing in order.
    events.clear();
    // Playback goes from 1.0 to 3.5 and crosses 1.25, 1.75, 2.25, 2.75 and 3.25.
    animator.Update(2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"FootL", "FootR", "FootL", "FootR", "FootL"}));
    // Normalized time keeps counting whole loops and does not fall back to zero at each one.
    EXPECT_NEAR(animator.NormalizedTime(), 3.5f, 1e-4f);

    events.clear();
    animator.SetSpeed(2.0f);
    // Playback goes from 3.5 to 4.5, so FootR at 3.75 now comes before FootL at 4.25.
    animator.Update(0.5f); // one whole loop at double speed
    EXPECT_EQ(events, (std::vector<std::string>{"FootR", "FootL"}));
    animator.SetSpeed(0.0f);
    animator.Update(5.0f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, AListenerSwitchingStateStopsTheRestOfTheAdvance) {
    // Switches state from inside the event, while Update is still in the middle of its advance.
    Connection stop = animator.onAnimationEvent.Connect([this](std::string key) {
        if (key == "FootL") {
            animator.Play("Idle");
        }
    });
    animator.SetFloat("MovementSpeed", 1.0f);
    animator.Play("Walk");
    // The advance would cross both 0.25 and 0.75, but the switch at FootL cancels FootR. The
    // unused 0.65 s is not given to Idle either, so Idle stands at its start.
    animator.Update(0.9f);
    EXPECT_EQ(events, (std::vector<std::string>{"FootL"}));
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST(AnimatorSetup, BadReferencesAreDroppedWithAWarning) {
    LogCapture log;
    AnimatorController c;
    c.parameters = {{"Go", Type::Bool}};
    c.states = {{"A", 1.0f, true, 1.0f, {}}, {"B", 1.0f, true, 1.0f, {}}};
    // The first transition names a missing state and the second an unknown parameter; the third is
    // sound and must survive. With the unknown default state that makes three warnings, and the
    // animator starts in the first state instead.
    c.transitions = {{"A", "Missing", {}, false, 0.0f},
                     {"A", "B", {{"Nope", Mode::If}}, false, 0.0f},
                     {"A", "B", {{"Go", Mode::If}}, false, 0.0f}};
    c.defaultState = "Lost";
    Animator animator(c);
    EXPECT_TRUE(animator.IsInState("A"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    // The transition with the unknown parameter is dropped whole. Dropping just its condition
    // would let it fire here without any.
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInState("A"));
    animator.SetBool("Go", true);
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInState("B"));
    EXPECT_FALSE(animator.Play("Missing"));

    // A controller without states has nothing to play: updating it does nothing and its state name
    // is empty.
    Animator empty{AnimatorController{}};
    empty.Update(1.0f);
    EXPECT_EQ(empty.CurrentStateName(), "");
}

} // namespace
} // namespace Tovel::Engine

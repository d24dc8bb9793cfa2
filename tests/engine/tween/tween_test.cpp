/*
 * Checks single tweens from creation to removal: easing, delay, loops, clocks, handles, targets,
 * callbacks, routines and value types. A tween reads its start through a getter when it begins,
 * writes through a setter each frame and first advances in the frame after it was made. Most tests
 * make one with the fixture's linear FloatTo, step whole frames of 1/60 s and compare the value
 * with hand-computed ones, so 30 frames of a 1 s tween mean 0.5. A Tween is a handle: it may
 * outlive what it refers to, and calls on it then do nothing. Callbacks are observed through the
 * fixture's journal.
 */
#include "engine/math/animation_curve.h"
#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace Tovel::Engine::TweenTesting {
namespace {

using Entries = std::vector<std::string>;

constexpr float Near = 1e-4f;

// ---- Values over time ----

struct EaseCase {
    // Used as the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Ease ease;
};

class TweenEaseTest : public TweenFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseTest, FollowsItsEaseAndEndsExactlyOnTheEnd) {
    const Ease ease = GetParam().ease;
    float value = 2.0f;
    FloatTo(value, 12.0f, 1.0f).Easing(ease);
    // Samples at 0.25, 0.5 and 0.75 s. The last quarter is left for the exact check, since the end
    // must be hit without rounding whatever the ease.
    for (const int frames : {15, 15, 15}) {
        Step(frames);
        const float t = static_cast<float>(GetTime().GetFrameCount()) / 60.0f;
        EXPECT_NEAR(value, 2.0f + 10.0f * Evaluate(ease, t), 1e-3f) << "at " << t;
    }
    Step(15);
    EXPECT_EQ(value, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear},
                                           EaseCase{"OutQuad", Ease::OutQuad},
                                           EaseCase{"InCubic", Ease::InCubic},
                                           EaseCase{"OutBack", Ease::OutBack},
                                           EaseCase{"InOutSine", Ease::InOutSine},
                                           EaseCase{"OutBounce", Ease::OutBounce}),
                         [](const auto& info) { return std::string(info.param.name); });

using TweenTest = TweenFixture;

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    // Calls To directly because FloatTo would set a linear ease. OutQuad at half time is 1 - 0.5 *
    // 0.5 = 0.75.
    Tweens().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Step(30);
    EXPECT_NEAR(value, Evaluate(Ease::OutQuad, 0.5f), Near);
    EXPECT_NEAR(value, 0.75f, Near);
}

TEST_F(TweenTest, CurveEaseRunsOverTheCurvesOwnKeyTimes) {
    // Up and back down over key times 0..2: the value swings out and returns to its start.
    const AnimationCurve shake({Keyframe{0.0f, 0.0f, 1.0f, 1.0f},
                                Keyframe{1.0f, 1.0f, -1.0f, -1.0f},
                                Keyframe{2.0f, 0.0f, -1.0f, -1.0f}});
    float value = 5.0f;
    // The curve's 2 units of key time are squeezed into the tween's 1 s, so 0.25 s reads the curve
    // at 0.5. The curve ends at 0, which is why the tween finishes on 5 and not on its end value
    // 25.
    FloatTo(value, 25.0f, 1.0f).Easing(shake);
    Step(15);
    EXPECT_NEAR(value, 5.0f + 20.0f * shake.Evaluate(0.5f), Near);
    Step(15);
    EXPECT_NEAR(value, 25.0f, Near);
    Step(30);
    EXPECT_NEAR(value, 5.0f, Near);
}

TEST_F(TweenTest, CurveWithoutKeysIsRefusedAndTheEaseStays) {
    float value = 0.0f;
    FloatTo(value, 1.0f, 1.0f).Easing(AnimationCurve{});
    EXPECT_TRUE(GetLog().Contains("without keys", LogLevel::Warning));
    Step(30);
    // 0.5 shows that FloatTo's linear ease is still there; the default OutQuad would give 0.75.
    EXPECT_NEAR(value, 0.5f, Near);
}

TEST_F(TweenTest, FirstAdvancesInTheFrameAfterItWasMade) {
    float value = 0.0f;
    FloatTo(value, 1.0f, 1.0f);
    EXPECT_EQ(value, 0.0f);
    Step();
    EXPECT_NEAR(value, 1.0f / 60.0f, Near);
}

// ---- Delay and start ----

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    FloatTo(value, 10.0f, 1.0f).Delay(0.5f).OnStart(Note("start"));
    Step(15);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(journal.empty());
    // Changed during the delay: the tween starts from here.
    value = 6.0f;
    Step(15);
    EXPECT_EQ(journal, Entries{"start"});
    Step(30);
    // Half way from 6 to 10 is 8. A start read at creation would have been 0 and given 5.
    EXPECT_NEAR(value, 8.0f, Near);
    Step(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Count("start"), 1u);
}

TEST_F(TweenTest, RelativeAndFromUseTheValueAtTheStart) {
    float relative = 3.0f;
    // ByOffset treats the 2 as a distance from the start, so 5 ends at 7.
    FloatTo(relative, 2.0f, 1.0f).ByOffset().Delay(0.25f);
    float from = 4.0f;
    // From swaps the ends: the tween jumps to 10 and runs back to the 4 it found. At 45 frames it
    // has covered 0.75 of the way, which is 5.5.
    FloatTo(from, 10.0f, 1.0f).From();
    Step(10);
    relative = 5.0f; // read at the start, after this
    Step(35);
    EXPECT_NEAR(from, 10.0f + (4.0f - 10.0f) * 0.75f, Near);
    Step(60);
    EXPECT_EQ(relative, 7.0f);
    EXPECT_EQ(from, 4.0f);
}

TEST_F(TweenTest, FromToNeedsNoGetter) {
    // Starts outside the tweened range. If the tween took this as its start, half way would be 0
    // and not 0.5.
    float blend = -1.0f;
    Tweens().FromTo([&](float v) { blend = v; }, 0.0f, 1.0f, 0.5f).Easing(Ease::Linear);
    Step(15);
    EXPECT_NEAR(blend, 0.5f, Near);
}

// ---- Loops ----

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float atOneAndAQuarter; // value 1.25 s in (loops of 1 s, 0 -> 10, linear)
    float atEnd;
};

class TweenLoopTest : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, EndsWhereItsLoopTypeSays) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    FloatTo(value, 10.0f, 1.0f)
        .Repeat(c.loops, c.type)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"));
    Step(75);
    EXPECT_NEAR(value, c.atOneAndAQuarter, Near);
    EXPECT_EQ(Count("step"), 1u);
    // Together with the 75 frames before, this goes past the last loop's end, so the counts also
    // show that nothing fires again.
    Step(60 * c.loops);
    EXPECT_NEAR(value, c.atEnd, Near);
    // The last loop reports its step too, ahead of the completion.
    EXPECT_EQ(Count("step"), static_cast<std::size_t>(c.loops));
    EXPECT_EQ(Count("complete"), 1u);
    EXPECT_EQ(journal.back(), "complete");
}

// A quarter into the second loop, Restart is at 2.5, Yoyo on its way back at 10 - 2.5 = 7.5, and
// Incremental at 10 + 2.5 = 12.5 since it goes on from the first end. An even number of Yoyo loops
// ends on the start, an odd number on the end.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"RestartTwice", 2, LoopType::Restart, 2.5f, 10.0f},
                      LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 7.5f, 0.0f},
                      LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 7.5f, 10.0f},
                      LoopCase{"IncrementalTwice", 2, LoopType::Incremental, 12.5f, 20.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilAskedAndThenEndTheirLoop) {
    float value = 0.0f;
    const Tween tween =
        FloatTo(value, 10.0f, 1.0f).Repeat(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Step(60 * 7 + 30); // half way back in the eighth loop
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(value, 5.0f, Near);
    EXPECT_TRUE(journal.empty());
    tween.Complete();
    EXPECT_EQ(value, 0.0f); // the end of a backwards loop is the start
    EXPECT_EQ(journal, Entries{"complete"});
    EXPECT_FALSE(tween.IsActive());
}

// ---- Clocks ----

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsFrozen) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f);
    FloatTo(unscaled, 1.0f, 1.0f).UseRealTime();
    // A time scale of 0 stops the game's clock, yet frames keep coming, and the real-time tween
    // lives on those.
    GetTime().SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, Near);
    GetTime().SetTimeScale(2.0f);
    Step(15);
    // 15 frames at double speed are 0.5 s of game time but only 0.25 s of real time.
    EXPECT_NEAR(scaled, 0.5f, Near);
    EXPECT_NEAR(unscaled, 0.75f, Near);
}

// ---- Kill and complete ----

TEST_F(TweenTest, KillStaysWhereItIs) {
    float value = 0.0f;
    const Tween tween =
        FloatTo(value, 1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(30);
    tween.Kill();
    const float stopped = value;
    Step(60);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(journal, Entries{"kill"});
    EXPECT_FALSE(tween.IsActive());
    // The handle is dead by now, so neither call may fire a callback a second time.
    tween.Kill();
    tween.Complete();
    EXPECT_EQ(journal, Entries{"kill"});
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
    float value = 0.0f;
    const Tween tween =
        FloatTo(value, 1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(10);
    tween.Kill(true);
    EXPECT_EQ(value, 1.0f);
    // Completion is reported before the kill.
    EXPECT_EQ(journal, (Entries{"complete", "kill"}));
}

TEST_F(TweenTest, CompleteCallsBackOnceEvenWhenKilledWithCompleteAfterwards) {
    float value = 0.0f;
    // KeepWhenDone leaves the finished tween alive, so the later calls reach a real tween and
    // still must not complete it again.
    const Tween tween = FloatTo(value, 1.0f, 1.0f).KeepWhenDone().OnComplete(Note("complete"));
    tween.Complete(); // before it even started: reads the start value, then ends
    EXPECT_EQ(value, 1.0f);
    tween.Complete();
    tween.Kill(true);
    EXPECT_EQ(Count("complete"), 1u);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
    float first = 0.0f;
    const Tween stale = FloatTo(first, 1.0f, 1.0f);
    stale.Kill();
    Step(); // frees the record
    float second = 0.0f;
    const Tween fresh = FloatTo(second, 1.0f, 1.0f);
    // None of these may touch the new tween. A delay or pause that got through would leave its
    // value at 0 below.
    stale.Kill();
    stale.Pause();
    stale.Delay(5.0f);
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Step(30);
    EXPECT_NEAR(second, 0.5f, Near);
}

TEST_F(TweenTest, KeepWhenDoneKeepsCompletionQueryable) {
    float fill = 0.0f;
    const Tween tween = FloatTo(fill, 1.0f, 0.3f).KeepWhenDone();
    // 0.3 s is 18 frames, so this is half way.
    Step(9);
    EXPECT_FALSE(tween.IsComplete());
    // A completion callback set while it runs still fires.
    tween.OnComplete(Note("complete"));
    Step(9);
    // A kept tween stays active once complete but no longer counts as playing. It remains so until
    // it is killed.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    Step(30);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(Count("complete"), 1u);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenTest, TweenIsGoneAfterCompletingUnlessKept) {
    float value = 0.0f;
    const Tween tween = FloatTo(value, 1.0f, 0.5f).OnKill(Note("kill"));
    Step(30);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    // The kill callback also runs when a tween ends by itself and is removed, not only on an
    // explicit Kill.
    EXPECT_EQ(journal, Entries{"kill"});
    EXPECT_EQ(Tweens().GetActiveCount(), 0u);
}

// ---- Pause, rewind, restart ----

TEST_F(TweenTest, PausePlayRewindAndRestart) {
    float value = 0.0f;
    // Kept when done, so that it can be restarted after completing at the end of this test.
    const Tween tween = FloatTo(value, 1.0f, 1.0f).Delay(0.5f).KeepWhenDone();
    Step(60);
    EXPECT_NEAR(value, 0.5f, Near);
    tween.Pause();
    Step(30);
    EXPECT_NEAR(value, 0.5f, Near);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Step(15);
    EXPECT_NEAR(value, 0.75f, Near);
    // The 0.5 s of delay are not part of the elapsed time.
    EXPECT_NEAR(tween.Elapsed(), 0.75f, Near);

    // Rewind writes the start value back at once and leaves the tween paused until it is played or
    // restarted.
    tween.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    Step(30);
    EXPECT_EQ(value, 0.0f);

    tween.Restart(); // waits its delay again
    Step(29);
    EXPECT_EQ(value, 0.0f);
    // 60 frames after the restart: 30 went into the delay, and 30 are half of the run.
    Step(31);
    EXPECT_NEAR(value, 0.5f, Near);
    Step(30);
    EXPECT_TRUE(tween.IsComplete());
    tween.Restart();
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTest, DurationAndElapsed) {
    float value = 0.0f;
    const Tween tween = FloatTo(value, 1.0f, 0.5f).Repeat(3).Delay(1.0f);
    // Three loops of 0.5 s; the delay is not counted. With false the call reports a single loop.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    Step(60 + 42);
    // Of the 102 frames 60 are delay, which leaves 0.7 s. Without its first full loop of 0.5 s
    // that is 0.2 s into the second.
    EXPECT_NEAR(tween.Elapsed(), 0.7f, Near);
    EXPECT_NEAR(tween.Elapsed(false), 0.2f, Near);
    EXPECT_EQ(FloatTo(value, 1.0f, 1.0f).Repeat(-1).Duration(),
              std::numeric_limits<float>::infinity());
    // An empty handle refers to no tween and reports 0.
    EXPECT_EQ(Tween{}.Duration(), 0.0f);
}

// ---- Targets and lifetime ----

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    int image = 0;
    int source = 0;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // The address serves as a key that groups tweens, so two tweens can share one tag.
    FloatTo(a, 1.0f, 1.0f).Tag(&image).OnComplete(Note("a"));
    FloatTo(b, 1.0f, 1.0f).Tag(&image).OnComplete(Note("b"));
    const Tween other = FloatTo(c, 1.0f, 1.0f).Tag(&source);
    Step(30);
    EXPECT_TRUE(Tweens().IsTweening(&image));
    // Returns how many it stopped. With true they jump to their ends, and their callbacks run in
    // the order they were made.
    EXPECT_EQ(Tweens().KillByTarget(&image, true), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(journal, (Entries{"a", "b"}));
    EXPECT_FALSE(Tweens().IsTweening(&image));
    EXPECT_TRUE(Tweens().IsTweening(&source));
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(Tweens().KillByTarget(&image), 0);
    // Null matches no tween.
    EXPECT_EQ(Tweens().KillByTarget(nullptr), 0);
}

TEST_F(TweenTest, PausedTweenStillCountsAsTweeningItsTarget) {
    int target = 0;
    float value = 0.0f;
    FloatTo(value, 1.0f, 1.0f).Tag(&target).Pause();
    EXPECT_TRUE(Tweens().IsTweening(&target));
}

// Counts how often a tween wrote to it; the tween's setter reaches it through a raw pointer.
class Gauge : public Component {
public:
    void Set(float v) {
        value = v;
        ++writes;
    }
    float value = 0.0f;
    int writes = 0;
};

TEST_F(TweenTest, TweenLinkedToADestroyedObjectNeverTouchesItAgain) {
    GameObject& object = GetEngine().CreateGameObject("Gauge");
    Gauge* gauge = &object.AddComponent<Gauge>();
    // Lives outside the gauge, so calls can still be counted after the object has been freed.
    int setterCalls = 0;
    const Tween tween = Tweens()
                            .To([gauge] { return gauge->value; },
                                [gauge, &setterCalls](float v) {
                                    ++setterCalls;
                                    gauge->Set(v);
                                },
                                1.0f, 1.0f)
                            .BindTo(*gauge)
                            .OnUpdate(Note("update"))
                            .OnComplete(Note("complete"))
                            .OnKill(Note("kill"));
    // A transform shortcut is linked to its object by itself.
    const Tween move = TweenPosition(object.GetTransform(), Vector3{1.0f, 0.0f, 0.0f}, 1.0f);
    Step(10);
    const int before = setterCalls;
    journal.clear();
    Destroy(object);
    Step(); // the destroy takes effect at the end of this frame; the tween still writes
    const int atDestroy = setterCalls;
    EXPECT_EQ(atDestroy, before + 1);
    journal.clear();
    Step(120); // the object is freed: any write would be a use after free
    EXPECT_EQ(setterCalls, atDestroy);
    // The tween ends silently: not even its kill callback runs, as such a callback might reach
    // into the dead object.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(move.IsActive());
    tween.Complete();
    tween.Kill(true);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, CompletingALinkedTweenOfADestroyedObjectDoesNothing) {
    GameObject& object = GetEngine().CreateGameObject("Moved");
    const Transform* transform = &object.GetTransform();
    const Tween move = TweenPosition(object.GetTransform(), Vector3{1.0f, 0.0f, 0.0f}, 1.0f)
                           .OnComplete(Note("complete"));
    EXPECT_TRUE(Tweens().IsTweening(transform));
    Destroy(object);
    Step();
    // The pointer is only compared as a key here; the Transform behind it no longer exists.
    EXPECT_FALSE(Tweens().IsTweening(transform));
    // Completing would write the end position, so a tween whose object is gone must skip both the
    // jump and its callback.
    move.Kill(true);
    EXPECT_TRUE(journal.empty());
}

// ---- Callbacks that change things ----

TEST_F(TweenTest, KillingFromInsideItsOwnCallbacksIsSafe) {
    float value = 0.0f;
    Tween fromComplete;
    // KeepWhenDone keeps the tween alive inside its own completion. The Kill(true) there must end
    // it without completing it again, or the callback would call itself without end.
    fromComplete = FloatTo(value, 1.0f, 0.5f).KeepWhenDone().OnKill(Note("kill"));
    fromComplete.OnComplete([&] {
        journal.push_back("complete");
        fromComplete.Kill(true);
    });
    float other = 0.0f;
    Tween fromUpdate;
    fromUpdate = FloatTo(other, 1.0f, 1.0f).OnComplete(Note("other complete"));
    fromUpdate.OnUpdate([&] {
        // Passes the limit at about frame 16, where the value is 16 / 60 = 0.267. The kill then
        // takes effect from inside the update.
        if (other > 0.25f) {
            fromUpdate.Kill();
        }
    });
    Step(60);
    EXPECT_EQ(journal, (Entries{"complete", "kill"}));
    EXPECT_FALSE(fromComplete.IsActive());
    EXPECT_FALSE(fromUpdate.IsActive());
    EXPECT_LT(other, 0.3f);
}

TEST_F(TweenTest, StartingTweensFromCallbacksChainsThem) {
    // A ping-pong that restarts itself from its completion, as a looping mover does.
    float value = 0.0f;
    int starts = 0;
    std::function<void()> start = [&] {
        ++starts;
        value = 0.0f;
        // Hands the tween a copy of the function. The copies refer to the local variables, so
        // those must outlive the last tween.
        FloatTo(value, 1.0f, 0.5f).OnComplete(start);
    };
    start();
    // Each run takes 30 frames, so the fourth completion in frame 120 makes the fifth start. 12
    // further frames give 12 / 30 = 0.4.
    Step(30 * 4 + 12);
    EXPECT_EQ(starts, 5);
    // Each new tween advances from the frame after the one that made it.
    EXPECT_NEAR(value, 0.4f, Near);
}

TEST_F(TweenTest, ReplacingItsOwnCallbackWhileRunningIsSafe) {
    float value = 0.0f;
    Tween tween;
    tween = FloatTo(value, 1.0f, 1.0f);
    tween.OnUpdate([&] {
        journal.push_back("first");
        // Replaces the function that is just being executed. It has to stay alive until it
        // returns, and the new one is first called in the next frame.
        tween.OnUpdate(Note("second"));
    });
    Step(3);
    EXPECT_EQ(journal, (Entries{"first", "second", "second"}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    float thrower = 0.0f;
    float other = 0.0f;
    FloatTo(thrower, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    FloatTo(other, 1.0f, 1.0f);
    Step(30);
    EXPECT_TRUE(GetLog().Contains("boom", LogLevel::Error));
    // A throwing callback does not stop its own tween, which goes on writing values.
    EXPECT_NEAR(thrower, 0.5f, Near);
    EXPECT_NEAR(other, 0.5f, Near);
}

TEST_F(TweenTest, ThrowingSetterStopsOnlyThatTween) {
    float other = 0.0f;
    Tweens().To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f,
                1.0f);
    FloatTo(other, 1.0f, 1.0f);
    Step(30);
    EXPECT_TRUE(GetLog().Contains("bad setter", LogLevel::Error));
    // A throwing setter removes its tween at the first write, so there is one error and not one
    // per frame. Only the other tween is left in the count.
    EXPECT_EQ(GetLog().Count(LogLevel::Error), 1u);
    EXPECT_NEAR(other, 0.5f, Near);
    EXPECT_EQ(Tweens().GetActiveCount(), 1u);
}

// ---- Routines ----

class Waiter : public Component {
public:
    // Takes the handle by value: the coroutine keeps its own copy across the wait, where a
    // reference might outlive what it refers to.
    Routine WaitFor(Tween tween) {
        co_await tween;
        resumedAtFrame = GetTime().GetFrameCount();
    }
    std::uint64_t resumedAtFrame = 0;
};

TEST_F(TweenTest, RoutineAwaitingATweenResumesWhenItCompletesOrIsKilled) {
    Waiter& waiter = GetEngine().CreateGameObject("Waiter").AddComponent<Waiter>();
    float a = 0.0f;
    float b = 0.0f;
    const Tween completes = FloatTo(a, 1.0f, 0.5f);
    // Ten seconds long, so within this test only the kill can wake its routine.
    const Tween killed = FloatTo(b, 1.0f, 10.0f);
    waiter.StartRoutine(waiter.WaitFor(completes));
    Waiter& other = GetEngine().CreateGameObject("Other").AddComponent<Waiter>();
    other.StartRoutine(other.WaitFor(killed));
    Step(29);
    EXPECT_EQ(waiter.resumedAtFrame, 0u);
    Step(); // completes in this frame's tween step, after routines ran
    Step();
    EXPECT_EQ(waiter.resumedAtFrame, 31u);
    EXPECT_EQ(other.resumedAtFrame, 0u);
    killed.Kill();
    // The kill came between frames, so the routine already goes on in this frame, 32. The tween
    // that completed inside frame 30 woke its routine one frame later.
    Step();
    EXPECT_EQ(other.resumedAtFrame, 32u);
}

TEST_F(TweenTest, AwaitingAFinishedTweenGoesOnAtOnce) {
    Waiter& waiter = GetEngine().CreateGameObject("Waiter").AddComponent<Waiter>();
    // Brings the frame count to 1, so that a resume can be told from the field's initial 0. No
    // step follows the start, hence the routine went on immediately.
    Step();
    waiter.StartRoutine(waiter.WaitFor(Tween{}));
    EXPECT_EQ(waiter.resumedAtFrame, 1u);
}

// ---- Value types ----

TEST_F(TweenTest, CountersRoundAndSaturateInsteadOfWrapping) {
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    // OutBack swings past the end: up, the counter stops at the largest value; down, at 0.
    std::uint64_t up = Max - 100;
    Tweens()
        .To([&] { return up; }, [&](std::uint64_t v) { up = v; }, Max - 1, 1.0f)
        .Easing(Ease::OutBack);
    std::uint64_t down = 100;
    Tweens()
        .To([&] { return down; }, [&](std::uint64_t v) { down = v; }, std::uint64_t{0}, 1.0f)
        .Easing(Ease::OutBack);
    int rounded = 0;
    Tweens().To([&] { return rounded; }, [&](int v) { rounded = v; }, 3, 1.0f).Easing(Ease::Linear);
    Step(10);
    EXPECT_EQ(down, 38u); // 100 - 100 * 0.618
    // Half way OutBack is at about 1.088 of the distance: up would land some 8 past the largest
    // value and down at about -9. Wrapped around, they would show a tiny and a huge number
    // instead.
    Step(20);
    EXPECT_EQ(up, Max);
    EXPECT_EQ(down, 0u);
    Step(6);
    EXPECT_EQ(rounded, 2); // 1.8, rounded rather than cut
    Step(24);
    EXPECT_EQ(up, Max - 1);
    EXPECT_EQ(down, 0u);
    EXPECT_EQ(rounded, 3);
}

TEST_F(TweenTest, LargeCountersStayExact) {
    // Around 10^18 neighbouring doubles are 128 apart, so a value passed through one would lose
    // the final 1. The exact comparison below would catch it.
    std::uint64_t counter = 1'000'000'000'000'000'001ull;
    Tweens()
        .To([&] { return counter; }, [&](std::uint64_t v) { counter = v; }, counter + 1'000'000ull,
            1.0f)
        .Easing(Ease::Linear);
    Step(30);
    EXPECT_EQ(counter, 1'000'000'000'000'500'001ull);
}

TEST_F(TweenTest, TweensVectorsColorsAndRotations) {
    Vector2 anchored{0.0f, 0.0f};
    Color tint = Color::White();
    Quaternion turn = Quaternion::Identity();
    Tweens()
        .To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{10.0f, -4.0f}, 1.0f)
        .Easing(Ease::Linear);
    Tweens()
        .To([&] { return tint; }, [&](Color c) { tint = c; }, Color::Red().WithAlpha(0.0f), 1.0f)
        .Easing(Ease::Linear);
    Tweens()
        .To([&] { return turn; }, [&](Quaternion q) { turn = q; },
            Quaternion::Euler(0.0f, 90.0f, 0.0f), 1.0f)
        .Easing(Ease::Linear);
    Step(30);
    EXPECT_NEAR(anchored.x, 5.0f, Near);
    EXPECT_NEAR(anchored.y, -2.0f, Near);
    // White to transparent red takes green and alpha from 1 to 0, so both are at 0.5 half way.
    EXPECT_NEAR(tint.g, 0.5f, Near);
    EXPECT_NEAR(tint.a, 0.5f, Near);
    EXPECT_NEAR(Quaternion::Angle(turn, Quaternion::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.05f);
}

// ---- Bad input ----

TEST_F(TweenTest, BadDurationsAreWarnedAboutAndCountAsZero) {
    float value = 0.0f;
    // Neither NaN nor a negative delay stops the tween: with both counted as 0 it reaches its end
    // and completes in the first frame.
    const Tween tween = FloatTo(value, 1.0f, std::nanf("")).Delay(-2.0f).OnComplete(Note("done"));
    EXPECT_TRUE(GetLog().Contains("finite number of seconds", LogLevel::Warning));
    Step();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(journal, Entries{"done"});
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ZeroDurationEndlessLoopDoesNotHang) {
    float value = 0.0f;
    const Tween tween = FloatTo(value, 1.0f, 0.0f).Repeat(-1).OnComplete(Note("done"));
    // Any number of zero-length loops fits into one frame, so stepping must not try to work them
    // all off. The value rests on the end and the tween goes on playing without completing.
    Step(3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_TRUE(journal.empty());
}

// Handles from an earlier engine (class-wide state kept across scenes or tests) must not reach
// the tweens of a later one, whose records start from the same slots.
TEST(TweenAcrossEngines, HandleFromAnEarlierEngineReachesNothing) {
    float first = 0.0f;
    Tween stale;
    {
        Engine engine;
        // The engine goes out of scope with the block while the handle lives on, so the handle has
        // to notice that its tween system is gone.
        stale = TweenSystem::Of(engine).To([&] { return first; }, [&](float v) { first = v; }, 1.0f,
                                           1.0f);
    }
    EXPECT_FALSE(stale.IsActive());
    Engine engine;
    float second = 0.0f;
    const Tween fresh = TweenSystem::Of(engine)
                            .To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f)
                            .Easing(Ease::Linear);
    stale.Kill();
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    engine.Step(30);
    // The new tween ran undisturbed for half its time, although the old handle was told to kill.
    EXPECT_NEAR(second, 0.5f, Near);
    EXPECT_EQ(first, 0.0f);
}

} // namespace
} // namespace Tovel::Engine::TweenTesting

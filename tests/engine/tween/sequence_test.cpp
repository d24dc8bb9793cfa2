/*
 * Checks how a Sequence places tweens, waits and callbacks on one timeline and plays them as a
 * unit. Each test builds a sequence, steps the engine by whole frames of 1/60 s and compares
 * values or the fixture's journal with the frame at which they are due. Building has to be
 * finished before the first step, because a started sequence refuses additions. Once appended, a
 * tween answers to its sequence and no longer to its own handle.
 */
#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine::TweenTesting {
namespace {

using Entries = std::vector<std::string>;

constexpr float Near = 1e-4f;

class SequenceTest : public TweenFixture {
protected:
    // Journals "name start" and "name end" with the sequence's clock in frames.
    Tween Timed(float& value, const std::string& name, float duration) {
        // The callbacks hold a copy of the name but only a pointer to the fixture, whose journal
        // they write to when they run.
        return FloatTo(value, 1.0f, duration)
            .OnStart([this, name] { journal.push_back(name + " start @" + Frame()); })
            .OnComplete([this, name] { journal.push_back(name + " end @" + Frame()); });
    }
    std::function<void()> NoteAt(std::string name) {
        return [this, name] {
            journal.push_back(name + " @" + Frame());
        };
    }
    std::string Frame() { return std::to_string(GetTime().GetFrameCount()); }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackRunInTimelineOrder) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    // Timeline: a runs 0 to 1 s, b is joined at a's start and runs 0 to 0.5 s, the wait reaches
    // 1.5 s, the callback sits there, and c runs 1.5 to 2.5 s.
    sequence.Append(Timed(a, "a", 1.0f))
        .Join(Timed(b, "b", 0.5f))
        .AppendWait(0.5f)
        .AppendCallback(NoteAt("callback"))
        .Append(Timed(c, "c", 1.0f));
    sequence.OnComplete(NoteAt("sequence end"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    Step(30);
    EXPECT_NEAR(a, 0.5f, Near);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    Step(120);
    // At 60 frames a second 1.5 s is frame 90, where the callback comes before c because it was
    // appended first. At frame 150 the child's end is reported before that of the sequence.
    EXPECT_EQ(journal, (Entries{"a start @1", "b start @1", "b end @30", "a end @60",
                                "callback @90", "c start @90", "c end @150", "sequence end @150"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenItsTurnComes) {
    GameObject& object = GetEngine().CreateGameObject("Bouncer");
    Transform& transform = object.GetTransform();
    const Sequence bounce = Tweens().CreateSequence();
    // The second tween must start from 1.2, which the scale reaches only while the sequence plays.
    // Had it read its start while being built, it would run from 1 to 1 and show nothing.
    bounce.Append(TweenScale(transform, 1.2f, 0.25f).Easing(Ease::Linear))
        .Append(TweenScale(transform, 1.0f, 0.25f).Easing(Ease::Linear));
    Step(15); // 0.25 s: the first has just ended
    EXPECT_NEAR(transform.GetLocalScale().x, 1.2f, Near);
    Step(9); // 0.4 s
    // 0.4 s is 0.15 s into the second tween, 0.6 of its 0.25 s, so the scale is 1.2 - 0.12 = 1.08.
    EXPECT_NEAR(transform.GetLocalScale().x, 1.2f - 0.2f * 0.6f, Near);
    Step(6);
    EXPECT_EQ(transform.GetLocalScale(), Vector3::One());
}

TEST_F(SequenceTest, InsertAndPrependWaitPlaceTweensInTime) {
    float early = 0.0f;
    float late = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    // Insert takes absolute times, so the order of these calls does not matter. PrependWait then
    // shifts what is already placed by 0.5 s: early to 0.5, the callback to 0.75 and late to 1.0,
    // which ends the sequence at 1.5 s.
    sequence.Insert(0.5f, Timed(late, "late", 0.5f))
        .Insert(0.0f, Timed(early, "early", 0.25f))
        .InsertCallback(0.25f, NoteAt("callback"))
        .PrependWait(0.5f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Step(90);
    EXPECT_EQ(journal, (Entries{"early start @30", "early end @45", "callback @45",
                                "late start @60", "late end @90"}));
}

TEST_F(SequenceTest, RestartLoopsBeginEachLoopFromTheStart) {
    GameObject& object = GetEngine().CreateGameObject("Shine");
    Transform& transform = object.GetTransform();
    int callbacks = 0;
    const Sequence shine = Tweens().CreateSequence();
    shine
        .Append(
            TweenLocalPosition(transform, Vector3{10.0f, 0.0f, 0.0f}, 1.0f).Easing(Ease::Linear))
        .AppendWait(0.5f)
        .AppendCallback([&] { ++callbacks; })
        .Repeat(-1);
    // One loop lasts 1.5 s, or 90 frames, with the callback at its very end.
    Step(85); // waiting at the end
    EXPECT_NEAR(transform.GetLocalPosition().x, 10.0f, Near);
    EXPECT_EQ(callbacks, 0);
    Step(35); // 0.5 s into the second loop
    EXPECT_EQ(callbacks, 1);
    // The second loop runs from 0 again. If it read its start afresh it would find the 10 left by
    // the first loop and stand still.
    EXPECT_NEAR(transform.GetLocalPosition().x, 5.0f, Near);
    Step(60 * 3 + 30); // 5.5 s: three loops done
    EXPECT_EQ(callbacks, 3);
    EXPECT_TRUE(shine.IsPlaying());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float a = 0.0f;
    float b = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(FloatTo(a, 1.0f, 0.5f)).Append(FloatTo(b, 1.0f, 0.5f));
    // The second of the two loops runs from 1.0 s back to 0, so the whole takes 2 s and ends on
    // the start values.
    sequence.Repeat(2, LoopType::Yoyo);
    // Frame 75 is 1.25 s, which is 0.25 s into the way back and half way through the second tween.
    Step(60 + 15); // back through the second tween
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, Near);
    Step(30); // back through the first
    EXPECT_NEAR(a, 0.5f, Near);
    EXPECT_EQ(b, 0.0f);
    Step(15);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillStopsEveryTweenInIt) {
    float a = 0.0f;
    float b = 0.0f;
    const Tween first = FloatTo(a, 1.0f, 1.0f);
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(first).Join(FloatTo(b, 1.0f, 1.0f)).OnKill(Note("kill"));
    Step(30);
    sequence.Kill();
    const float stoppedA = a;
    const float stoppedB = b;
    Step(60);
    EXPECT_EQ(a, stoppedA);
    EXPECT_EQ(b, stoppedB);
    // Only the sequence's kill callback runs; stopping it this way counts as no completion.
    EXPECT_EQ(journal, Entries{"kill"});
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(Tweens().GetActiveCount(), 0u);
}

TEST_F(SequenceTest, CompleteJumpsEverythingToTheEndWithItsCallbacksOnce) {
    float a = 0.0f;
    float b = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(FloatTo(a, 1.0f, 1.0f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(FloatTo(b, 1.0f, 1.0f).OnComplete(Note("b")))
        .OnComplete(Note("sequence"));
    Step(10);
    // Only 10 of 120 frames have run, so the jump has to pass a's end, the callback and b's whole
    // run, in timeline order.
    sequence.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(journal, (Entries{"a", "callback", "b", "sequence"}));
    Step(60);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(SequenceTest, KillingTheSequenceFromInsideItStopsTheRest) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Sequence fromChild = Tweens().CreateSequence();
    // The lambda captures the handle itself by reference, so the variable must outlive the
    // sequence's callbacks.
    fromChild.Append(FloatTo(a, 1.0f, 0.5f).OnComplete([&] { fromChild.Kill(); }))
        .Append(Timed(b, "b", 0.5f));
    Sequence fromCallback = Tweens().CreateSequence();
    fromCallback
        .AppendCallback([&] {
            fromCallback.Kill();
            // Making a tween from inside the frame's tween step is fine too.
            FloatTo(c, 1.0f, 0.5f);
        })
        .Append(Timed(b, "b2", 0.5f));
    // From frame 2 to 16 the new tween gets 15 steps, 0.25 s of its 0.5 s.
    Step(16); // the new tween was made in frame 1 and has run since frame 2
    EXPECT_NEAR(c, 0.5f, Near);
    Step(44);
    EXPECT_EQ(a, 1.0f);
    // Neither b nor b2 may start: a ends in frame 30 and kills its sequence before b's turn, and
    // the other sequence dies in its first callback.
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(fromChild.IsActive());
    EXPECT_FALSE(fromCallback.IsActive());
}

TEST_F(SequenceTest, TweensInsideAreControlledOnlyThroughTheSequence) {
    float a = 0.0f;
    const Tween inner = FloatTo(a, 1.0f, 1.0f);
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(inner);
    // Both calls are ignored, since pausing or stopping one child would break the shared timeline.
    inner.Kill();
    inner.Pause();
    Step(30);
    EXPECT_NEAR(a, 0.5f, Near);
    EXPECT_TRUE(inner.IsActive());
    // The sequence owns it: it may not go into a second one, nor run on its own.
    const Sequence other = Tweens().CreateSequence();
    other.Append(inner);
    EXPECT_TRUE(GetLog().Contains("belongs to no sequence", LogLevel::Warning));
    EXPECT_EQ(Tweens().GetActiveCount(), 2u);
}

TEST_F(SequenceTest, AddingAfterTheStartIsRefused) {
    float a = 0.0f;
    float b = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(FloatTo(a, 1.0f, 1.0f));
    Step();
    const Tween late = FloatTo(b, 1.0f, 1.0f);
    sequence.Append(late);
    EXPECT_TRUE(GetLog().Contains("has started", LogLevel::Warning));
    // The refused tween does not lengthen the sequence.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    Step(30);
    EXPECT_NEAR(b, 0.5f, Near); // still runs by itself
}

TEST_F(SequenceTest, EndlessTweenInsideASequencePlaysOnce) {
    float a = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    // A child without an end would leave the sequence without one too, so the endless repeat is
    // dropped with a warning and the sequence completes after 0.5 s.
    sequence.Append(FloatTo(a, 1.0f, 0.5f).Repeat(-1)).OnComplete(Note("done"));
    EXPECT_TRUE(GetLog().Contains("plays once", LogLevel::Warning));
    Step(30);
    EXPECT_EQ(journal, Entries{"done"});
}

TEST_F(SequenceTest, NestedSequencesPlayAsOne) {
    float a = 0.0f;
    float b = 0.0f;
    const Sequence inner = Tweens().CreateSequence();
    inner.Append(FloatTo(a, 1.0f, 0.5f)).Append(FloatTo(b, 1.0f, 0.5f));
    const Sequence outer = Tweens().CreateSequence();
    // One outer loop is 0.5 s of waiting plus the inner 1.0 s, 90 frames. In it a moves from 0.5
    // to 1.0 s and b from 1.0 to 1.5 s.
    outer.AppendWait(0.5f).Append(inner).Repeat(2);
    Step(60);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    Step(15);
    EXPECT_NEAR(b, 0.5f, Near);
    // Frame 105 is 1.75 s. The second loop is still in its wait, yet both values have already been
    // put back.
    Step(30); // 0.25 s into the second loop: back on the start values
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // Frame 135 is 0.75 s into the second loop, half way through a.
    Step(30);
    EXPECT_NEAR(a, 0.5f, Near);
    Step(45);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, LinkedTweenInsideASequenceIsSkippedOnceItsObjectDies) {
    GameObject& object = GetEngine().CreateGameObject("Gone");
    float after = 0.0f;
    const Sequence sequence = Tweens().CreateSequence();
    sequence.Append(TweenScale(object.GetTransform(), 2.0f, 0.5f))
        .Append(FloatTo(after, 1.0f, 0.5f));
    Step(10);
    Destroy(object);
    // The 70 frames in all cover the 1.0 s timeline, so the tween behind the dead one must have
    // reached its end.
    Step(60); // a write to the freed transform would be a use after free
    EXPECT_EQ(after, 1.0f);
}

} // namespace
} // namespace Tovel::Engine::TweenTesting

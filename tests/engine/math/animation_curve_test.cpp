/*
 * Pins down how AnimationCurve turns keys into values: cubic Hermite interpolation between
 * neighbouring keys, the first value held before the first key, and a wrap mode past the last. The
 * fields of Keyframe are, in order, time, value, in tangent and out tangent. The expected numbers
 * follow from the Hermite weights, which in the middle of a segment are 1/2 for both values, and
 * 1/8 and -1/8 for the two tangents times the segment's length.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel::Engine {
namespace {

TEST(AnimationCurve, NoKeyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // The tangents of 5 must have no effect: with a single key there is no segment to shape.
    const AnimationCurve one({Keyframe{2.0f, 7.0f, 5.0f, 5.0f}});
    for (const float t : {-10.0f, 2.0f, 3.0f, 100.0f}) {
        EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
    }
}

TEST(AnimationCurve, LinearIsAStraightLineHeldOutsideItsKeys) {
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    const std::pair<float, float> cases[] = {{-5.0f, 2.0f}, {1.0f, 2.0f},  {1.5f, 3.0f},
                                             {2.0f, 4.0f},  {2.75f, 5.5f}, {3.0f, 6.0f},
                                             {9.0f, 6.0f}};
    for (const auto& [t, v] : cases) {
        EXPECT_NEAR(line.Evaluate(t), v, 1e-5f) << t;
    }
    // Both ends at the same time would make a segment of zero length and a division by zero in the
    // slope, so a single key is kept, the one with the first value.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 6.0f).Keys().size(), 1u);
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 6.0f).Evaluate(5.0f), 2.0f);
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndSymmetric) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // Flat tangents reduce the Hermite form to 3t^2 - 2t^3, here 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f); // smoothstep
    EXPECT_NEAR(ease.Evaluate(0.75f), 1.0f - 0.15625f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);
}

TEST(AnimationCurve, HermiteUsesTheOutTangentOfTheFirstKeyAndTheInTangentOfTheNext) {
    // Slopes 1 leaving the first key and -1 arriving at the second: a bump of height 0.25.
    const AnimationCurve bump(
        {Keyframe{0.0f, 0.0f, 99.0f, 1.0f}, Keyframe{1.0f, 0.0f, -1.0f, 99.0f}});
    // 1/8 * 1 - 1/8 * -1 = 0.25. The tangents of 99 lie on the outer sides of the two keys, so
    // picking the wrong side would show at once.
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.25f, 1e-6f);
    // Tangents scale with the segment's length.
    const AnimationCurve longer(
        {Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, Keyframe{2.0f, 0.0f, -1.0f, 0.0f}});
    // The segment is 2 long, so both tangents count double: 1/8 * 2 + 1/8 * 2 = 0.5.
    EXPECT_NEAR(longer.Evaluate(1.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, KeysAreSortedAndSegmentsChosenByTime) {
    AnimationCurve curve({Keyframe{2.0f, 10.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 0.0f}});
    curve.AddKey(Keyframe{1.0f, 20.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].time, 1.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    // With flat tangents the middle of a segment is the mean of its two values: (0 + 20) / 2 here
    // and (20 + 10) / 2 at 1.5. An unsorted key list would give other pairs.
    EXPECT_NEAR(curve.Evaluate(0.5f), 10.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 20.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentStepsInsteadOfGivingNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    // NaN compares false with every time, so it needs a defined result of its own: the first key's
    // value.
    EXPECT_EQ(step.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

// Copies share their keys until one changes; a change never reaches the other copies.
TEST(AnimationCurve, ChangingACopyLeavesTheOriginalAndOtherCopiesAlone) {
    const AnimationCurve original = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    AnimationCurve keyed = original;
    AnimationCurve wrapped = original;
    const AnimationCurve untouched = original;
    keyed.AddKey(Keyframe{0.5f, 100.0f, 0.0f, 0.0f});
    wrapped.SetPostWrapMode(AnimationCurve::WrapMode::Loop);
    AnimationCurve fromEmpty;
    fromEmpty.AddKey(Keyframe{0.0f, 3.0f, 0.0f, 0.0f});

    EXPECT_EQ(keyed.Keys().size(), 3u);
    EXPECT_NEAR(keyed.Evaluate(0.5f), 100.0f, 1e-5f);
    // The loop maps 1.5 back to 0.5, where the line is at 5. The clamped copies below stay at 10
    // for the same time.
    EXPECT_NEAR(wrapped.Evaluate(1.5f), 5.0f, 1e-5f);
    for (const AnimationCurve* curve : {&original, &untouched}) {
        EXPECT_EQ(curve->Keys().size(), 2u);
        EXPECT_NEAR(curve->Evaluate(0.5f), 5.0f, 1e-5f);
        EXPECT_EQ(curve->GetPostWrapMode(), AnimationCurve::WrapMode::Clamp);
        EXPECT_NEAR(curve->Evaluate(1.5f), 10.0f, 1e-5f);
    }
    EXPECT_NEAR(keyed.Evaluate(1.5f), 10.0f, 1e-5f) << "the key does not bring the wrap along";
    EXPECT_EQ(fromEmpty.Evaluate(7.0f), 3.0f);
    EXPECT_TRUE(AnimationCurve().Keys().empty());
}

TEST(AnimationCurve, PostWrapModesRepeatTheKeysSpan) {
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
    EXPECT_NEAR(curve.Evaluate(4.0f), 10.0f, 1e-5f) << "clamped by default";
    curve.SetPostWrapMode(AnimationCurve::WrapMode::Loop);
    // The keys span 2, from 1 to 3. Time 4 is 3 past the first key, which leaves 1 after a whole
    // span, so the curve is read at 2.
    EXPECT_NEAR(curve.Evaluate(4.0f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(102.0f), 5.0f, 1e-4f) << "51 spans later";
    EXPECT_NEAR(curve.Evaluate(0.0f), 0.0f, 1e-5f) << "before the first key it still holds";
    curve.SetPostWrapMode(AnimationCurve::WrapMode::PingPong);
    // A round trip is two spans, 4 long. 3.5 is 2.5 past the first key, so 0.5 into the way back,
    // and is read at 2.5.
    EXPECT_NEAR(curve.Evaluate(3.5f), 7.5f, 1e-5f) << "on the way back";
    EXPECT_NEAR(curve.Evaluate(5.5f), 2.5f, 1e-5f) << "and forth again";
    // Infinity has no remainder, so wrapping it would give NaN; the last value is held instead.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 10.0f);
}

} // namespace
} // namespace Tovel::Engine

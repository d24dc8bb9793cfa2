/*
 * Checks the ready-made Transform tweens: punches, jumps, rotations and plain moves and scales.
 * Each test creates an object, starts a shortcut on its Transform and samples the result at frames
 * where the shape has a known value. Points on the way are compared with a tolerance, while the
 * landing of a punch or jump is compared exactly, so that repeated effects leave no drift behind.
 * The shortcuts register the Transform as their target, which is how the tween system finds them
 * again.
 */
#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Tovel::Engine::TweenTesting {
namespace {

constexpr float Near = 1e-4f;

struct PunchCase {
    const char* name;
    float duration;
    int vibrato;
    // Limits the swing to the far side of the start: the test allows at most this fraction of the
    // punch, and 0 means it does not cross the start.
    float elasticity;
};

class PunchTest : public TweenFixture, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTest, ShakesWithinItsBoundsAndEndsExactlyOnTheStart) {
    const PunchCase& c = GetParam();
    GameObject& object = GetEngine().CreateGameObject("Punched");
    Transform& transform = object.GetTransform();
    transform.SetLocalScale(Vector3{1.5f, 1.5f, 1.5f});
    const Vector3 punch{0.2f, 0.4f, 0.0f};
    // The returned handle may be dropped, as the tween system keeps the tween running.
    PunchScale(transform, punch, c.duration, c.vibrato, c.elasticity);
    float highest = 0.0f;
    float lowest = 0.0f;
    int crossings = 0;
    float previous = 0.0f;
    // Adding 0.5 rounds to the nearest frame instead of cutting, so a product just under 24 for
    // 0.4 s still gives 24.
    const int frames = static_cast<int>(c.duration * 60.0f + 0.5f);
    // Stops one frame short, because the last frame is checked by itself for the exact return.
    for (int i = 0; i < frames - 1; ++i) {
        Step();
        const float offset = transform.GetLocalScale().y - 1.5f;
        highest = std::max(highest, offset);
        lowest = std::min(lowest, offset);
        // Every axis moves in step with the punch.
        EXPECT_NEAR(transform.GetLocalScale().x - 1.5f, offset / 2.0f, Near);
        EXPECT_EQ(transform.GetLocalScale().z, 1.5f);
        // Counts changes of side. Previous holds the last offset that was not zero, so 0.1, 0,
        // -0.1 still counts as one crossing.
        if ((previous > 0.0f && offset < 0.0f) || (previous < 0.0f && offset > 0.0f)) {
            ++crossings;
        }
        if (offset != 0.0f) {
            previous = offset;
        }
    }
    EXPECT_LE(highest, 0.4f + Near);
    EXPECT_GT(highest, 0.4f * 0.9f); // the first swing goes (nearly) the full way
    EXPECT_GE(lowest, -0.4f * c.elasticity - Near);
    // With elasticity 0 the bound above already forbids a real swing below the start, and no sign
    // change may show up either.
    if (c.elasticity == 0.0f) {
        EXPECT_EQ(crossings, 0);
    } else {
        EXPECT_GE(crossings, 1);
    }
    Step();
    EXPECT_EQ(transform.GetLocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FALSE(GetEngine().GetSystem<TweenSystem>()->IsTweening(&transform));
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique here.
INSTANTIATE_TEST_SUITE_P(Punches, PunchTest,
                         ::testing::Values(PunchCase{"CounterBurst", 0.4f, 10, 1.0f},
                                           PunchCase{"Unlock", 0.5f, 3, 0.3f},
                                           PunchCase{"AutoBounce", 0.8f, 6, 0.6f},
                                           PunchCase{"Stiff", 0.5f, 8, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using ShapeTest = TweenFixture;

TEST_F(ShapeTest, PunchLoopedInASequenceReturnsToTheStartEveryLoop) {
    GameObject& object = GetEngine().CreateGameObject("Button");
    Transform& transform = object.GetTransform();
    const Sequence loop = Tweens().CreateSequence();
    // Punch and wait make a loop of 1 s. Each round below looks at 0.75 s, inside the wait, and
    // then steps to the end of the loop, so an error left by one punch would show in the next
    // round.
    loop.Append(PunchScale(transform, Vector3{0.1f, 0.1f, 0.1f}, 0.5f, 6, 0.5f))
        .AppendWait(0.5f)
        .Repeat(-1);
    for (int i = 0; i < 3; ++i) {
        Step(45); // in the pause after the punch
        EXPECT_EQ(transform.GetLocalScale(), Vector3::One());
        Step(15);
    }
    Step(10);
    EXPECT_NE(transform.GetLocalScale(), Vector3::One());
    // Although the loop is endless, Kill(true) ends the current one, which brings the scale back
    // from the middle of a punch.
    loop.Kill(true);
    EXPECT_EQ(transform.GetLocalScale(), Vector3::One());
}

TEST_F(ShapeTest, PunchPositionWorksOnAnyStart) {
    GameObject& object = GetEngine().CreateGameObject("Shaken");
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(Vector3{3.0f, 0.0f, -1.0f});
    PunchPosition(transform, Vector3{0.0f, 0.0f, 2.0f}, 0.5f);
    // Two frames in, the first swing already goes the way of the punch, up from -1.
    Step(2);
    EXPECT_GT(transform.GetLocalPosition().z, -1.0f);
    Step(28);
    EXPECT_EQ(transform.GetLocalPosition(), (Vector3{3.0f, 0.0f, -1.0f}));
}

TEST_F(ShapeTest, JumpHopsAlongTheMoveAndLandsOnTheEnd) {
    GameObject& object = GetEngine().CreateGameObject("Piece");
    Transform& transform = object.GetTransform();
    const Vector3 end{4.0f, 0.0f, 2.0f};
    // Two hops in 1 s take 30 frames each and peak in their middle. After 15 frames a quarter of
    // the way is done, so x = 1 while y is at the full 1.5.
    TweenJump(transform, end, 1.5f, 2, 1.0f).Easing(Ease::Linear);
    Step(15); // top of the first hop
    EXPECT_NEAR(transform.GetPosition().y, 1.5f, Near);
    EXPECT_NEAR(transform.GetPosition().x, 1.0f, Near);
    Step(15); // first landing, half way
    EXPECT_NEAR(transform.GetPosition().y, 0.0f, Near);
    EXPECT_NEAR(transform.GetPosition().z, 1.0f, Near);
    Step(15);
    EXPECT_NEAR(transform.GetPosition().y, 1.5f, Near);
    Step(15);
    EXPECT_EQ(transform.GetPosition(), end);
}

// A full turn ends on the orientation it began with, so interpolating between the two rotations
// would not move at all. The tween has to apply the angle itself as it grows.
TEST_F(ShapeTest, LocalRotateByGoesAllTheWayRound) {
    GameObject& object = GetEngine().CreateGameObject("Spinner");
    Transform& transform = object.GetTransform();
    const Quaternion start = Quaternion::Euler(30.0f, 0.0f, 0.0f);
    transform.SetLocalRotation(start);
    TweenLocalRotationBy(transform, Vector3{0.0f, 360.0f, 0.0f}, 1.0f)
        .Easing(Ease::Linear)
        .Repeat(-1);
    Step(30);
    // Half a turn about its own (tilted) up axis.
    const Quaternion half = start * Quaternion::Euler(0.0f, 180.0f, 0.0f);
    EXPECT_LT(Quaternion::Angle(transform.GetLocalRotation(), half), 0.05f);
    Step(30);
    EXPECT_LT(Quaternion::Angle(transform.GetLocalRotation(), start), 0.05f);
    // Frame 75 is a quarter into the second loop, so the turn continues at 90 degrees without a
    // jump.
    Step(15);
    EXPECT_LT(Quaternion::Angle(transform.GetLocalRotation(),
                                start * Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              0.05f);
}

TEST_F(ShapeTest, RotateTakesTheShortWay) {
    GameObject& object = GetEngine().CreateGameObject("Turner");
    Transform& transform = object.GetTransform();
    // 270 degrees is the same orientation as -90, so half way along the short arc is -45 rather
    // than 135.
    TweenRotation(transform, Vector3{0.0f, 270.0f, 0.0f}, 1.0f).Easing(Ease::Linear);
    Step(30);
    EXPECT_LT(Quaternion::Angle(transform.GetRotation(), Quaternion::Euler(0.0f, -45.0f, 0.0f)),
              0.05f);
}

TEST_F(ShapeTest, TransformShortcutsMoveScaleAndAreKilledByTheirTransform) {
    GameObject& parent = GetEngine().CreateGameObject("Parent");
    parent.GetTransform().SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    GameObject& child = parent.CreateChild("Child");
    Transform& transform = child.GetTransform();
    // The target is in world space. The child starts at its parent's 10, so half way it is at
    // world 11 and local 1.
    TweenPosition(transform, Vector3{12.0f, 0.0f, 0.0f}, 1.0f).Easing(Ease::Linear);
    TweenScale(transform, 3.0f, 1.0f).Easing(Ease::Linear);
    Step(30);
    EXPECT_NEAR(transform.GetPosition().x, 11.0f, Near);
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f, Near);
    EXPECT_NEAR(transform.GetLocalScale().y, 2.0f, Near);
    // Both shortcuts carry the Transform as target and are stopped together. Without completion
    // the scale stays at 2 instead of going on to 3.
    EXPECT_EQ(TweenSystem::Of(GetEngine()).KillByTarget(&transform), 2);
    Step(30);
    EXPECT_NEAR(transform.GetLocalScale().y, 2.0f, Near);
}

} // namespace
} // namespace Tovel::Engine::TweenTesting

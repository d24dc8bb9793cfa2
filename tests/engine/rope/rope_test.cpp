/*
 * Steps a bare Rope by hand, without an engine, and checks its shape once it has come to rest.
 * Reset lays the points between two ends, Step advances the simulation, and SetEnds moves the pins
 * between steps. Ends are compared exactly because they are pinned, while lengths and heights get
 * a tolerance because the solver only settles near them.
 */
#include "engine/rope/rope.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// The default 600 steps of 0.02 s simulate 12 seconds.
void Settle(Rope& rope, int steps = 600) {
    for (int i = 0; i < steps; ++i) {
        rope.Step(1.0f / 50.0f);
    }
}

// Starts from the first point, so the rope must have been laid with Reset before.
float LowestY(const Rope& rope) {
    float y = rope.Points().front().y;
    for (const Vector3& p : rope.Points()) {
        y = std::min(y, p.y);
    }
    return y;
}

TEST(Rope, EndsStayPinnedWhereverTheyMove) {
    Rope rope;
    rope.Reset({0, 1, 0}, {4, 1, 0});
    EXPECT_EQ(rope.Points().size(), 21u);
    Settle(rope, 50);
    // The new ends are about 4.58 apart, farther than the 4 the rope was laid at, and both pins
    // must still hold exactly.
    rope.SetEnds({1, 2, 0}, {-3, 1, 2});
    rope.Step(0.02f);
    EXPECT_EQ(rope.Points().front(), (Vector3{1, 2, 0}));
    EXPECT_EQ(rope.Points().back(), (Vector3{-3, 1, 2}));
    Settle(rope);
    EXPECT_EQ(rope.Points().front(), (Vector3{1, 2, 0}));
    EXPECT_EQ(rope.Points().back(), (Vector3{-3, 1, 2}));
}

TEST(Rope, SlackRopeSettlesNearItsRestLengthAndSags) {
    RopeSettings settings;
    settings.restLength = 5.0f;
    Rope rope(settings);
    rope.Reset({0, 3, 0}, {3, 3, 0});
    Settle(rope);
    EXPECT_NEAR(rope.CurrentLength(), 5.0f, 0.05f);
    // Pulled into a V, 5 units of rope over a gap of 3 would reach 2 below the pins, to y = 1. A
    // settled curve lies somewhat higher, but still well under 2.
    EXPECT_LT(LowestY(rope), 2.0f);
    for (std::size_t i = 1; i < rope.Points().size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(rope.Points()[i - 1], rope.Points()[i]), rope.SegmentLength(),
                    0.01f);
    }
}

TEST(Rope, StretchScaleLengthensTheRope) {
    RopeSettings settings;
    settings.restLength = 2.5f;
    settings.stretchScale = 2.0f;
    Rope rope(settings);
    rope.Reset({0, 3, 0}, {3, 3, 0});
    EXPECT_FLOAT_EQ(rope.RestLength(), 5.0f);
    Settle(rope);
    EXPECT_NEAR(rope.CurrentLength(), 5.0f, 0.05f);

    // At scale 1 the same rope is shorter than the gap: it hangs taut, nearly straight.
    rope.SetStretchScale(1.0f);
    Settle(rope);
    EXPECT_GT(LowestY(rope), 2.9f);
    // A negative scale is clamped to 0.
    rope.SetStretchScale(-1.0f);
    EXPECT_EQ(rope.StretchScale(), 0.0f);
}

TEST(Rope, RestLengthDefaultsToTheDistanceBetweenTheEnds) {
    Rope rope;
    rope.Reset({0, 0, 0}, {0, 0, 6});
    EXPECT_FLOAT_EQ(rope.RestLength(), 6.0f);
    // By default there are 20 segments, hence the 21 points above: 6 / 20 = 0.3.
    EXPECT_FLOAT_EQ(rope.SegmentLength(), 0.3f);
}

TEST(Rope, GroundKeepsEveryPointAboveItsRadius) {
    RopeSettings settings;
    settings.restLength = 10.0f;
    settings.groundCollision = true;
    settings.radius = 0.1f;
    Rope rope(settings);
    rope.Reset({0, 1, 0}, {2, 1, 0});
    // Ten units of rope between ends only 2 apart and 1 high would hang to almost y = -3.9 without
    // the ground.
    Settle(rope);
    EXPECT_GE(LowestY(rope), 0.1f - 1e-5f);
    EXPECT_NEAR(LowestY(rope), 0.1f, 1e-3f); // lying on it
}

} // namespace
} // namespace Tovel::Engine

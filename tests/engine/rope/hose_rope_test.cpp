/*
 * Runs a HoseRope inside a stepped engine and checks how it follows two Transforms. The rope
 * starts at the object it was added to and ends at a target Transform, and its points exist only
 * after the first fixed step has laid them. A test therefore steps the engine before it reads any
 * point. One case draws frames throughout, the other switches rendering off and on again to show
 * that the simulation rests meanwhile.
 */
#include "engine/rope/hose_rope.h"
#include "tests/support/engine_fixture.h"

namespace Tovel::Engine {
namespace {

// Drawn frames: only then does the rope move.
class HoseRopeTest : public Testing::EngineFixture {
protected:
    HoseRopeTest() { GetEngine().SetRenderingEnabled(true); }
};

TEST_F(HoseRopeTest, EndsFollowTheirTransformsAtTheFixedStep) {
    GameObject& source = GetEngine().CreateGameObject("Source");
    GameObject& hand = GetEngine().CreateGameObject("Hand");
    hand.GetTransform().SetPosition({4, 0, 0});
    RopeSettings settings;
    settings.segmentCount = 8;
    HoseRope& rope = source.AddComponent<HoseRope>(settings);
    rope.SetEndTarget(&hand.GetTransform());
    EXPECT_TRUE(rope.GetPoints().empty()) << "laid at its first step";

    Step(2); // the first fixed step (0.02 s) comes in the second frame
    // Eight segments have nine points, both ends included, which makes index 4 the middle one.
    ASSERT_EQ(rope.GetPoints().size(), 9u);
    // The settings give no rest length, so it is the distance between the ends when the rope was
    // laid, 4. The stretch scale multiplies it: 4 * 2 = 8.
    EXPECT_FLOAT_EQ(rope.GetRope().RestLength(), 4.0f);
    rope.SetStretchScale(2.0f);
    EXPECT_FLOAT_EQ(rope.GetRope().RestLength(), 8.0f);

    hand.GetTransform().SetPosition({6, 0, 0});
    // Eight units of rope over a gap of 6 leave slack, and five seconds give it time to sag.
    Advance(5.0);
    EXPECT_EQ(rope.GetPoints().front(), (Vector3{0, 0, 0}));
    EXPECT_EQ(rope.GetPoints().back(), (Vector3{6, 0, 0}));
    EXPECT_LT(rope.GetPoints()[4].y, 0.0f) << "slack hangs";

    RopeDraw draw;
    rope.width = 0.3f;
    rope.FillDraw(draw);
    EXPECT_EQ(draw.points.size(), 9u);
    EXPECT_FLOAT_EQ(draw.width, 0.3f);

    // The hose's tint: a full turn keeps the colour, half a turn gives the opposite hue.
    rope.color = {0.2f, 0.6f, 0.2f, 0.5f};
    // With channels between 0.2 and 0.6, half a turn maps each one to 0.8 minus itself, so green
    // becomes magenta. Alpha takes no part in the shift.
    for (const auto& [turns, expected] : {std::pair{1.0f, Color{0.2f, 0.6f, 0.2f, 0.5f}},
                                          std::pair{0.5f, Color{0.6f, 0.2f, 0.6f, 0.5f}}}) {
        rope.hueShift = turns;
        rope.FillDraw(draw);
        EXPECT_NEAR(draw.color.r, expected.r, 1e-4f) << turns;
        EXPECT_NEAR(draw.color.g, expected.g, 1e-4f) << turns;
        EXPECT_NEAR(draw.color.b, expected.b, 1e-4f) << turns;
        EXPECT_EQ(draw.color.a, 0.5f) << turns;
    }

    // A destroyed end falls back to the rope's own object.
    Destroy(hand);
    Advance(0.5);
    EXPECT_EQ(rope.GetEndTarget(), nullptr);
    EXPECT_EQ(rope.GetPoints().back(), (Vector3{0, 0, 0}));
}

TEST_F(HoseRopeTest, HeadlessItRestsAndTheFirstDrawnFrameLaysItAfresh) {
    GetEngine().SetRenderingEnabled(false);
    GameObject& source = GetEngine().CreateGameObject("Source");
    GameObject& hand = GetEngine().CreateGameObject("Hand");
    hand.GetTransform().SetPosition({4, 0, 0});
    RopeSettings settings;
    settings.segmentCount = 8;
    settings.stretchScale = 2.0f;
    HoseRope& rope = source.AddComponent<HoseRope>(settings);
    rope.SetEndTarget(&hand.GetTransform());
    Advance(2.0);
    ASSERT_EQ(rope.GetPoints().size(), 9u) << "laid at its first step all the same";
    // At scale 2 the rope is twice as long as the gap, so a simulated one would have dropped below
    // y = 0 within these two seconds.
    for (const Vector3& point : rope.GetPoints()) {
        EXPECT_EQ(point.y, 0.0f) << "nothing drew it, so it did not sag";
    }

    hand.GetTransform().SetPosition({6, 0, 0});
    Advance(1.0);
    EXPECT_EQ(rope.GetPoints().back(), (Vector3{4, 0, 0})) << "its ends wait too";

    // Drawn again: laid straight between where the ends are now before it moves on.
    GetEngine().SetRenderingEnabled(true);
    // One frame is enough to move the far end from the stale 4 to the hand's 6.
    Step();
    EXPECT_EQ(rope.GetPoints().front(), (Vector3{0, 0, 0}));
    EXPECT_EQ(rope.GetPoints().back(), (Vector3{6, 0, 0}));
    Advance(3.0);
    EXPECT_LT(rope.GetPoints()[4].y, -1.0f) << "slack hangs";
    EXPECT_NEAR(rope.GetRope().CurrentLength(), rope.GetRope().RestLength(), 0.05f);
}

} // namespace
} // namespace Tovel::Engine

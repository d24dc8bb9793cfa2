#include "tests/game/world/world_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// The player in world 0 of the repository's content (ground 36 x 36 centred on the origin, the
// rope start at (0, 0.8, -4.6), a shed at (-11, 1, -9), open ground to the south).
class PlayerMovementTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        StartGame();
        LoadWorld(0);
        ASSERT_TRUE(Movement().ready());
    }
    Vector3 Position() { return Player().GetTransform().GetPosition(); }
    // Fixed steps of 0.02 s run at the 1/60 s frames: this many frames give `steps` of them.
    void Steps(int steps) { Advance(steps * 0.02); }
};

TEST_F(PlayerMovementTest, SpeedRisesSmoothlyAndStepLengthFollowsDeflection) {
    Steer({1.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(Movement().MoveSpeed(), 5.0f * 0.125f, 1e-4f);
    Steps(60);
    EXPECT_NEAR(Movement().MoveSpeed(), 5.0f, 0.01f);

    const Vector3 before = Position();
    Steps(10);
    const float full = (Position() - before).Magnitude();
    Steer({0.5f, 0.0f});
    // The body moves by the velocity of the step before: let one step pass.
    Steps(2);
    const Vector3 half = Position();
    Steps(10);
    EXPECT_NEAR((Position() - half).Magnitude(), full * 0.5f, full * 0.03f);
}

TEST_F(PlayerMovementTest, GlidesToAStopKeepingItsFacing) {
    Steer({0.0f, -1.0f});
    Steps(40);
    const Engine::Quaternion facing = Player().GetTransform().GetRotation();
    Release();
    Steps(1);
    const Vector3 released = Position();
    // The direction and the speed both fall by 30 % a step: gone in about thirty steps.
    Steps(40);
    const Vector3 stopped = Position();
    EXPECT_GT((stopped - released).Magnitude(), 0.05f) << "it glides on";
    EXPECT_LT(Movement().lastDirection().SqrMagnitude(), 1e-10f);
    EXPECT_EQ(Movement().MoveSpeed(), 0.0f);
    EXPECT_LT(Engine::Quaternion::Angle(facing, Player().GetTransform().GetRotation()), 0.5f);
    Steps(10);
    EXPECT_LT((Position() - stopped).Magnitude(), 1e-4f);
}

TEST_F(PlayerMovementTest, TheLeashHoldsThePlayerWithinTheHoseReach) {
    const Vector3 ropeStart = Source().ropeStartPosition();
    Steer({0.0f, -1.0f});
    Steps(300);
    const Vector3 d = Position() - ropeStart;
    EXPECT_LE(d.Magnitude(), Movement().maxRopeDistance + 0.2f);
    EXPECT_GT(d.Magnitude(), Movement().maxRopeDistance - 0.5f);

    Level::pipeSizeUpgradeAsset()->Upgrade(ApplicationManager::datas());
    Steps(100);
    EXPECT_GT((Position() - ropeStart).Magnitude(), d.Magnitude() + 0.3f)
        << "a longer hose lets it walk on at once";
}

TEST_F(PlayerMovementTest, SlidesAlongTheGroundEdgeAndStopsInTheCorner) {
    // Far from the hose's limits: a long hose, and the player near the east edge.
    Movement().maxRopeDistance = 1000.0f;
    Movement().sqrMaxRopeDistance = 1e6f;
    PlacePlayer({17.0f, 0.0f, 0.0f});
    Steps(2);
    Steer({0.7071f, 0.7071f});
    Steps(100);
    const Vector3 p = Position();
    EXPECT_LE(p.x, 18.0f);
    EXPECT_GT(p.z, 3.0f) << "it slid north along the edge";
    Steps(400);
    const Vector3 corner = Position();
    Steps(20);
    EXPECT_LT((Position() - corner).Magnitude(), 1e-3f) << "no walkable axis left";
    EXPECT_LE(corner.z, 18.0f);
}

TEST_F(PlayerMovementTest, ObstaclesStopThePlayer) {
    Movement().maxRopeDistance = 1000.0f;
    Movement().sqrMaxRopeDistance = 1e6f;
    // The shed spans x -13..-9 at z -10.5..-7.5; walk at it from the east.
    PlacePlayer({-6.0f, 0.0f, -9.0f});
    Steps(2);
    Steer({-1.0f, 0.0f});
    Steps(150);
    EXPECT_GT(Position().x, -9.0f + 0.3f);
}

TEST_F(PlayerMovementTest, AnUnwalkablePointPutsThePlayerBack) {
    Steps(5);
    const Vector3 valid = Position();
    PlacePlayer({40.0f, 0.0f, 40.0f});
    Steps(2);
    EXPECT_LT((Position() - valid).Magnitude(), 0.01f);
}

// Counts the fixed steps.
struct StepCounter : Engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(PlayerMovementTest, UpwardVelocityIsHalvedAtEachStep) {
    Engine::Rigidbody& body = *Movement().m_rigidbody;
    StepCounter& counter = GetEngine().CreateGameObject("Counter").AddComponent<StepCounter>();
    Step(1);
    counter.steps = 0;
    body.SetVelocity({0.0f, 4.0f, 0.0f});
    Steps(3);
    ASSERT_GT(counter.steps, 0);
    EXPECT_NEAR(body.GetVelocity().y, 4.0f / static_cast<float>(1 << counter.steps), 1e-4f);
    body.SetVelocity({0.0f, -4.0f, 0.0f});
    Steps(3);
    EXPECT_NEAR(body.GetVelocity().y, -4.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, AnimatorSpeedJumpsUpAndFallsSmoothly) {
    Steer({1.0f, 0.0f});
    Step(1);
    const float first = Movement().lastAnimationSpeed();
    EXPECT_GT(first, 0.0f) << "rises at once";
    Steps(30);
    const float moving = Movement().lastAnimationSpeed();
    EXPECT_GT(moving, 0.5f);
    Release();
    Steps(60);
    // Standing still: each fixed step keeps four fifths of the value.
    StepCounter& counter = GetEngine().CreateGameObject("Counter").AddComponent<StepCounter>();
    Step(1);
    const float before = Movement().lastAnimationSpeed();
    ASSERT_GT(before, 0.0f);
    counter.steps = 0;
    Steps(3);
    ASSERT_GT(counter.steps, 0);
    EXPECT_NEAR(Movement().lastAnimationSpeed() / before, std::pow(0.8f, counter.steps), 1e-3f)
        << "falls by a fifth of the gap per step";
}

// The tap of world 0 is a box 0.8 wide at (0, -5.2) on the way up from the start; the player's
// capsule has a radius of 0.35. Met head-on the player steps round it; met by its corner, or
// pushed at an angle, it is slid past.
TEST_F(PlayerMovementTest, GetsPastTheTapHeadOnAtItsCornersAndAlongItsFace) {
    struct Case {
        float startX;
        Vector2 steer;
    };
    for (const Case& c :
         {Case{0.0f, {0.0f, 1.0f}}, Case{0.45f, {0.0f, 1.0f}}, Case{-0.45f, {0.0f, 1.0f}},
          Case{0.1f, {0.0f, 1.0f}}, Case{0.0f, {0.2f, 1.0f}}, Case{0.0f, {-0.3f, 1.0f}}}) {
        SCOPED_TRACE(::testing::Message() << "from x " << c.startX << ", steering " << c.steer.x);
        Release();
        Steps(50);
        PlacePlayer({c.startX, 0.0f, -8.5f});
        Steps(5);
        Steer({0.0f, 1.0f});
        Steps(20);
        Steer(c.steer);
        Steps(100);
        EXPECT_GT(Position().z, -4.5f) << "past the tap";
    }
}

// World 0's crate at (-11, -9) has a face 3 wide: met square on, it is a wall that stops the
// player, who is not walked off sideways.
TEST_F(PlayerMovementTest, AWideObstacleMetHeadOnStopsThePlayer) {
    Release();
    Steps(50);
    PlacePlayer({-7.0f, 0.0f, -9.0f});
    Steps(5);
    Steer({-1.0f, 0.0f});
    Steps(120);
    EXPECT_NEAR(Position().x, -9.0f + 0.35f, 0.05f) << "against the face";
    EXPECT_NEAR(Position().z, -9.0f, 0.01f) << "not stepped aside";
}

TEST_F(PlayerMovementTest, StartsEachWorldAtItsStartPosition) {
    Steer({1.0f, 0.0f});
    Steps(20);
    Release();
    LoadWorld(1);
    const Vector3 start = CurrentLevel().startPosition();
    EXPECT_LT((Position() - start).Magnitude(), 0.5f);
}

TEST_F(PlayerMovementTest, MovementLeavesTheClassWideEventsWhenDestroyed) {
    const std::size_t listeners = GameManager::onLevelLoaded.ListenerCount();
    const std::size_t upgradeListeners = UpgradeAsset::onUpgradeDone.ListenerCount();
    Engine::Destroy(Player().GetGameObject());
    Step(1);
    EXPECT_LT(GameManager::onLevelLoaded.ListenerCount(), listeners);
    EXPECT_LT(UpgradeAsset::onUpgradeDone.ListenerCount(), upgradeListeners);
}

} // namespace
} // namespace Tovel

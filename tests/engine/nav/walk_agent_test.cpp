/*
 * Runs a WalkAgent frame by frame over a mesh that a WalkArea builds from colliders. The fixture
 * lays out ground, a wall and a trigger, builds the mesh, then places the agent; the tests set a
 * destination, step the engine and watch position, velocity and path state. The agent is never
 * given the area, so it has to find the mesh by itself. That also lets one test destroy the world
 * and put another in its place.
 */
#include "engine/nav/walk_agent.h"
#include "engine/nav/walk_area.h"
#include "engine/physics/collider.h"
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace Tovel::Engine {
namespace {

constexpr int kGround = 7;
constexpr int kWall = 8;
const Vector3 kWallCenter{0.0f, 1.0f, 0.0f};
const Vector3 kWallSize{1.0f, 2.0f, 12.0f};

// Closer than `radius` to the wall's footprint, seen from above.
bool InsideWallWithRadius(Vector3 p, float radius) {
    // Each difference is 0 within the wall's extent on that axis. At x = 0.7, z = 0 the distance
    // is 0.7 - 0.5 = 0.2, which is inside for a radius of 0.3. Squares are compared, so no root is
    // needed.
    const float dx = std::max(std::abs(p.x - kWallCenter.x) - kWallSize.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z - kWallCenter.z) - kWallSize.z * 0.5f, 0.0f);
    return dx * dx + dz * dz < radius * radius;
}

class WalkAgentTest : public Testing::EngineFixture {
protected:
    // A 20 x 20 ground with a 12 m wall across its middle, and an agent west of the wall.
    void SetUp() override {
        GameObject& world = GetEngine().CreateGameObject("World");
        GameObject& ground = world.CreateChild("Ground");
        ground.SetLayer(kGround);
        // The box is 1 thick, so a centre at -0.5 puts its top at y = 0.
        ground.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
        GameObject& wall = world.CreateChild("Wall");
        wall.SetLayer(kWall);
        wall.GetTransform().SetLocalPosition(kWallCenter);
        wall.AddComponent<BoxCollider>(kWallSize);
        // A trigger is no obstacle.
        GameObject& zone = world.CreateChild("Zone");
        // On the obstacle layer on purpose, so the trigger flag alone keeps it out of the mesh. It
        // covers z from 3.5 to 6.5 at x = -5, right on the straight way to z = 8 that other tests
        // use.
        zone.SetLayer(kWall);
        zone.GetTransform().SetLocalPosition({-5.0f, 0.0f, 5.0f});
        zone.AddComponent<BoxCollider>(Vector3{3.0f, 2.0f, 3.0f}).SetIsTrigger(true);
        area = &world.AddComponent<WalkArea>();
        // The masks must be set before Build, which sorts the colliders into ground and obstacles
        // by them.
        area->walkableLayers = LayerMask::FromLayer(kGround);
        area->obstacleLayers = LayerMask::FromLayer(kWall);
        area->Build();

        GameObject& walker = GetEngine().CreateGameObject("Walker");
        walker.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
        agent = &walker.AddComponent<WalkAgent>();
    }

    Vector3 Position() const { return agent->GetTransform().GetPosition(); }

    // Borrowed from the game objects made in SetUp. Once a test destroys the world, area must not
    // be used again.
    WalkArea* area = nullptr;
    WalkAgent* agent = nullptr;
};

TEST_F(WalkAgentTest, WalksAroundTheWallAcceleratingAndStopsShortByTheStoppingDistance) {
    agent->speed = 4.0f;
    agent->acceleration = 8.0f;
    agent->stoppingDistance = 0.5f;
    ASSERT_NE(area->GetMesh(), nullptr);
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent->pathStatus(), WalkPathStatus::Complete);
    EXPECT_GE(agent->corners().size(), 3u);
    EXPECT_NEAR(agent->destination().x, 5.0f, 0.05f);
    // Read before the first step, as the reference for both the shrinking distance and the travel
    // time below.
    const float pathLength = agent->remainingDistance();

    Step();
    const float dt = static_cast<float>(GetEngine().GetFrameTime());
    EXPECT_NEAR(agent->velocity().Magnitude(), 8.0f * dt, 1e-4f) << "speeds up by acceleration";
    float lastRemaining = pathLength;
    float fastest = 0.0f;
    int frames = 1;
    Vector3 last = Position();
    // The frame cap ends the loop if the agent never arrives; the check on hasPath after it then
    // fails instead of the test hanging.
    while (agent->hasPath() && frames < 60 * 20) {
        Step();
        ++frames;
        const Vector3 now = Position();
        // Speed is measured from the actual displacement, so a wrong velocity() could not hide a
        // jump.
        fastest = std::max(fastest, Vector3::Distance(now, last) / dt);
        last = now;
        ASSERT_FALSE(InsideWallWithRadius(now, 0.3f)) << "frame " << frames;
        ASSERT_LE(agent->remainingDistance(), lastRemaining + 1e-4f);
        lastRemaining = agent->remainingDistance();
    }
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LE(fastest, 4.0f + 1e-3f);
    EXPECT_GT(fastest, 3.9f);
    EXPECT_NEAR(agent->remainingDistance(), 0.5f, 0.01f);
    // At top speed with 0.5 s to reach it and to brake, it takes a little over length / speed.
    EXPECT_NEAR(frames * dt, (pathLength - 0.5f) / 4.0f + 0.5f, 0.25f);
    EXPECT_EQ(agent->velocity().Magnitude(), 0.0f);
    EXPECT_GT(agent->GetTransform().GetForward().x, 0.5f) << "faces where it went";
}

TEST_F(WalkAgentTest, FrozenTimeAndADisabledAgentDoNotMove) {
    ASSERT_TRUE(agent->SetDestination({-5.0f, 0.0f, 8.0f}));
    GetTime().SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(Position().z, 0.0f, 1e-4f);
    EXPECT_EQ(agent->velocity().Magnitude(), 0.0f);
    GetTime().SetTimeScale(1.0f);
    Step(10);
    EXPECT_GT(Position().z, 0.05f);

    agent->SetEnabled(false);
    // Disabling drops the path, so enabling again does not resume the walk; a new destination is
    // needed.
    EXPECT_FALSE(agent->hasPath());
    const Vector3 stopped = Position();
    agent->SetEnabled(true);
    Step(10);
    EXPECT_EQ(Position(), stopped);
}

TEST_F(WalkAgentTest, TurnsNoFasterThanItsAngularSpeed) {
    agent->angularSpeed = 90.0f;
    // Facing +z, heading -z: half a turn.
    ASSERT_TRUE(agent->SetDestination({-5.0f, 0.0f, -8.0f}));
    Step(30);
    const float dt = static_cast<float>(GetEngine().GetFrameTime());
    const Vector3 forward = agent->GetTransform().GetForward();
    // The agent started facing +z, so forward.z is the cosine of the angle turned. The clamp
    // matters because rounding could push it just past 1, where acos gives NaN.
    const float turned = std::acos(std::clamp(forward.z, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(turned, 90.0f * 30 * dt, 1.0f);
}

TEST_F(WalkAgentTest, AnObjectMovedOffTheMeshIsPutBackOnItsNearestPoint) {
    // This point is inside the wall. The nearest spot 0.3 clear of its face is at x = 0.8, about
    // 0.6 away, so the limit of 1.2 leaves some room.
    agent->GetTransform().SetPosition({0.2f, 0.0f, 1.0f});
    Step();
    EXPECT_FALSE(InsideWallWithRadius(Position(), 0.3f));
    EXPECT_LT(Vector3::Distance(Position(), {0.2f, 0.0f, 1.0f}), 1.2f);

    // The ground ends at x = 10, too far away to snap to. The next warp starts 2 above the ground
    // and is dropped onto it.
    EXPECT_FALSE(agent->Warp({50.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent->Warp({3.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(Position().y, 0.0f, 0.15f);
    EXPECT_FALSE(agent->SetDestination({60.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent->pathStatus(), WalkPathStatus::Invalid);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(WalkAgentTest, WithoutAMeshItStandsStillAndFindsTheNextMesh) {
    ASSERT_TRUE(agent->SetDestination({-5.0f, 0.0f, 8.0f}));
    // Takes the ground and wall along, since they are children of the same object.
    Destroy(area->GetGameObject());
    Step(2);
    const Vector3 stopped = Position();
    EXPECT_FALSE(agent->isOnMesh());
    EXPECT_FALSE(agent->SetDestination({-5.0f, 0.0f, 8.0f}));
    Step(10);
    EXPECT_EQ(Position(), stopped);

    GameObject& world = GetEngine().CreateGameObject("Other world");
    world.SetLayer(kGround);
    world.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    world.AddComponent<BoxCollider>(Vector3{30.0f, 1.0f, 30.0f});
    // Build is not called here, and no frame passes before SetDestination, which must succeed all
    // the same.
    world.AddComponent<WalkArea>();
    ASSERT_TRUE(agent->SetDestination({-5.0f, 0.0f, 8.0f}));
    Step(120);
    EXPECT_TRUE(agent->isOnMesh());
    EXPECT_GT(Position().z, 1.0f);
}

} // namespace
} // namespace Tovel::Engine

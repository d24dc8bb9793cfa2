// Scenery is binned into the grid once and again only when it changes; triggers and queries must
// see each change at once, and queries through the grid must answer as a test of every collider.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Tovel::Engine {
namespace {

// Fixture with 400 stones that have no body and one sphere carried by a body at the centre. Stones
// sit on their own layer, so queries can ask for them alone. The tests then change colliders and
// check that the next step or query uses the new state.
class SceneryBinning : public ::testing::Test {
protected:
    SceneryBinning() {
        // A crowd of small stones on one layer, so queries are far cheaper through the cells.
        std::uint32_t seed = 5;
        // A small generator with a fixed seed, so the layout is the same on each run. Unsigned
        // arithmetic wraps by definition; the top 24 bits divided by 2^24 give 0 up to but not
        // including 1, and scaling maps that to -20 up to 20. A shifted value of 2^23, for
        // example, gives 0.5 * 40 - 20 = 0.
        const auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 40.0f - 20.0f;
        };
        for (int i = 0; i < 400; ++i) {
            ColliderDesc stone;
            stone.shape =
                i % 3 == 0 ? ColliderShape::Sphere(0.4f) : ColliderShape::Box({0.5f, 1.0f, 0.5f});
            stone.position = {next(), 0.5f, next()};
            stone.rotation = Quaternion::Euler(0.0f, next() * 9.0f, 0.0f);
            stone.layer = StoneLayer;
            stones.push_back(world.AddCollider(std::move(stone)));
        }
        body = world.AddBody({0.0f, 0.5f, 0.0f});
        ColliderDesc probe;
        probe.shape = ColliderShape::Sphere(0.5f);
        probe.position = {0.0f, 0.5f, 0.0f};
        probe.body = body;
        probe.userId = 1;
        mover = world.AddCollider(std::move(probe));
    }

    // A trigger zone, recording the events it hears (the mover has no callback).
    ColliderId AddZone(Vector3 position, const ColliderShape& shape) {
        ColliderDesc zone;
        zone.shape = shape;
        zone.position = position;
        zone.isTrigger = true;
        zone.userId = 2;
        // The callback captures the fixture, which also owns the world, so the list it writes to
        // exists whenever a step calls it.
        zone.onTrigger = [this](const TriggerEvent& e) {
            phases.push_back(e.phase);
        };
        return world.AddCollider(std::move(zone));
    }
    // Empties the list as it returns it, so a result holds only what was recorded since the last
    // call.
    std::vector<TriggerPhase> StepAndTake() {
        world.Step(0.02f);
        return std::exchange(phases, {});
    }

    static constexpr int StoneLayer = 3;
    PhysicsWorld world;
    std::vector<ColliderId> stones;
    BodyId body;
    ColliderId mover;
    std::vector<TriggerPhase> phases;
};

using Phases = std::vector<TriggerPhase>;
constexpr TriggerPhase Enter = TriggerPhase::Enter;
constexpr TriggerPhase Stay = TriggerPhase::Stay;
constexpr TriggerPhase Leave = TriggerPhase::Leave;

TEST_F(SceneryBinning, AZoneMovedReshapedOrSwitchedAfterBinningMeetsTheMoverWhereItIsNow) {
    const ColliderId zone = AddZone({30.0f, 0.5f, 30.0f}, ColliderShape::Sphere(1.0f));
    EXPECT_EQ(StepAndTake(), Phases{});
    world.SetColliderPose(zone, {0.5f, 0.5f, 0.0f}, {});
    EXPECT_EQ(StepAndTake(), Phases{Enter});
    EXPECT_EQ(StepAndTake(), Phases{Stay});
    world.SetColliderPose(zone, {30.0f, 0.5f, 30.0f}, {});
    EXPECT_EQ(StepAndTake(), Phases{Leave});

    // Grown from afar until it covers more cells than scenery is binned in.
    world.SetColliderShape(zone, ColliderShape::Box({70.0f, 2.0f, 70.0f}));
    // Centred at 30 with a half width of 35, the box reaches from -5 to 65 and so covers the mover
    // at the origin.
    EXPECT_EQ(StepAndTake(), Phases{Enter});
    world.SetColliderShape(zone, ColliderShape::Sphere(1.0f));
    EXPECT_EQ(StepAndTake(), Phases{Leave});

    world.SetColliderPose(zone, {0.0f, 0.5f, 0.5f}, {});
    // Both changes come before the next step, which must see the final state: in reach, but
    // switched off.
    world.SetColliderEnabled(zone, false);
    EXPECT_EQ(StepAndTake(), Phases{});
    world.SetColliderEnabled(zone, true);
    EXPECT_EQ(StepAndTake(), Phases{Enter});
    world.RemoveCollider(zone);
    // Drops whatever the removal itself may have recorded, so the next check is about the step
    // alone.
    phases.clear();
    EXPECT_EQ(StepAndTake(), Phases{});
}

TEST_F(SceneryBinning, ACollidersBodyGoneMakesItSceneryAndABodyGivenTakesItOut) {
    const ColliderId zone = AddZone({0.0f, 0.5f, 6.0f}, ColliderShape::Sphere(1.0f));
    // The mover's collider stays where the body left it, now scenery: it pairs with nothing.
    world.RemoveBody(body);
    // The collider is placed right in the zone, but with no body on either side the step reports
    // no pair.
    world.SetColliderPose(mover, {0.0f, 0.5f, 6.0f}, {});
    EXPECT_EQ(StepAndTake(), Phases{});
    const BodyId carrier = world.AddBody({0.0f, 0.5f, 6.0f});
    world.SetColliderBody(mover, carrier);
    EXPECT_EQ(StepAndTake(), Phases{Enter});
    // In one step this moves the body 100 * 0.02 = 2 units, from z = 6 to 4, past the 1.5 at which
    // the spheres touch.
    world.SetBodyVelocity(carrier, {0.0f, 0.0f, -100.0f});
    EXPECT_EQ(StepAndTake(), Phases{Leave});
    world.SetColliderBody(mover, {});
    world.SetColliderPose(zone, world.ColliderPosition(mover), {});
    EXPECT_EQ(StepAndTake(), Phases{});
}

TEST_F(SceneryBinning, QueriesThroughTheCellsAnswerAsATestOfEveryCollider) {
    // Some stones moved, switched off and removed after they were binned.
    for (std::size_t i = 0; i < stones.size(); i += 9) {
        world.SetColliderPose(stones[i],
                              world.ColliderPosition(stones[i]) + Vector3{3.0f, 0, -2.0f}, {});
    }
    // The strides differ but can meet on one stone: index 108 is moved, switched off and then
    // removed.
    for (std::size_t i = 4; i < stones.size(); i += 13) {
        world.SetColliderEnabled(stones[i], false);
    }
    for (std::size_t i = 6; i < stones.size(); i += 17) {
        world.RemoveCollider(stones[i]);
    }
    // The reference answer, found by testing each stone directly. Validity comes first because
    // removed ids are still in the list. The list is walked in insertion order, so the grid query
    // must match in order too.
    const auto everyOverlap = [&](const WorldShape& shape) {
        std::vector<ColliderId> found;
        for (const ColliderId id : stones) {
            if (world.IsValid(id) && world.IsEnabled(id) &&
                PhysicsGeometry::Overlap(shape, world.PlacedShape(id))) {
                found.push_back(id);
            }
        }
        return found;
    };
    std::vector<ColliderId> near;
    std::uint32_t seed = 9;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The range of -22 to 22 is wider than the stones' field, so queries can also fall on or
        // past its edge.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 44.0f - 22.0f;
    };
    int hits = 0;
    for (int query = 0; query < 200; ++query) {
        const Vector3 center{next(), 0.5f, next()};
        const float radius = query % 2 == 0 ? 1.5f : 0.6f;
        world.OverlapSphere(center, radius, LayerMask::FromLayer(StoneLayer), QueryTriggers::Ignore,
                            near);
        EXPECT_EQ(near, everyOverlap(WorldShape::Segment(center, center, radius))) << query;

        // A short ray down onto the stones, and one along the ground: the nearest stone.
        const Vector3 across = Vector3{next(), 0.0f, next()}.Normalized();
        const auto hit = world.Raycast(center, across, 4.0f, LayerMask::FromLayer(StoneLayer));
        // Starts above the ray's range of 4 and stays there when no stone is hit, so the
        // comparison below can tell a hit from a miss.
        float best = 5.0f;
        for (const ColliderId id : stones) {
            if (!world.IsValid(id) || !world.IsEnabled(id)) {
                continue;
            }
            // A segment of zero length and zero radius is a point, and sweeping it follows the
            // same path as the ray.
            const auto r = PhysicsGeometry::Sweep(WorldShape::Segment(center, center, 0.0f), across,
                                                  4.0f, world.PlacedShape(id));
            if (r.hit) {
                best = std::min(best, r.distance);
            }
        }
        if (best <= 4.0f) {
            ASSERT_TRUE(hit.has_value()) << query;
            EXPECT_NEAR(hit->distance, best, 1e-5f) << query;
            ++hits;
        } else {
            EXPECT_FALSE(hit.has_value()) << query;
        }
    }
    EXPECT_GT(hits, 20) << "the rays meet stones often enough to mean something";
}

TEST_F(SceneryBinning, ACharacterSlidesAlongAStoneMovedIntoItsWayAndNotAlongOneSwitchedOff) {
    const LayerMask stonesOnly = LayerMask::FromLayer(StoneLayer);
    // A clear lane along x at z = 30, beyond the crowd.
    const CharacterCapsule capsule{{-5.0f, 1.0f, 30.0f}, 0.4f, 2.0f};
    // The first stone is a sphere of radius 0.4, since index 0 is divisible by 3. It is parked at
    // z = 60 to begin with, which shows the lane is free without it.
    const ColliderId wall = stones.front();
    world.SetColliderPose(wall, {-20.0f, 0.5f, 60.0f}, {});
    EXPECT_EQ(world.MoveCharacter(capsule, {10.0f, 0.0f, 0.0f}, stonesOnly).position,
              (Vector3{5.0f, 1.0f, 30.0f}));

    world.SetColliderPose(wall, {0.0f, 0.5f, 30.0f}, {});
    const CharacterMoveResult blocked =
        world.MoveCharacter(capsule, {10.0f, 0.0f, 0.0f}, stonesOnly);
    EXPECT_TRUE(blocked.collided);
    EXPECT_LT(blocked.position.x, 0.0f);

    // Starting inside it: pushed out, whichever way is shortest.
    const CharacterMoveResult out =
        world.MoveCharacter({{0.1f, 1.0f, 30.0f}, 0.4f, 2.0f}, {}, stonesOnly);
    EXPECT_TRUE(out.collided);
    // The start is 0.1 from the stone's centre where 0.4 + 0.4 = 0.8 is needed, so the push is
    // about 0.7. Summing the x and z shifts keeps the check independent of the direction taken.
    EXPECT_GT(std::fabs(out.position.x - 0.1f) + std::fabs(out.position.z - 30.0f), 0.3f);

    world.SetColliderEnabled(wall, false);
    EXPECT_FALSE(world.MoveCharacter(capsule, {10.0f, 0.0f, 0.0f}, stonesOnly).collided);
}

} // namespace
} // namespace Tovel::Engine

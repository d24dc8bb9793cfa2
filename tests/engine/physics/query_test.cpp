/*
 * Asks a physics world for ray, sphere cast and overlap results and compares them with geometry
 * worked out by hand. Colliders are placed straight in the world and no step is run, so queries
 * must see a change as soon as it is made. Layers, triggers and enabled state then filter the
 * results. The last part covers the layer names that masks are built from, which are shared static
 * state and so are reset after each test.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

class Queries : public ::testing::Test {
protected:
    ColliderId Add(ColliderShape shape, Vector3 position, int layer = 0, bool trigger = false,
                   Quaternion rotation = {}) {
        ColliderDesc d;
        d.shape = shape;
        d.position = position;
        d.rotation = rotation;
        d.layer = layer;
        d.isTrigger = trigger;
        return world.AddCollider(std::move(d));
    }

    PhysicsWorld world;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Queries, RaycastGivesNearestHitWithPointNormalAndDistance) {
    const ColliderId ground = Add(ColliderShape::Box({20, 1, 20}), {0, -0.5f, 0});
    const ColliderId crate = Add(ColliderShape::Box({1, 1, 1}), {0, 0.5f, 0});
    // The direction has length 2, yet the distance is 4, from y = 5 to the crate's top at 1: it is
    // measured in world units, not in multiples of the direction.
    const auto hit = world.Raycast({0, 5, 0}, {0, -2, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    ExpectNear(hit->point, {0, 1, 0});
    ExpectNear(hit->normal, {0, 1, 0});

    const auto side = world.Raycast({3, 0.5f, 0}, {-1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, crate);
    ExpectNear(side->normal, {1, 0, 0});

    // Three misses: a range 0.1 short of the crate, a ray pointing away, and a zero direction,
    // which yields no hit rather than an error.
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 3.9f));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 1, 0}, 100.0f));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {}, 100.0f));
    const auto past = world.Raycast({5, 5, 5}, {0, -1, 0});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider, ground);
}

TEST_F(Queries, RaycastHitsRotatedBoxesSpheresAndCapsules) {
    Add(ColliderShape::Box({2, 2, 2}), {0, 0, 0}, 0, false, Quaternion::Euler(0, 45, 0));
    const auto corner = world.Raycast({5, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->distance, 5.0f - std::sqrt(2.0f), 1e-3f);

    Add(ColliderShape::Sphere(1.0f), {0, 0, 10});
    // Passing 0.5 above the centre of a unit sphere, the ray meets it sqrt(1 - 0.25) = 0.866
    // before the centre, at about 4.134.
    const auto sphere = world.Raycast({0, 0.5f, 5}, {0, 0, 1});
    ASSERT_TRUE(sphere);
    EXPECT_NEAR(sphere->distance, 5.0f - std::sqrt(0.75f), 1e-3f);
    ExpectNear(sphere->normal, Vector3{0, 0.5f, -std::sqrt(0.75f)});

    // The length of 3 includes the caps, so the cap centres lie at x = -1 and 1. At 1.2 the ray is
    // 0.2 past one, where the surface is sqrt(0.25 - 0.04) = 0.458 high.
    Add(ColliderShape::Capsule(0.5f, 3.0f, CapsuleAxis::X), {0, 0, -10});
    const auto cap = world.Raycast({1.2f, 5, -10}, {0, -1, 0});
    ASSERT_TRUE(cap);
    EXPECT_NEAR(cap->distance, 5.0f - std::sqrt(0.25f - 0.04f), 1e-3f); // on the end cap
}

TEST_F(Queries, RaycastIgnoresTriggersUnlessAskedAndTheColliderHoldingTheOrigin) {
    const ColliderId zone = Add(ColliderShape::Sphere(1.0f), {0, 0, 3}, 0, true);
    const ColliderId wall = Add(ColliderShape::Box({4, 4, 1}), {0, 0, 6});
    auto hit = world.Raycast({}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    hit = world.Raycast({}, {0, 0, 1}, 100.0f, LayerMask::All(), QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, zone);

    // From inside the wall: the wall is not hit, what lies beyond is.
    const ColliderId beyond = Add(ColliderShape::Sphere(1.0f), {0, 0, 10});
    hit = world.Raycast({0, 0, 6}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, beyond);
}

TEST_F(Queries, MasksAndDisabledCollidersAreSkipped) {
    const int water = LayerMask::NameToLayer("Water");
    const ColliderId pond = Add(ColliderShape::Box({4, 1, 4}), {0, 0, 0}, water);
    const ColliderId ground = Add(ColliderShape::Box({40, 1, 40}), {0, -2, 0});
    auto hit = world.Raycast({0, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, pond);
    // The ground's top is at -1.5, 6.5 below the origin and within the range of 10, so it is found
    // once the pond is masked out.
    hit = world.Raycast({0, 5, 0}, Vector3::Down(), 10.0f, ~LayerMask::GetMask({"Water"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    world.SetColliderEnabled(ground, false);
    EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::Down(), 10.0f, ~LayerMask::FromLayer(water)));
}

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    // Added before the nearer one, so insertion order cannot pass for sorting by distance.
    const ColliderId far = Add(ColliderShape::Sphere(0.5f), {0, 0, 9});
    const ColliderId near = Add(ColliderShape::Sphere(0.5f), {0, 0, 3});
    const ColliderId zone = Add(ColliderShape::Sphere(0.5f), {0, 0, 6}, 0, true);
    std::vector<RaycastHit> hits;
    EXPECT_EQ(world.RaycastAll({}, {0, 0, 1}, 20.0f, LayerMask::All(), QueryTriggers::Ignore, hits),
              2u);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, far);
    // The same vector is passed again and ends with 3 entries, not 5, so results replace its old
    // content.
    world.RaycastAll({}, {0, 0, 1}, 20.0f, LayerMask::All(), QueryTriggers::Collide, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].collider, zone);
}

TEST_F(Queries, SphereCastStopsWhereTheSphereTouches) {
    const ColliderId wall = Add(ColliderShape::Box({10, 10, 1}), {0, 0, 5});
    const auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // Distance is how far the centre travels: the face is at 4.5 and the radius is 0.5. The hit
    // point lies on the wall itself.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    ExpectNear(hit->point, {0, 0, 4.5f});
    ExpectNear(hit->normal, {0, 0, -1});
    // Past the edge, a ray misses where the sphere still clips the wall's rim.
    EXPECT_FALSE(world.Raycast({5.3f, 0, 0}, {0, 0, 1}, 10.0f));
    // At 5.3 the centre is 0.3 outside the wall's edge at 5, less than the radius.
    EXPECT_TRUE(world.SphereCast({5.3f, 0, 0}, 0.5f, {0, 0, 1}, 10.0f));
    // A sphere starting in contact ignores the wall.
    EXPECT_FALSE(world.SphereCast({0, 0, 4.2f}, 0.5f, {0, 0, 1}, 10.0f));
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersWithTriggersOnRequest) {
    // The boxes come within 0.9 of the origin and the trigger within 0.8, inside the radius of 1;
    // the sphere at z = 3 gets no nearer than 2.5.
    const ColliderId box = Add(ColliderShape::Box({1, 1, 1}), {1.4f, 0, 0});
    const ColliderId zone = Add(ColliderShape::Sphere(1.0f), {-1.8f, 0, 0}, 0, true);
    Add(ColliderShape::Sphere(0.5f), {0, 0, 3});
    const int wallLayer = LayerMask::NameToLayer("Wall");
    const ColliderId wall = Add(ColliderShape::Box({1, 1, 1}), {0, 1.4f, 0}, wallLayer);
    std::vector<ColliderId> found;
    world.OverlapSphere({}, 1.0f, LayerMask::All(), QueryTriggers::Ignore, found);
    // Comparing whole vectors also fixes the order: colliders come back as they were added.
    EXPECT_EQ(found, (std::vector<ColliderId>{box, wall}));
    world.OverlapSphere({}, 1.0f, LayerMask::All(), QueryTriggers::Collide, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{box, zone, wall}));
    world.OverlapSphere({}, 1.0f, LayerMask::FromLayer(wallLayer), QueryTriggers::Collide, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{wall}));
}

class LayerNames : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerNames, NamesResolveAndCanBeConfigured) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("PlayerTrigger"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // An unknown name adds no bit, so the mask holds just the two known layers, 16 + 128 = 144.
    EXPECT_EQ(LayerMask::GetMask({"Water", "Nope", "Ground"}).value, (1u << 4) | (1u << 7));

    EXPECT_TRUE(LayerMask::SetLayerName(20, "Bridge"));
    EXPECT_EQ(LayerMask::NameToLayer("Bridge"), 20);
    EXPECT_EQ(LayerMask::LayerToName(20), "Bridge");
    EXPECT_FALSE(LayerMask::SetLayerName(21, "Bridge")); // names are unique
    // Layers run from 0 to 31, so 32 is refused. Lookups outside that range are tolerated too:
    // they give an empty name, or a mask that does not contain the layer.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_FALSE(LayerMask::FromLayer(40).Contains(40));
}

} // namespace
} // namespace Tovel::Engine

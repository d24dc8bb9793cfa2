/*
 * Places pairs of shapes in the world and checks PhysicsGeometry::Overlap against a table of
 * hand-worked answers. Each table row goes through WorldShape::Place, which applies position,
 * rotation and scale, and the two placed results are then compared in both argument orders.
 * Distances sit just inside or just outside contact, so a small error in a radius, half extent or
 * axis flips an answer. Two separate tests look at the placed shape itself: how scale enters a
 * capsule and how bounds follow rotation.
 */
#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

struct Placed {
    // Must stay non-explicit: the table builds these from nested braces, which may not pick an
    // explicit constructor. The defaults let a row spell out only what differs from an unrotated,
    // unscaled shape at the origin.
    Placed(ColliderShape s, Vector3 p = {}, Quaternion r = {}, Vector3 sc = Vector3::One())
        : shape(s), position(p), rotation(r), scale(sc) {}
    ColliderShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

struct OverlapCase {
    const char* name;
    Placed a;
    Placed b;
    bool overlap;
};

const Quaternion yaw45 = Quaternion::Euler(0.0f, 45.0f, 0.0f);
const Quaternion roll90 = Quaternion::Euler(0.0f, 0.0f, 90.0f);

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesExpectedBothWays) {
    const OverlapCase& c = GetParam();
    const WorldShape a = WorldShape::Place(c.a.shape, c.a.position, c.a.rotation, c.a.scale);
    const WorldShape b = WorldShape::Place(c.b.shape, c.b.position, c.b.rotation, c.b.scale);
    EXPECT_EQ(PhysicsGeometry::Overlap(a, b), c.overlap) << c.name;
    // The swapped call catches an answer that depends on which shape comes first.
    EXPECT_EQ(PhysicsGeometry::Overlap(b, a), c.overlap) << c.name << " (swapped)";
}

const ColliderShape unitSphere = ColliderShape::Sphere(0.5f);
const ColliderShape unitBox = ColliderShape::Box(Vector3::One());
// The height of 3 includes both caps, so the half core is 3 / 2 - 0.5 = 1 and the tips reach y
// 1.5.
const ColliderShape upCapsule = ColliderShape::Capsule(0.5f, 3.0f); // core from y -1 to 1

// Worked rows: past the corner, the sphere is sqrt(0.4² + 0.4²) = 0.57 from the box edge, more
// than its radius of 0.5. For the boxes rotated apart, centres are 1.41 apart along the diagonal,
// while the half widths there add up to 0.71 + 0.5 = 1.21.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"sphere sphere near", {unitSphere, {}}, {unitSphere, {0.99f, 0, 0}}, true},
        OverlapCase{"sphere sphere apart", {unitSphere, {}}, {unitSphere, {1.01f, 0, 0}}, false},
        OverlapCase{"sphere scaled by owner",
                    {unitSphere, {}},
                    {unitSphere, {1.4f, 0, 0}, {}, {2, 1, 1}},
                    true},
        OverlapCase{"sphere box face", {unitSphere, {0.95f, 0, 0}}, {unitBox, {}}, true},
        // Close to the corner of an axis-aligned box but outside its rounded reach.
        OverlapCase{"sphere box past corner", {unitSphere, {0.9f, 0.9f, 0}}, {unitBox, {}}, false},
        // The same point is inside the reach of a box turned 45 degrees about y.
        OverlapCase{"sphere rotated box", {unitSphere, {1.1f, 0, 0}}, {unitBox, {}, yaw45}, true},
        OverlapCase{"sphere box centre offset",
                    {unitSphere, {2.9f, 0, 0}},
                    {ColliderShape::Box(Vector3::One(), {2, 0, 0})},
                    true},
        OverlapCase{"sphere capsule cap", {unitSphere, {0, 1.95f, 0}}, {upCapsule, {}}, true},
        OverlapCase{"sphere capsule side", {unitSphere, {1.05f, 0.5f, 0}}, {upCapsule, {}}, false},
        OverlapCase{"sphere capsule lying",
                    {unitSphere, {1.9f, 0, 0}},
                    {ColliderShape::Capsule(0.5f, 3.0f, CapsuleAxis::X)},
                    true},
        OverlapCase{"box box apart", {unitBox, {}}, {unitBox, {1.05f, 0, 0}}, false},
        OverlapCase{"box box touching", {unitBox, {}}, {unitBox, {0.99f, 0.5f, 0.5f}}, true},
        // Bounds overlap but a separating axis along the turned box's face exists.
        OverlapCase{
            "box box rotated apart", {unitBox, {}}, {unitBox, {1.0f, 0, 1.0f}, yaw45}, false},
        OverlapCase{
            "box box rotated corner in", {unitBox, {}}, {unitBox, {1.15f, 0, 0}, yaw45}, true},
        OverlapCase{"box capsule crossing", {unitBox, {}}, {upCapsule, {0.9f, 0, 0}}, true},
        OverlapCase{"box capsule beside", {unitBox, {}}, {upCapsule, {1.1f, 0, 0}}, false},
        OverlapCase{"box capsule over top", {unitBox, {}}, {upCapsule, {0, 1.95f, 0}}, true},
        OverlapCase{"box capsule rolled", {unitBox, {}}, {upCapsule, {1.8f, 0, 0}, roll90}, true},
        OverlapCase{"capsule capsule crossed",
                    {upCapsule, {}},
                    {ColliderShape::Capsule(0.5f, 3.0f, CapsuleAxis::Z), {0.95f, 0.8f, 0}},
                    true},
        OverlapCase{
            "capsule capsule parallel apart", {upCapsule, {}}, {upCapsule, {1.01f, 0, 0}}, false},
        OverlapCase{
            "capsule capsule end to end", {upCapsule, {}}, {upCapsule, {0, 2.99f, 0}}, true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores here, and names must stay
            // unique after the replacement. The cast is needed because isalnum is undefined for
            // negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(ShapePlacement, CapsuleScaleUsesAxisForHeightAndOthersForRadius) {
    const WorldShape w =
        WorldShape::Place(ColliderShape::Capsule(0.5f, 2.0f), {}, {}, {2.0f, 3.0f, 1.0f});
    // The axis is y, so the radius takes the larger of the x and z scales: 0.5 * 2 = 1. The height
    // becomes 2 * 3 = 6, and the core is that less two radii, 4.
    EXPECT_FLOAT_EQ(w.radius, 1.0f);
    EXPECT_FLOAT_EQ(w.p1.y - w.p0.y, 6.0f - 2.0f);
}

TEST(ShapePlacement, RotatedBoxBoundsEncloseCorners) {
    const WorldShape w =
        WorldShape::Place(ColliderShape::Box({2, 2, 2}), {}, yaw45, Vector3::One());
    const Aabb b = w.Bounds();
    // The half extent is 1, so a corner at (1, 1) in the xz plane swings onto the x axis at
    // sqrt(2). Turning about y leaves the y extent at 1.
    EXPECT_NEAR(b.max.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.max.y, 1.0f, 1e-4f);
}

} // namespace
} // namespace Tovel::Engine

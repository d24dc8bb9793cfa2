/*
 * Tests WalkMesh without the engine around it: boxes are collected in a WalkMeshSource, Build
 * turns them into a mesh, and paths, samples and moves are queried on it. Obstacles are kept away
 * by the agent's radius, so the checks compare distances to an obstacle's footprint with that
 * radius. The mesh approximates the boxes, which is why heights are allowed 0.15 and clearances
 * 0.05. Failed builds return null, so the tests assert the mesh before using it.
 */
#include "engine/core/log.h"
#include "engine/nav/walk_mesh.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Tovel::Engine {
namespace {

// A 20 x 20 ground with its top at y = 0.
WalkMeshSource Ground() {
    WalkMeshSource source;
    // A thickness of 1 centred at -0.5 puts the top at 0. The edges are at -10 and 10, which the
    // off-mesh cases below rely on.
    source.AddWalkableBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    return source;
}

// Horizontal distance from a point to an axis-aligned box's footprint (0 inside).
float DistanceToFootprint(Vector3 p, Vector3 center, Vector3 size) {
    // Height is ignored. For a box 1 wide at the origin, a point at x = 5, z = 0 gives 5 - 0.5 =
    // 4.5.
    const float dx = std::max(std::abs(p.x - center.x) - size.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z - center.z) - size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// The smallest distance to the box footprint over every point of the path, in 5 cm steps.
float Clearance(const WalkPath& path, Vector3 center, Vector3 size) {
    // A path with fewer than two corners has no segments and returns infinity, which would pass
    // any minimum. Check the number of corners before trusting the result.
    float smallest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // At least one step, because two corners closer than 5 cm would give 0 and the division
        // below would be 0 / 0. The loop includes both ends, so corners are sampled too.
        const int steps = std::max(1, static_cast<int>(Vector3::Distance(a, b) / 0.05f));
        for (int s = 0; s <= steps; ++s) {
            const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(s) / steps);
            smallest = std::min(smallest, DistanceToFootprint(p, center, size));
        }
    }
    return smallest;
}

TEST(WalkMeshTest, PathGoesAroundAnObstacleAndKeepsTheAgentsRadiusFromIt) {
    WalkMeshSource source = Ground();
    const Vector3 wallCenter{0.0f, 1.0f, 0.0f}, wallSize{1.0f, 2.0f, 12.0f};
    source.AddObstacleBox(wallCenter, wallSize);
    const std::unique_ptr<WalkMesh> mesh = WalkMesh::Build(source);
    ASSERT_NE(mesh, nullptr);

    const WalkPath path = mesh->FindPath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    ASSERT_EQ(path.status, WalkPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().y, 0.0f, 0.15f);
    // Around the end of the wall (6 m from the straight line), not through it.
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 36.0f) - 0.5f);
    EXPECT_GE(Clearance(path, wallCenter, wallSize), mesh->Settings().agentRadius - 0.05f);
}

TEST(WalkMeshTest, UnreachableTargetsGiveAPartialPathOrNone) {
    WalkMeshSource source = Ground();
    // A closed pen in the corner of the ground: inside is walkable but cut off.
    const Vector3 pen{6.0f, 0.0f, 6.0f};
    for (const float side : {-1.0f, 1.0f}) {
        // Each pass adds two facing walls. Their centres are 2 from the pen's middle and they are
        // 4.4 long, reaching 2.2, the outer face of the neighbouring walls, so the corners are
        // closed.
        source.AddObstacleBox(pen + Vector3{side * 2.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 4.4f});
        source.AddObstacleBox(pen + Vector3{0.0f, 1.0f, side * 2.0f}, {4.4f, 2.0f, 0.4f});
    }
    const std::unique_ptr<WalkMesh> mesh = WalkMesh::Build(source);
    ASSERT_NE(mesh, nullptr);
    // Needed for the next check to mean anything: the path must stop short because the pen is cut
    // off, not because its inside has no mesh.
    ASSERT_TRUE(mesh->SamplePosition(pen, 0.2f).has_value()) << "the pen's inside is walkable";

    const WalkPath partial = mesh->FindPath({-6.0f, 0.0f, -6.0f}, pen);
    EXPECT_EQ(partial.status, WalkPathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    // 4.4 is the outer width of the pen, walls included, so a path ending inside it or within a
    // wall would measure 0.
    EXPECT_GT(DistanceToFootprint(partial.corners.back(), pen, {4.4f, 0.0f, 4.4f}), 0.3f)
        << "the path ends outside the pen";

    // A partial path is given just when both ends lie near the mesh. Here the target is off the
    // ground, and in the next check the start is.
    EXPECT_EQ(mesh->FindPath({-6.0f, 0.0f, -6.0f}, {40.0f, 0.0f, 40.0f}).status,
              WalkPathStatus::Invalid);
    EXPECT_EQ(mesh->FindPath({-60.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}).status,
              WalkPathStatus::Invalid);
    EXPECT_TRUE(mesh->FindPath({-6.0f, 0.0f, -6.0f}, {std::nanf(""), 0.0f, 0.0f}).corners.empty());
}

TEST(WalkMeshTest, SamplingFindsTheNearestPointWithinTheRadiusOnly) {
    WalkMeshSource source = Ground();
    const Vector3 blockCenter{0.0f, 1.0f, 0.0f}, blockSize{4.0f, 2.0f, 4.0f};
    source.AddObstacleBox(blockCenter, blockSize);
    const std::unique_ptr<WalkMesh> mesh = WalkMesh::Build(source);
    ASSERT_NE(mesh, nullptr);

    struct Case {
        Vector3 point;
        float radius;
        bool found;
    };
    // The radius is a distance in space, height included: 1 above the ground is within 1.5, 3 is
    // not. From x = 30 the ground's edge is 20 away, plus the agent's radius. From the block's
    // middle the nearest free point is 2 plus that radius away, so 1 fails and 4 succeeds.
    const Case cases[] = {
        {{5.0f, 1.0f, 5.0f}, 1.5f, true},   // above the ground: dropped onto it
        {{5.0f, 3.0f, 5.0f}, 1.5f, false},  // too high above it for the radius
        {{30.0f, 0.0f, 0.0f}, 5.0f, false}, // off the ground
        {{30.0f, 0.0f, 0.0f}, 25.0f, true}, // ... but within a wide radius
        {{0.0f, 0.0f, 0.0f}, 1.0f, false},  // in the middle of the block
        {{0.0f, 0.0f, 0.0f}, 4.0f, true},   // ... its edge within reach
        {{5.0f, 0.0f, 5.0f}, -1.0f, false}, // a negative radius
        {{5.0f, 0.0f, 5.0f}, std::nanf(""), false},
        {{std::nanf(""), 0.0f, 5.0f}, 1.0f, false},
        {{5.0f, 0.0f, 5.0f}, std::numeric_limits<float>::infinity(), true},
    };
    for (const Case& c : cases) {
        const std::optional<WalkMeshPoint> hit = mesh->SamplePosition(c.point, c.radius);
        // An assertion, so that the early continue below is taken just for cases that expect no
        // hit.
        ASSERT_EQ(hit.has_value(), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z << " r " << c.radius;
        if (!hit) {
            continue;
        }
        EXPECT_TRUE(hit->IsValid());
        EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
        // With an infinite radius there is no finite limit to compare the distance with.
        if (std::isfinite(c.radius)) {
            EXPECT_LE(Vector3::Distance(hit->position, c.point), c.radius + 1e-4f);
        }
        EXPECT_GE(DistanceToFootprint(hit->position, blockCenter, blockSize),
                  mesh->Settings().agentRadius - 0.05f);
    }
}

TEST(WalkMeshTest, MovesAlongTheSurfaceStopAtTheEdgeOfAnObstacle) {
    WalkMeshSource source = Ground();
    source.AddObstacleBox({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 12.0f});
    const std::unique_ptr<WalkMesh> mesh = WalkMesh::Build(source);
    ASSERT_NE(mesh, nullptr);
    // MoveAlongSurface starts from a point on the mesh, polygon included, so a plain position has
    // to be sampled first.
    const std::optional<WalkMeshPoint> start = mesh->SamplePosition({-3.0f, 0.0f, 0.0f}, 0.5f);
    ASSERT_TRUE(start.has_value());

    const WalkMeshPoint end = mesh->MoveAlongSurface(*start, {3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(end.IsValid());
    // The wall's face is at x = -0.5 and the agent's centre stays its radius away from it. The
    // target on the far side must not be reached.
    EXPECT_LT(end.position.x, -0.5f - mesh->Settings().agentRadius + 0.05f);
    // A default point belongs to no polygon, and moving it yields polygon 0 again.
    EXPECT_EQ(mesh->MoveAlongSurface(WalkMeshPoint{}, {3.0f, 0.0f, 0.0f}).polygon, 0u);
}

TEST(WalkMeshTest, NothingToWalkOnBuildsNoMeshAndSaysSo) {
    // Created before the first build, so that it catches the errors of all three.
    LogCapture log;
    WalkMeshSource source;
    // The top of an obstacle does not count as ground, so a source with nothing else has no
    // walkable surface.
    source.AddObstacleBox({0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    EXPECT_EQ(WalkMesh::Build(source), nullptr);
    // A ground entirely covered by a block leaves nothing either.
    WalkMeshSource covered = Ground();
    // The block reaches 1 past the ground on all sides, leaving no uncovered rim.
    covered.AddObstacleBox({0.0f, 0.5f, 0.0f}, {22.0f, 1.0f, 22.0f});
    EXPECT_EQ(WalkMesh::Build(covered), nullptr);
    WalkMeshSettings bad;
    bad.cellSize = 0.0f;
    EXPECT_EQ(WalkMesh::Build(Ground(), bad), nullptr);
    // Three failed builds, three errors: a null result is to be reported once each time.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

} // namespace
} // namespace Tovel::Engine

/*
 * Checks the sharing of corners between flat-shaded facets, which lets a mesh be drawn with fewer
 * vertices. The result has two levels: its triangles index its sources, and each source is the
 * index of a vertex in the original mesh. The tests follow both levels back to the mesh and
 * compare what each facet looks like, then cover meshes that cannot be shared and triangles with
 * bad indices.
 */
#include "engine/render/facet_corners.h"
#include "engine/render/primitives.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace Tovel::Engine {
namespace {

struct FacetedCase {
    std::string name;
    std::function<Mesh()> make;
    // Drawn vertices may be at most this share of the mesh's.
    float vertexShare;
    // Found by the test library when it prints a parameter; without it a failure would show the
    // raw bytes of the struct.
    friend void PrintTo(const FacetedCase& c, std::ostream* os) { *os << c.name; }
};

class FacetedMesh : public testing::TestWithParam<FacetedCase> {};

// Every triangle keeps its corners' places, uv and winding (the corners may turn), and its last
// corner carries the facet's normal and colour.
TEST_P(FacetedMesh, SharesCornersAndKeepsEveryFacetsLook) {
    const Mesh mesh = GetParam().make();
    const std::optional<FacetCornerLayout> layout = ShareFacetCorners(mesh);
    ASSERT_TRUE(layout.has_value());
    // Equal sizes let the loop below compare the same triangle at the same offset t in both lists.
    ASSERT_EQ(layout->triangles.size(), mesh.triangles.size());
    EXPECT_LE(static_cast<float>(layout->sources.size()),
              GetParam().vertexShare * static_cast<float>(mesh.vertices.size()));
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        std::size_t from[3], to[3];
        for (std::size_t k = 0; k < 3; ++k) {
            from[k] = static_cast<std::size_t>(mesh.triangles[t + k]);
            ASSERT_LT(layout->triangles[t + k], layout->sources.size());
            // From the triangle's corner to the drawn vertex, and from there to the mesh vertex it
            // was taken from.
            to[k] = layout->sources[layout->triangles[t + k]];
        }
        // Counts how far the corners were rotated. If A B C became B C A, turn is 1 and the last
        // corner is compared with from[(1 + 2) % 3], which is A. A flipped B A C also gives turn
        // 1, but its second corner is then expected to be C, so the changed winding fails.
        std::size_t turn = 0;
        // Compares places and not indices, since a shared corner may come from a neighbouring
        // facet's vertex at the same spot.
        while (turn < 3 && !(mesh.vertices[to[0]] == mesh.vertices[from[turn]])) {
            ++turn;
        }
        ASSERT_LT(turn, 3u) << "triangle " << t / 3 << " lost a corner";
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t original = from[(turn + k) % 3];
            EXPECT_EQ(mesh.vertices[to[k]], mesh.vertices[original]) << "triangle " << t / 3;
            EXPECT_EQ(mesh.uv[to[k]], mesh.uv[original]) << "triangle " << t / 3;
        }
        // Coplanar halves of a quad may share a corner: their normals agree to rounding.
        const Vector3 n = mesh.normals[to[2]], want = mesh.normals[from[0]];
        EXPECT_LT((n - want).Magnitude(), 1e-3f) << "triangle " << t / 3;
        EXPECT_EQ(mesh.colors[to[2]], mesh.colors[from[0]]) << "triangle " << t / 3;
    }
}

// The same ball in red and in blue, the second shifted by 0.5 along x. A facet that took its look
// from the other ball would show the wrong colour.
Mesh TwoColouredBalls() {
    Mesh m;
    const Mesh ball = Primitives::Faceted(Primitives::Sphere(0.5f, 12, 8));
    Primitives::Append(m, ball, Matrix4::Identity(), {1.0f, 0.0f, 0.0f, 1.0f});
    Primitives::Append(m, ball, Matrix4::Translate({0.5f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f, 1.0f});
    return m;
}

// A share of 0.3 allows 90 drawn vertices for a mesh of 300; a share of 1 demands just that the
// count does not grow. The names become part of the test names, so they may hold only letters,
// digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FacetedMesh,
    testing::Values(FacetedCase{"faceted_sphere",
                                [] { return Primitives::Faceted(Primitives::Sphere(0.5f, 12, 8)); },
                                0.3f},
                    FacetedCase{"faceted_plant",
                                [] { return Primitives::Faceted(Primitives::Plant(1.0f)); }, 0.4f},
                    FacetedCase{"overlapping_balls_of_two_colours", TwoColouredBalls, 0.3f},
                    // Four corners a side already; the halves of each side share their two corners.
                    FacetedCase{"box", [] { return Primitives::Box(); }, 1.0f},
                    FacetedCase{"plane", [] { return Primitives::Plane(2.0f, 2.0f, 3); }, 1.0f}),
    [](const testing::TestParamInfo<FacetedCase>& info) { return info.param.name; });

TEST(FacetCorners, LeavesSmoothAndEmptyMeshesAsTheyAre) {
    // Corners of a smooth triangle have different normals, which a single corner cannot carry for
    // the whole facet.
    EXPECT_FALSE(ShareFacetCorners(Primitives::Sphere(0.5f, 12, 8)).has_value());
    EXPECT_FALSE(ShareFacetCorners(Mesh{}).has_value());
    // One triangle whose corners blend two colours is shaded smoothly.
    Mesh blended = Primitives::Faceted(Primitives::Box());
    blended.colors[1] = Color{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(ShareFacetCorners(blended).has_value());
}

TEST(FacetCorners, DropsTrianglesPointingPastTheVertices) {
    Mesh mesh = Primitives::Box();
    const std::size_t kept = mesh.triangles.size();
    // Adds two triangles, one with an index past the end and one with a negative index. Each is
    // dropped whole, although its other two indices are valid.
    mesh.triangles.insert(mesh.triangles.end(), {0, 1, 99, -1, 2, 3});
    const std::optional<FacetCornerLayout> layout = ShareFacetCorners(mesh);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->triangles.size(), kept);
}

} // namespace
} // namespace Tovel::Engine

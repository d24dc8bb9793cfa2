/*
 * Checks the triangle meshes built by Primitives for counts, index ranges, winding and normals.
 * Closed convex solids share one parameterised test, in which a point inside the solid tells which
 * way is out. The plane, mesh joining, the plant and character, and the faceted copy have tests of
 * their own. Where a later step indexes an array, an ASSERT on its size or on the index comes
 * first, because it ends the test before a bad read.
 */
#include "engine/render/primitives.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace Tovel::Engine {
namespace {

// A builder with the counts it must give. It holds a function, not a finished mesh, so the mesh is
// made only when its own test runs.
struct ConvexCase {
    std::string name;
    std::function<Mesh()> make;
    std::size_t vertices;
    std::size_t triangles;
    Vector3 inside; // any point inside the solid
    // GoogleTest finds this friend by argument-dependent lookup and prints the name on failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const ConvexCase& c, std::ostream* os) { *os << c.name; }
};

class ConvexPrimitive : public testing::TestWithParam<ConvexCase> {};

TEST_P(ConvexPrimitive, CountsIndicesAndOutwardNormals) {
    const ConvexCase& c = GetParam();
    Mesh m = c.make();
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.TriangleCount(), c.triangles);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(m.triangles[t]);
        const auto b = static_cast<std::size_t>(m.triangles[t + 1]);
        const auto d = static_cast<std::size_t>(m.triangles[t + 2]);
        // The cast to size_t turned a negative index into a huge one, so this single upper bound
        // rejects both ends. It must run before the vertices are read.
        ASSERT_LT(std::max({a, b, d}), m.vertices.size());
        // The cross product of two edges points to the side the winding faces. Its length is twice
        // the triangle's area, so zero means the corners coincide or lie on one line.
        const Vector3 face =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << t / 3;
        const Vector3 centroid = (m.vertices[a] + m.vertices[b] + m.vertices[d]) / 3.0f;
        // A face of a convex solid turns away from every inner point, so this dot product is
        // positive for outward winding and negative for a flipped triangle.
        EXPECT_GT(Vector3::Dot(face, centroid - c.inside), 0.0f) << "triangle " << t / 3;
        for (const std::size_t v : {a, b, d}) {
            EXPECT_GT(Vector3::Dot(m.normals[v], face.Normalized()), 0.0f)
                << "stored normal of vertex " << v << " faces inwards";
            EXPECT_NEAR(m.normals[v].Magnitude(), 1.0f, 1e-4f);
        }
    }
    // The mesh's own recalculation agrees with the stored normals' side (a pole's spare seam
    // vertex belongs to no triangle and recalculates to zero).
    const std::vector<Vector3> stored = m.normals;
    // This overwrites m.normals, which is why the built ones were copied first.
    m.RecalculateNormals();
    for (std::size_t v = 0; v < stored.size(); ++v) {
        if (m.normals[v].SqrMagnitude() == 0.0f) {
            continue;
        }
        EXPECT_GT(Vector3::Dot(stored[v], m.normals[v]), 0.0f) << "vertex " << v;
    }
}

// The counts are left as products so the segment numbers stay visible. The sphere has 12 + 1
// columns by 8 + 1 rows, 117 vertices; 8 bands of 12 quads would give 192 triangles, less 24
// because a quad at a pole is a single triangle, so 168. The flat capsule asks for a height of
// 0.2, under its diameter of 1, and has one row fewer than the tall one. Zero segments must give
// the cylinder's counts for three: 18 vertices and 12 triangles.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ConvexPrimitive,
    testing::Values(
        ConvexCase{"Box",
                   [] {
                       return Primitives::Box({2, 1, 3});
                   },
                   24,
                   12,
                   {}},
        ConvexCase{"Cylinder",
                   [] { return Primitives::Cylinder(0.5f, 2, 12); },
                   2 * 13 + 2 * 14,
                   4 * 12,
                   {}},
        ConvexCase{"Sphere", [] { return Primitives::Sphere(1, 12, 8); }, 13 * 9, 2 * 12 * 7, {}},
        ConvexCase{
            "Capsule", [] { return Primitives::Capsule(0.5f, 3, 10, 4); }, 11 * 10, 2 * 10 * 8, {}},
        ConvexCase{"FlatCapsuleIsASphere",
                   [] { return Primitives::Capsule(0.5f, 0.2f, 10, 4); },
                   11 * 9,
                   2 * 10 * 7,
                   {}},
        ConvexCase{"Cone",
                   [] { return Primitives::Cone(0.5f, 1, 12); },
                   13 + 12 + 14,
                   2 * 12,
                   {0, 0.25f, 0}},
        ConvexCase{"SegmentsClampedToThree",
                   [] { return Primitives::Cylinder(1, 1, 0); },
                   2 * 4 + 2 * 5,
                   4 * 3,
                   {}}),
    [](const auto& info) { return info.param.name; });

// Three cells a side need 4 x 4 = 16 grid points and 3 x 3 x 2 = 18 triangles. The corner checks
// show a plane centred on the origin: width 4 starts at x = -2, depth 6 ends at z = 3.
TEST(Primitives, PlaneFacesUpWithGrid) {
    const Mesh m = Primitives::Plane(4, 6, 3);
    EXPECT_EQ(m.vertices.size(), 16u);
    EXPECT_EQ(m.TriangleCount(), 18u);
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[static_cast<std::size_t>(m.triangles[t])];
        const Vector3 b = m.vertices[static_cast<std::size_t>(m.triangles[t + 1])];
        const Vector3 c = m.vertices[static_cast<std::size_t>(m.triangles[t + 2])];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_FLOAT_EQ(m.vertices.front().x, -2.0f);
    EXPECT_FLOAT_EQ(m.vertices.back().z, 3.0f);
}

TEST(Primitives, AppendMovesVerticesAndKeepsNormalsPerpendicular) {
    // A non-uniform scale bends normals; they must stay perpendicular to the surface.
    const Mesh sphere = Primitives::Sphere(1, 8, 6);
    Mesh out;
    Primitives::Append(out, Primitives::Box(), Matrix4::Identity());
    const std::size_t offset = out.vertices.size();
    const Matrix4 squash = Matrix4::TRS({0, 5, 0}, Quaternion::Identity(), {3, 1, 1});
    Primitives::Append(out, sphere, squash, Color{1, 0, 0, 1});
    ASSERT_EQ(out.vertices.size(), offset + sphere.vertices.size());
    // The box fills the first 36 indices (12 triangles), so index 36 is the sphere's first. It
    // must be shifted by the vertices already there, or it would point into the box.
    EXPECT_EQ(out.triangles[36], sphere.triangles[0] + static_cast<std::int32_t>(offset));
    EXPECT_EQ(out.colors[offset], (Color{1, 0, 0, 1}));
    // On the ellipsoid x^2/9 + (y-5)^2 + z^2 = 1 the outward normal is (x/9, y-5, z).
    for (std::size_t i = offset; i < out.vertices.size(); ++i) {
        const Vector3 p = out.vertices[i];
        // Take the sphere point (0.71, 0.71, 0), squashed to (2.12, 5.71, 0). The expected normal
        // is about (0.32, 0.95, 0); scaling the old normal like a position would give (0.95, 0.32,
        // 0), a dot product of only 0.6.
        const Vector3 expected = Vector3{p.x / 9.0f, p.y - 5.0f, p.z}.Normalized();
        if (expected.SqrMagnitude() > 0.0f) {
            EXPECT_GT(Vector3::Dot(out.normals[i], expected), 0.999f) << i;
        }
    }
}

TEST(Primitives, PlantAndCharacterStandOnTheGroundAtTheirHeight) {
    struct Case {
        Mesh mesh;
        float height;
    };
    for (const Case& c : {Case{Primitives::Plant(1.0f), 1.0f}, Case{Primitives::Plant(2.0f), 2.0f},
                          Case{Primitives::Character(1.8f), 1.8f}}) {
        float minY = 1e9f, maxY = -1e9f;
        for (const Vector3& v : c.mesh.vertices) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        EXPECT_NEAR(minY, 0.0f, 1e-4f);
        // The top may miss the asked height by 5 percent, so a character of 1.8 may end between
        // 1.71 and 1.89. The feet get no such slack.
        EXPECT_NEAR(maxY, c.height, c.height * 0.05f);
        ASSERT_EQ(c.mesh.colors.size(), c.mesh.vertices.size());
        EXPECT_NE(c.mesh.colors.front(), c.mesh.colors.back()) << "parts are coloured apart";
        for (const std::int32_t t : c.mesh.triangles) {
            ASSERT_LT(static_cast<std::size_t>(t), c.mesh.vertices.size());
        }
    }
    // The character's nose points forward (+z).
    const Mesh ch = Primitives::Character();
    float maxZ = -1e9f, yAtMaxZ = 0;
    for (const Vector3& v : ch.vertices) {
        if (v.z > maxZ) {
            maxZ = v.z;
            yAtMaxZ = v.y;
        }
    }
    // The foremost vertex has to be at head level; a foot or hand reaching further forward would
    // give a lower y.
    EXPECT_GT(yAtMaxZ, 1.2f);
}

TEST(Primitives, FacetedGivesEachTriangleItsFaceNormalAndKeepsTheSurface) {
    Mesh sphere = Primitives::Sphere(1, 8, 6);
    // Red cycles through 0, 0.5 and 1 by vertex, so neighbouring vertices differ and a corner that
    // took the wrong colour shows up.
    for (std::size_t i = 0; i < sphere.colors.size(); ++i) {
        sphere.colors[i] = Color{static_cast<float>(i % 3) * 0.5f, 0.2f, 0.3f, 1};
    }
    // A damaged triangle is left out instead of read past the vertices.
    Mesh damaged = sphere;
    damaged.triangles.insert(damaged.triangles.end(), {0, 1, 9999});
    for (const Mesh* source : {&sphere, &damaged}) {
        const Mesh flat = Primitives::Faceted(*source);
        // Both sources are compared with the undamaged sphere. The bad triangle was added at the
        // end, so dropping it leaves the others at the same positions, which the corner lookup
        // below needs.
        ASSERT_EQ(flat.TriangleCount(), sphere.TriangleCount());
        ASSERT_EQ(flat.vertices.size(), flat.triangles.size());
        ASSERT_EQ(flat.colors.size(), flat.vertices.size());
        for (std::size_t t = 0; t < flat.triangles.size(); t += 3) {
            const auto at = [&](std::size_t k) {
                return static_cast<std::size_t>(flat.triangles[t + k]);
            };
            const Vector3 a = flat.vertices[at(0)], b = flat.vertices[at(1)],
                          c = flat.vertices[at(2)];
            // The sum of the corners is three times the centroid, and its length does not matter
            // for the sign of the dot product.
            const Vector3 face = Vector3::Cross(b - a, c - a).Normalized();
            // Convex and centred: every facet faces away from the centre.
            EXPECT_GT(Vector3::Dot(face, a + b + c), 0.0f) << t;
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_GT(Vector3::Dot(flat.normals[at(k)], face), 0.9999f) << t;
                const auto original = static_cast<std::size_t>(sphere.triangles[t + k]);
                EXPECT_EQ(flat.vertices[at(k)], sphere.vertices[original]);
                EXPECT_EQ(flat.colors[at(k)], sphere.colors[original]);
            }
        }
    }
}

} // namespace
} // namespace Tovel::Engine

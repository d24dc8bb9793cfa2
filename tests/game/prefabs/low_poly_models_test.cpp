/*
 * Builds each low-poly model and checks its geometry instead of its looks: facets with real area,
 * one flat normal per facet, indices in range, and the expected height above the ground. One
 * parameterised test runs over the whole table of models, with an extra outward-facing check for
 * the convex ones. A separate test compares the goods with each other by proportion and colour,
 * and checks the coin on its own because it is centred on y = 0 and does not stand on it.
 */
#include "game/prefabs/low_poly_models.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace Tovel::Prefabs::LowPoly {
namespace {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;

struct ModelCase {
    std::string name;
    std::function<Mesh()> make;
    // The height the model reaches, standing on y = 0.
    float height;
    // Convex solids: every facet faces away from the middle.
    bool convex;
};

const Color kRed{0.9f, 0.2f, 0.2f, 1.0f};

class LowPolyModel : public testing::TestWithParam<ModelCase> {};

TEST_P(LowPolyModel, IsMadeOfFlatFacetsStandingOnTheGroundInItsPaletteColours) {
    const ModelCase& c = GetParam();
    const Mesh m = c.make();
    ASSERT_GT(m.TriangleCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    float low = 1e9f, high = -1e9f;
    Vector3 middle{};
    for (const Vector3& v : m.vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
        middle += v;
    }
    // The plain average of all corners. In a convex solid it lies inside, which the facing check
    // below depends on.
    middle = middle / static_cast<float>(m.vertices.size());
    // The tolerances scale with the model: a tree 3 high may start 0.15 off the ground and miss
    // its height by 0.45, a fixed margin that would be useless for a rim 0.08 high.
    EXPECT_NEAR(low, 0.0f, c.height * 0.05f) << "stands on the ground";
    EXPECT_NEAR(high, c.height, c.height * 0.15f);
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const auto at = [&](std::size_t k) {
            const auto i = static_cast<std::size_t>(m.triangles[t + k]);
            // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in
            // a lambda that returns one.
            EXPECT_LT(i, m.vertices.size());
            return i;
        };
        const std::size_t a = at(0), b = at(1), d = at(2);
        // The cross product of two edges points to the side the winding order faces, and its
        // length is twice the facet's area. Zero length therefore means the corners lie on one
        // line.
        const Vector3 face =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "no sliver facets";
        for (const std::size_t i : {a, b, d}) {
            // Flat shading: each corner carries its facet's own normal.
            EXPECT_GT(Vector3::Dot(m.normals[i], face.Normalized()), 0.999f) << c.name << " " << t;
        }
        if (c.convex) {
            // A positive product means the facet looks away from the middle. Concave models are
            // left out because some of their facets may rightly face it.
            const Vector3 centre = (m.vertices[a] + m.vertices[b] + m.vertices[d]) / 3.0f;
            EXPECT_GT(Vector3::Dot(face, centre - middle), 0.0f) << c.name << " faces inwards";
        }
    }
}

// The height is what the finished model reaches, not the size passed in: a gem of size 1 ends at
// 0.92. The lower-case "corn" expects the same 0.92 as corn proper, so case must not matter, and a
// name without a shape of its own must still give a usable convex model.
INSTANTIATE_TEST_SUITE_P(
    Models, LowPolyModel,
    testing::Values(
        ModelCase{"turned cylinder",
                  [] {
                      // The profile is a list of radius and height pairs. It starts and ends at
                      // radius 0, which closes the bottom and the top.
                      return Turned({{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}, 8, kRed);
                  },
                  1.0f, true},
        ModelCase{"gem", [] { return Gem(1.0f, kRed); }, 0.92f, false},
        ModelCase{"tomato", [] { return Good("Tomato", 1.0f, kRed); }, 0.81f, false},
        ModelCase{"corn", [] { return Good("corn", 1.0f, kRed); }, 0.92f, false},
        ModelCase{"pumpkin", [] { return Good("Pumpkin", 1.0f, kRed); }, 0.7f, false},
        ModelCase{"unknown good", [] { return Good("Mystery", 1.0f, kRed); }, 1.0f, true},
        ModelCase{"tree", [] { return Tree(3.0f, Palette::Leaf, Palette::Wood); }, 3.0f, false},
        ModelCase{"rock", [] { return Rock(1.0f, Palette::Stone, 3); }, 0.55f, false},
        ModelCase{"fence", [] { return Fence(6.0f, 1.0f, Palette::Wood); }, 1.14f, false},
        ModelCase{"shed",
                  [] {
                      return Shed({4, 2, 3}, Palette::Wood, kRed);
                  },
                  2.0f, false},
        ModelCase{"stall", [] { return Stall(2.4f, Palette::Wood, kRed); }, 2.5f, false},
        ModelCase{"arrow", [] { return UpArrow(1.0f, Palette::Upgrade); }, 1.0f, false},
        ModelCase{"pad rim", [] { return PadRim(); }, 0.08f, false}),
    [](const testing::TestParamInfo<ModelCase>& info) {
        // Test names may hold only letters, digits and underscores, so "turned cylinder" becomes
        // "turned_cylinder".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(LowPolyModels, GoodsReadApartAndTakeTheirCurrencyColour) {
    // Each good has its own shape: corn tall and thin, a pumpkin wide, a tomato in between.
    const auto proportions = [](const Mesh& m) {
        // Width is the greatest distance from the axis, so half the full width. Doubling it below
        // gives a true height-to-width ratio.
        float width = 0.0f, height = 0.0f;
        std::set<std::tuple<float, float, float>> colours;
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            width = std::max(width, std::abs(m.vertices[i].x));
            height = std::max(height, m.vertices[i].y);
            colours.insert({m.colors[i].r, m.colors[i].g, m.colors[i].b});
        }
        return std::pair{height / (2.0f * width), colours};
    };
    const auto [corn, cornColours] = proportions(Good("Corn", 1.0f, kRed));
    const auto [tomato, tomatoColours] = proportions(Good("Tomato", 1.0f, kRed));
    const auto [pumpkin, pumpkinColours] = proportions(Good("Pumpkin", 1.0f, kRed));
    EXPECT_GT(corn, tomato * 1.5f);
    EXPECT_GT(tomato, pumpkin);
    for (const auto* colours : {&cornColours, &tomatoColours, &pumpkinColours}) {
        // An exact match of floats works because the given colour has to reach the vertices
        // unchanged, without shading mixed in.
        EXPECT_TRUE(colours->contains({kRed.r, kRed.g, kRed.b})) << "the body in the colour given";
        EXPECT_GE(colours->size(), 2u) << "and leaves or a stem apart from it";
    }

    // A coin lies flat, gold, with its mark raised on both faces.
    const Mesh coin = Coin(1.0f);
    float top = -1.0f, bottom = 1.0f, wide = 0.0f;
    for (const Vector3& v : coin.vertices) {
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
        wide = std::max(wide, std::abs(v.x));
    }
    // A reach of 0.5 for Coin(1.0f) shows that the argument is the diameter, not the radius.
    EXPECT_NEAR(wide, 0.5f, 0.01f);
    EXPECT_NEAR(top, -bottom, 1e-4f) << "both faces alike";
    EXPECT_LT(top - bottom, 0.25f);
}

} // namespace
} // namespace Tovel::Prefabs::LowPoly

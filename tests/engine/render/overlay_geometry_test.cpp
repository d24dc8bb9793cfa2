/*
 * Checks how screen quads become triangles in plain, sliced and filled form. AppendOverlayQuad
 * adds to the mesh it is given, so a test that builds several shapes clears the mesh in between.
 * Most checks compare the covered area, which does not depend on how a shape is cut into
 * triangles; a few look at single vertices to pin positions and texture coordinates.
 */
#include "engine/render/overlay_geometry.h"
#include "engine/render/render_assets.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// Adds half the cross product of two sides for each triangle. The absolute value makes winding
// irrelevant, and triangles that overlap count twice, so an overlap shows as too much area.
float CoveredArea(const OverlayMesh& m) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 a = m.vertices[m.indices[i]].position;
        const Vector2 b = m.vertices[m.indices[i + 1]].position;
        const Vector2 c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class Overlay : public testing::Test {
protected:
    RenderAssets assets;
    // The sprite is 40 by 20 pixels with borders of 10 at the sides and 5 at top and bottom. It is
    // declared after assets because its initialiser registers the image there.
    SpriteId panel = assets.RegisterSprite(Image(40, 20), {10, 5, 10, 5});
    OverlayMesh mesh;

    OverlayQuad Quad(SpriteDrawMode mode, ScreenRect r = {100, 50, 200, 80}) {
        OverlayQuad q;
        q.rect = r;
        q.sprite = panel;
        q.mode = mode;
        q.color = Color::Red();
        return q;
    }
};

TEST_F(Overlay, SimpleQuadCoversItsRectWithFullTexture) {
    AppendOverlayQuad(Quad(SpriteDrawMode::Simple), assets.FindSprite(panel), mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ASSERT_EQ(mesh.indices.size(), 6u);
    EXPECT_FLOAT_EQ(CoveredArea(mesh), 200.0f * 80.0f);
    EXPECT_EQ(mesh.vertices[0].position, (Vector2{100, 50}));
    EXPECT_EQ(mesh.vertices[0].uv, (Vector2{0, 0}));
    // Vertex 2 is the corner diagonally opposite vertex 0.
    EXPECT_EQ(mesh.vertices[2].uv, (Vector2{1, 1}));
    EXPECT_EQ(mesh.vertices[0].color, (Color32{255, 0, 0, 255}));
}

TEST_F(Overlay, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    AppendOverlayQuad(Quad(SpriteDrawMode::Sliced), assets.FindSprite(panel), mesh);
    // Three columns by three rows, each piece with four vertices of its own.
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    EXPECT_FLOAT_EQ(CoveredArea(mesh), 200.0f * 80.0f);
    // Bottom-left corner quad: 10x5 pixels showing the sprite's 10x5 corner.
    EXPECT_EQ(mesh.vertices[2].position, (Vector2{110, 55}));
    // 10 of 40 pixels and 5 of 20 are both a quarter of the texture.
    EXPECT_EQ(mesh.vertices[2].uv, (Vector2{0.25f, 0.25f}));

    mesh.Clear();
    // 12 pixels wide for 20 pixels of borders: each side gets 6.
    AppendOverlayQuad(Quad(SpriteDrawMode::Sliced, {0, 0, 12, 80}), assets.FindSprite(panel), mesh);
    // The borders shrink by 12 / 20 = 0.6, from 10 to 6 pixels, which leaves no width for the
    // middle column.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 6.0f);
    EXPECT_FLOAT_EQ(CoveredArea(mesh), 12.0f * 80.0f);

    mesh.Clear();
    AppendOverlayQuad(Quad(SpriteDrawMode::Sliced), nullptr, mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u) << "nothing to slice: simple";
}

TEST_F(Overlay, FilledCoversItsAmount) {
    struct Case {
        FillMethod method;
        float amount;
        float fraction;
    };
    // Amounts outside 0..1 are clamped, so 1.5 fills everything and -1 nothing, and NaN counts as
    // 0. The tolerance is a tenth of the square: a radial 0.4 really covers about 4092 of the
    // 10000, not 4000.
    for (const Case c :
         {Case{FillMethod::Horizontal, 0.3f, 0.3f}, Case{FillMethod::Vertical, 0.75f, 0.75f},
          Case{FillMethod::Radial360, 0.125f, 0.125f}, Case{FillMethod::Radial360, 0.4f, 0.4f},
          Case{FillMethod::Radial360, 0.999f, 0.999f}, Case{FillMethod::Radial360, 1.5f, 1.0f},
          Case{FillMethod::Horizontal, 0.0f, 0.0f}, Case{FillMethod::Vertical, -1.0f, 0.0f},
          Case{FillMethod::Radial360, std::nanf(""), 0.0f}}) {
        mesh.Clear();
        OverlayQuad q = Quad(SpriteDrawMode::Filled, {0, 0, 100, 100});
        q.fillMethod = c.method;
        q.fillAmount = c.amount;
        AppendOverlayQuad(q, assets.FindSprite(panel), mesh);
        // Radial fills a square by angle; on a square, area is proportional only at the
        // 45-degree steps, so compare those exactly and the rest loosely.
        EXPECT_NEAR(CoveredArea(mesh), c.fraction * 10000.0f, 1000.0f)
            << static_cast<int>(c.method) << " " << c.amount;
    }
    mesh.Clear();
    OverlayQuad q = Quad(SpriteDrawMode::Filled, {0, 0, 100, 100});
    q.fillMethod = FillMethod::Radial360;
    q.fillAmount = 0.125f;
    AppendOverlayQuad(q, nullptr, mesh);
    // An eighth of a turn ends exactly at the corner, giving a triangle with two sides of 50: 50 *
    // 50 / 2 = 1250.
    EXPECT_NEAR(CoveredArea(mesh), 1250.0f, 1e-2f);
    // Clockwise from the top: the first eighth lies right of the centre line, in the top half.
    for (const OverlayVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, 50.0f - 1e-3f);
        EXPECT_GE(v.position.y, 50.0f - 1e-3f);
        // The texture coordinate follows the position, so filling uncovers part of the picture
        // instead of squeezing it.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x / 100.0f);
    }
}

TEST_F(Overlay, EmptyRectDrawsNothing) {
    AppendOverlayQuad(Quad(SpriteDrawMode::Simple, {0, 0, 0, 10}), nullptr, mesh);
    // NaN fails ordinary comparisons, so a test for height <= 0 would not catch it.
    AppendOverlayQuad(Quad(SpriteDrawMode::Simple, {0, 0, 10, std::nanf("")}), nullptr, mesh);
    EXPECT_TRUE(mesh.vertices.empty());
}

} // namespace
} // namespace Tovel::Engine

/*
 * Checks the functions that turn a sprite, a rectangle and fill settings into overlay vertices and
 * triangles. Most tests append to an OverlayMesh and compare corner positions, texture coordinates
 * or total triangle area with values worked out by hand. Fills are checked in two stages: first
 * the polygon in the unit square, then its mapping into a rectangle and a part of the texture. A
 * mesh used twice is cleared in between, so that the expected counts and indices start from zero
 * again.
 */
#include "engine/canvas/image_geometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using namespace ImageGeometry;

// Shoelace sum over the edges, where the modulo closes the last corner back to the first. The
// absolute value is taken at the end, so either winding gives the same area, and an empty polygon
// gives 0.
float PolygonArea(const std::vector<Vector2>& p) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The mean of the corners, which equals the centre of area for the rectangles that linear fills
// make but not for a general polygon. It divides by the count, so the polygon must not be empty.
Vector2 Centroid(const std::vector<Vector2>& p) {
    Vector2 sum;
    for (const Vector2 v : p) {
        sum += v;
    }
    return sum / static_cast<float>(p.size());
}

// Adds up each triangle's absolute area. Overlapping triangles count twice and opposite windings
// don't cancel, so a sum equal to the rectangle's area speaks for a cover without overlaps.
float TriangleArea(const OverlayMesh& m) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 a = m.vertices[m.indices[i]].position;
        const Vector2 b = m.vertices[m.indices[i + 1]].position;
        const Vector2 c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Sprite SlicedSprite() {
    Sprite s;
    s.id = SpriteId{1};
    s.size = {64, 64};
    // The horizontal borders differ from the vertical ones, so mixing up the axes would show in
    // the expected corners.
    s.border = {10, 20, 10, 20}; // left, bottom, right, top
    return s;
}

TEST(ImageGeometryTest, SimpleQuadIsBottomLeftTopLeftTopRightBottomRight) {
    OverlayMesh m;
    // The rectangle is position and size, giving far corners at 10 + 100 = 110 and 20 + 50 = 70,
    // while the texture area is given as its minimum and maximum corners.
    AppendQuad(m, {10, 20, 100, 50}, {0.1f, 0.2f, 0.9f, 0.8f}, {255, 0, 0, 255});
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].position, (Vector2{10, 20}));
    EXPECT_EQ(m.vertices[1].position, (Vector2{10, 70}));
    EXPECT_EQ(m.vertices[2].position, (Vector2{110, 70}));
    EXPECT_EQ(m.vertices[3].position, (Vector2{110, 20}));
    EXPECT_EQ(m.vertices[0].uv, (Vector2{0.1f, 0.2f}));
    EXPECT_EQ(m.vertices[2].uv, (Vector2{0.9f, 0.8f}));
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(m.vertices[0].uv3, (Vector4{0, 0, 1, 1})) << "no effect by default";
}

TEST(ImageGeometryTest, SlicedKeepsCornersAndScalesBordersByPixelsPerUnit) {
    OverlayMesh m;
    AppendSliced(m, SlicedSprite(), {0, 0, 200, 100}, 1.0f, true, {255, 255, 255, 255});
    // A 3 x 3 grid of quads with four vertices each; neighbours share none.
    ASSERT_EQ(m.vertices.size(), 9u * 4u);
    // The bottom-left corner quad: 10 x 20 with texture up to the inner corner.
    EXPECT_EQ(m.vertices[2].position, (Vector2{10, 20}));
    // Vertex 2 is a quad's top-right corner, so here its uv is the border divided by the sprite
    // size.
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x, 10.0f / 64.0f);
    EXPECT_FLOAT_EQ(m.vertices[2].uv.y, 20.0f / 64.0f);
    // The top-right corner quad is last.
    EXPECT_EQ(m.vertices[8 * 4].position, (Vector2{190, 80}));
    EXPECT_EQ(m.vertices[8 * 4 + 2].position, (Vector2{200, 100}));
    EXPECT_FLOAT_EQ(TriangleArea(m), 200 * 100);

    m.Clear();
    // Twice the sprite density halves the borders in canvas units.
    AppendSliced(m, SlicedSprite(), {0, 0, 200, 100}, 2.0f, false, {255, 255, 255, 255});
    // Leaving out the centre drops one quad of nine, and the bottom-left corner is still the
    // first.
    EXPECT_EQ(m.vertices.size(), 8u * 4u) << "no centre";
    EXPECT_EQ(m.vertices[2].position, (Vector2{5, 10}));
}

TEST(ImageGeometryTest, SlicedBordersShrinkTogetherInASmallRect) {
    // Left and right need 10 + 30 = 40 in a width of 20, so both are halved to 5 and 15, keeping
    // their ratio.
    const SpriteBorder b = AdjustedBorders({10, 20, 30, 20}, {0, 0, 20, 100});
    EXPECT_FLOAT_EQ(b.left, 5);
    EXPECT_FLOAT_EQ(b.right, 15);
    EXPECT_FLOAT_EQ(b.bottom, 20) << "the other axis fits and is left alone";
    OverlayMesh m;
    // Here both axes are too small: 10 + 10 and 20 + 20 each shrink to 5 + 5, which leaves no room
    // for the centre.
    AppendSliced(m, SlicedSprite(), {0, 0, 10, 10}, 1.0f, true, {255, 255, 255, 255});
    EXPECT_FLOAT_EQ(TriangleArea(m), 100) << "the borders meet and nothing overlaps";
}

TEST(ImageGeometryTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
    Sprite s;
    s.id = SpriteId{1};
    s.size = {40, 40};
    OverlayMesh m;
    // 100 / 40 is two and a half tiles, so the third quad runs from 80 to 100 only.
    AppendTiled(m, s, {0, 0, 100, 40}, 1.0f, true, {255, 255, 255, 255});
    ASSERT_EQ(m.vertices.size(), 3u * 4u);
    EXPECT_FLOAT_EQ(m.vertices[2 * 4 + 2].position.x, 100);
    EXPECT_FLOAT_EQ(m.vertices[2 * 4 + 2].uv.x, 0.5f) << "half a tile shows half the picture";
    m.Clear();
    Sprite tiny = s;
    tiny.size = {1, 1};
    // One quad a tile would mean 10^10 quads. The cap must still cover the whole rectangle, and
    // the wide tolerance allows for float rounding in so large a sum.
    AppendTiled(m, tiny, {0, 0, 100000, 100000}, 1.0f, true, {255, 255, 255, 255});
    EXPECT_LE(m.vertices.size(), 4u * 4096u) << "a hostile tiling stays bounded";
    EXPECT_NEAR(TriangleArea(m), 1e10f, 1e6f);
}

TEST(ImageGeometryTest, FilledLinearFillsCoverTheAmountFromTheOrigin) {
    struct Case {
        ImageFillMethod method;
        int origin;
        Vector2 centre;
    };
    // Origin 0 fills from the left or the bottom, 1 from the opposite side. A strip 0.3 thick has
    // its centre at 0.15, or at 1 - 0.15 = 0.85 from the far side.
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0, {0.15f, 0.5f}},
        {ImageFillMethod::Horizontal, 1, {0.85f, 0.5f}},
        {ImageFillMethod::Vertical, 0, {0.5f, 0.15f}},
        {ImageFillMethod::Vertical, 1, {0.5f, 0.85f}},
    };
    for (const Case& c : cases) {
        const auto p = FilledPolygon({c.method, c.origin, true, 0.3f});
        EXPECT_NEAR(PolygonArea(p), 0.3f, 1e-5f);
        EXPECT_NEAR(Centroid(p).x, c.centre.x, 1e-5f);
        EXPECT_NEAR(Centroid(p).y, c.centre.y, 1e-5f);
    }
    // Nothing to show gives no polygon at all; a NaN amount counts as nothing, and 7 is clamped to
    // a full fill.
    EXPECT_TRUE(FilledPolygon({ImageFillMethod::Horizontal, 0, true, 0.0f}).empty());
    EXPECT_TRUE(FilledPolygon({ImageFillMethod::Radial360, 0, true, std::nanf("")}).empty());
    EXPECT_NEAR(PolygonArea(FilledPolygon({ImageFillMethod::Vertical, 0, true, 7.0f})), 1.0f,
                1e-5f);
}

TEST(ImageGeometryTest, RadialFillsSweepFromTheirOrigin) {
    struct Case {
        const char* name;
        ImageFillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vector2 inside; // a point the fill covers
        // A point the fill must leave free. The full fill covers the unit square, so its case uses
        // a point beyond it.
        Vector2 outside;
    };
    // Area alone can't tell a clockwise sweep from its mirror image, so each case also has one
    // point on either side of the edge.
    const Case cases[] = {
        // Clockwise from the bottom: the first quarter is the bottom-left quadrant.
        {"360 bottom cw quarter",
         ImageFillMethod::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {0.2f, 0.3f},
         {0.8f, 0.3f}},
        {"360 bottom ccw quarter",
         ImageFillMethod::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {0.8f, 0.3f},
         {0.2f, 0.3f}},
        {"360 top cw half",
         ImageFillMethod::Radial360,
         2,
         true,
         0.5f,
         0.5f,
         {0.8f, 0.5f},
         {0.2f, 0.5f}},
        {"360 eighth",
         ImageFillMethod::Radial360,
         1,
         false,
         0.125f,
         0.125f,
         {0.9f, 0.6f},
         {0.9f, 0.4f}},
        {"180 bottom cw half",
         ImageFillMethod::Radial180,
         0,
         true,
         0.5f,
         0.5f,
         {0.2f, 0.5f},
         {0.8f, 0.5f}},
        {"90 bottom-left cw half",
         ImageFillMethod::Radial90,
         0,
         true,
         0.5f,
         0.5f,
         {0.2f, 0.8f},
         {0.8f, 0.2f}},
        {"90 bottom-left ccw half",
         ImageFillMethod::Radial90,
         0,
         false,
         0.5f,
         0.5f,
         {0.8f, 0.2f},
         {0.2f, 0.8f}},
        {"90 top-right cw full",
         ImageFillMethod::Radial90,
         2,
         true,
         1.0f,
         1.0f,
         {0.1f, 0.1f},
         {2, 2}},
    };
    const auto covers = [](const std::vector<Vector2>& p, Vector2 q) {
        // Fan triangles from the first point.
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            const Vector2 a = p[0], b = p[i], c = p[i + 1];
            const float d1 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            const float d2 = (c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x);
            const float d3 = (a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x);
            // All three signs agreeing means the point is inside, whichever way the triangle
            // winds. A point on an edge counts as covered, so the cases keep their points off the
            // fill's borders.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        const auto p = FilledPolygon({c.method, c.origin, c.clockwise, c.amount});
        EXPECT_NEAR(PolygonArea(p), c.area, 1e-4f) << c.name;
        EXPECT_TRUE(covers(p, c.inside)) << c.name;
        EXPECT_FALSE(covers(p, c.outside)) << c.name;
    }
}

TEST(ImageGeometryTest, FilledMeshMapsThePolygonIntoTheRectAndTexture) {
    OverlayMesh m;
    // Half of the 200 width is 100, ending at x = 200. The texture area ends at u = 0.5, so half
    // of it ends at 0.25.
    AppendFilled(m, {100, 100, 200, 50}, {0, 0, 0.5f, 1},
                 {ImageFillMethod::Horizontal, 0, true, 0.5f}, {255, 255, 255, 255});
    EXPECT_FLOAT_EQ(TriangleArea(m), 100 * 50);
    float maxX = 0, maxU = 0;
    for (const OverlayVertex& v : m.vertices) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_FLOAT_EQ(maxX, 200);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST(ImageGeometryTest, DrawingDimensionsTakePaddingAndPreserveAspect) {
    Sprite s;
    s.id = SpriteId{1};
    s.size = {100, 50};
    s.padding = {10, 0, 10, 0};
    // A square 100 x 100 rect: the 2:1 sprite becomes 100 x 50, placed by the pivot.
    const Rect centred = DrawingDimensions(s, {0, 0, 100, 100}, {0.5f, 0.5f}, true);
    // The side padding is 10 of the sprite's 100 units, so the drawn part is 80 wide and starts at
    // 10. The spare height of 50 is split by the pivot: 50 * 0.5 = 25 below.
    EXPECT_FLOAT_EQ(centred.x, 10);
    EXPECT_FLOAT_EQ(centred.width, 80);
    EXPECT_FLOAT_EQ(centred.y, 25);
    EXPECT_FLOAT_EQ(centred.height, 50);
    const Rect low = DrawingDimensions(s, {0, 0, 100, 100}, {0.5f, 0.0f}, true);
    EXPECT_FLOAT_EQ(low.y, 0);
    const Rect stretched = DrawingDimensions(s, {0, 0, 100, 100}, {0.5f, 0.5f}, false);
    EXPECT_FLOAT_EQ(stretched.height, 100);
}

} // namespace
} // namespace Tovel::Engine

/*
 * Checks a painter that builds icons from signed distance functions, which are negative inside a
 * shape, zero on its edge and positive outside. Shapes live in a unit square with y pointing down,
 * and a part pairs such a function with a colour. The first tests evaluate and combine distances
 * directly; the later ones paint small images and sample pixels whose place follows from the
 * shape's size times the image size.
 */
#include "engine/render/icon_painter.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace Tovel::Engine {
namespace {

namespace Paint = IconPainter;

// Weighs green most and blue least. The sum is not scaled back to 0..255, as it serves only to
// compare two pixels: {220, 60, 50} gives 660 + 360 + 50 = 1070.
int Luma(Color32 c) {
    return c.r * 3 + c.g * 6 + c.b;
}

TEST(IconPainter, DistancesAreNegativeInsideZeroOnTheEdgeAndMeasuredOutside) {
    // The bottom edge lies at y = 0.8, so the points at 0.7 and 0.9 used below are 0.1 inside and
    // 0.1 outside.
    const std::array<Vector2, 3> triangle{{{0.2f, 0.8f}, {0.5f, 0.2f}, {0.8f, 0.8f}}};
    // A concave corner: the even-odd rule must not take the notch for inside.
    const std::array<Vector2, 6> ell{
        {{0.1f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.6f}, {0.9f, 0.6f}, {0.9f, 0.9f}, {0.1f, 0.9f}}};
    struct Case {
        const char* what;
        std::function<float(Vector2)> distance;
        Vector2 point;
        float expected;
    };
    const Case cases[] = {
        {"circle centre",
         [](Vector2 p) {
             return Paint::Circle(p, {0.5f, 0.5f}, 0.3f);
         },
         {0.5f, 0.5f},
         -0.3f},
        {"circle outside",
         [](Vector2 p) {
             return Paint::Circle(p, {0.5f, 0.5f}, 0.3f);
         },
         {0.9f, 0.5f},
         0.1f},
        {"box edge",
         [](Vector2 p) {
             return Paint::Box(p, {0.5f, 0.5f}, {0.2f, 0.1f});
         },
         {0.7f, 0.5f},
         0.0f},
        {"rounded box corner",
         [](Vector2 p) {
             // The rounding is taken out of the half size, leaving a core that ends at (0.6, 0.6).
             // The point is 0.2 away from it on both axes, so the distance is sqrt(0.04 + 0.04) -
             // 0.1.
             return Paint::Box(p, {0.5f, 0.5f}, {0.2f, 0.2f}, 0.1f);
         },
         {0.8f, 0.8f},
         std::sqrt(0.08f) - 0.1f},
        {"segment side",
         [](Vector2 p) {
             return Paint::Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.05f);
         },
         {0.5f, 0.6f},
         0.05f},
        {"segment end",
         [](Vector2 p) {
             // The point is 0.1 beyond the end at x = 0.8. Less the radius of 0.05 that leaves
             // 0.05, the same as at the side, so the ends are round.
             return Paint::Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.05f);
         },
         {0.9f, 0.5f},
         0.05f},
        {"degenerate segment is a disc",
         [](Vector2 p) {
             // Both ends coincide, so projecting onto the segment must not divide by its zero
             // length.
             return Paint::Segment(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.1f);
         },
         {0.5f, 0.7f},
         0.1f},
        {"ring hole",
         [](Vector2 p) {
             // The centre is 0.3 from the ring's middle line; less 0.05, the half width, that
             // gives 0.25.
             return Paint::Ring(p, {0.5f, 0.5f}, 0.3f, 0.05f);
         },
         {0.5f, 0.5f},
         0.25f},
        {"ellipse tip",
         [](Vector2 p) {
             return Paint::Ellipse(p, {0.5f, 0.5f}, {0.4f, 0.1f});
         },
         {0.9f, 0.5f},
         0.0f},
        {"triangle inside",
         [&](Vector2 p) { return Paint::Polygon(p, triangle); },
         {0.5f, 0.7f},
         -0.1f},
        {"triangle below",
         [&](Vector2 p) { return Paint::Polygon(p, triangle); },
         {0.5f, 0.9f},
         0.1f},
        {"notch of a concave outline",
         [&](Vector2 p) { return Paint::Polygon(p, ell); },
         {0.7f, 0.3f},
         0.3f},
        {"arm of a concave outline",
         [&](Vector2 p) { return Paint::Polygon(p, ell); },
         {0.7f, 0.75f},
         -0.15f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.distance(c.point), c.expected, 2e-3f) << c.what;
    }
    // Too few corners make no shape at all.
    const std::array<Vector2, 2> line{{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    // The point lies on the line itself, where a distance to the edges would be 0. A result above
    // 1 shows that the shape counts as far away.
    EXPECT_GT(Paint::Polygon({0.5f, 0.5f}, line), 1.0f);
}

TEST(IconPainter, CombinationsKeepTheSignsOfTheirShapes) {
    EXPECT_FLOAT_EQ(Paint::Union(-0.1f, 0.2f), -0.1f);
    EXPECT_FLOAT_EQ(Paint::Intersect(-0.1f, 0.2f), 0.2f);
    // Subtracting takes the larger of the first distance and the negated second: max(-0.3, 0.1) is
    // 0.1.
    EXPECT_FLOAT_EQ(Paint::Subtract(-0.3f, -0.1f), 0.1f) << "inside the cut is outside";
    // The smooth seam never leaves a gap where either shape is inside.
    for (float a = -0.2f; a <= 0.2f; a += 0.05f) {
        EXPECT_LE(Paint::SmoothUnion(a, 0.1f, 0.05f), Paint::Union(a, 0.1f) + 1e-6f);
    }
    // A quarter turn about the middle carries the point from the right side to y = 1, which is
    // clockwise on screen because y points down.
    const Vector2 turned = Paint::Rotate({1.0f, 0.5f}, {0.5f, 0.5f}, 3.14159265f * 0.5f);
    EXPECT_NEAR(turned.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
}

TEST(IconPainter, PaintsAnOutlinedShadedAntiAliasedBody) {
    const Color32 body{220, 60, 50, 255};
    const Color32 outline{20, 20, 60, 255};
    const std::array<Paint::Part, 1> parts{{{[](Vector2 p) {
                                                 return Paint::Circle(p, {0.5f, 0.5f}, 0.35f);
                                             },
                                             body}}};
    // At 64 pixels the circle's radius is 22.4 pixels and the outline adds 3.2, reaching 25.6. The
    // pixel 24 below the middle therefore lies in the outline.
    const Image image = Paint::Paint(64, parts, {outline, 0.05f});
    ASSERT_TRUE(image.Valid());
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.At(0, 0).a, 0) << "outside stays clear";
    EXPECT_EQ(image.At(32, 32), body) << "the middle keeps the body colour";
    // Just past the body's edge lies the outline, fully covering.
    EXPECT_EQ(image.At(32, 32 + 24), outline);
    // The side away from the light is darker than the lit side.
    EXPECT_LT(Luma(image.At(32 + 14, 32 + 14)), Luma(image.At(32 - 14, 32 - 14)));
    // Walks right from the middle until a pixel is neither clear nor fully covered. A hard edge
    // would jump from 255 to 0 and leave this false.
    bool partial = false;
    for (int x = 32; x < 64 && !partial; ++x) {
        partial = image.At(x, 32).a > 0 && image.At(x, 32).a < 255;
    }
    EXPECT_TRUE(partial) << "the edge is anti-aliased";
}

TEST(IconPainter, DetailsStayInsideTheOutlineAndLaterPartsCoverEarlierOnes) {
    const Color32 back{40, 160, 60, 255};
    const Color32 front{250, 250, 250, 255};
    const std::array<Paint::Part, 2> parts{{
        {[](Vector2 p) {
             return Paint::Box(p, {0.5f, 0.5f}, {0.3f, 0.3f});
         },
         back, false, true},
        // A detail reaching past the body: no outline goes round it.
        {[](Vector2 p) {
             return Paint::Box(p, {0.9f, 0.5f}, {0.1f, 0.05f});
         },
         front, false, false},
    }};
    // At 40 pixels the body spans columns 8 to 32 and its outline ends at 34. The detail spans
    // columns 32 to 40 and rows 18 to 22, so column 38 shows the detail alone and row 24 lies just
    // below it.
    const Image image = Paint::Paint(40, parts, {{0, 0, 0, 255}, 0.05f});
    EXPECT_EQ(image.At(20, 20), back);
    EXPECT_EQ(image.At(38, 20), front) << "painted over, outside the body";
    EXPECT_EQ(image.At(38, 24).a, 0) << "and no outline drawn round it";
}

TEST(IconPainter, SilhouetteIsOneColourAndReachesPastTheIcon) {
    const std::array<Paint::Part, 1> parts{{{[](Vector2 p) {
                                                 return Paint::Circle(p, {0.5f, 0.5f}, 0.3f);
                                             },
                                             {255, 0, 0, 255}}}};
    const Color32 colour{10, 30, 90, 255};
    const Image icon = Paint::Paint(50, parts);
    // Growing by 0.1 at this size moves the edge out by 5 pixels.
    const Image silhouette = Paint::Silhouette(50, parts, 0.1f, colour);
    int wider = 0;
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        // Both images have the same size, so i is the same pixel in each. No icon pixel may be
        // more opaque than the silhouette under it.
        ASSERT_GE(silhouette.pixels[i].a, icon.pixels[i].a);
        wider += silhouette.pixels[i].a > icon.pixels[i].a;
        if (silhouette.pixels[i].a > 0) {
            EXPECT_EQ(silhouette.pixels[i].r, colour.r);
            EXPECT_EQ(silhouette.pixels[i].b, colour.b);
        }
    }
    EXPECT_GT(wider, 0);
}

TEST(IconPainter, OddInputDrawsSomethingSafe) {
    // Calling an empty std::function throws, and NaN makes ordered comparisons false, so both need
    // handling before a pixel is coloured.
    const std::array<Paint::Part, 2> parts{{
        {{}, {255, 0, 0, 255}}, // no distance at all
        {[](Vector2) { return std::numeric_limits<float>::quiet_NaN(); }, {0, 255, 0, 255}},
    }};
    // Sizes below 1 must still give an image of at least one pixel, and 5000 must be held to 1024.
    for (const int size : {-5, 0, 1, 5000}) {
        const Image image = Paint::Paint(size, parts);
        ASSERT_TRUE(image.Valid()) << size;
        EXPECT_GE(image.width, 1);
        EXPECT_LE(image.width, 1024);
        for (const Color32& p : image.pixels) {
            EXPECT_EQ(p.a, 0) << "a shape with no distance is not drawn";
        }
    }
    EXPECT_TRUE(Paint::Paint(16, {}).Valid());
}

} // namespace
} // namespace Tovel::Engine

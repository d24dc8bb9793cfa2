/*
 * Draws sprites from arithmetic. Each public function clamps its size, wraps its shape in a lambda
 * that answers a colour or nothing for a point in pixels, and has Rasterize average that lambda
 * over sample points in each pixel. The Image is returned with a border: the rectangle, circle and
 * ring compute one, the other shapes leave it default. Nothing is kept between calls.
 */
#include "engine/render/sprite_factory.h"

#include "engine/math/vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace Tovel::Engine::SpriteFactory {
namespace {

constexpr int MaxSize = 2048;
constexpr int Samples = 4; // per axis, for anti-aliased edges

// Zero and negative sizes become one pixel, so the later divisions by the size never meet zero.
int ClampSize(int v) {
    return std::clamp(v, 1, MaxSize);
}

// Colour of the shape at a point in pixels (y down), or nothing outside it.
using Shader = std::function<std::optional<Color32>(Vector2)>;

// Calls shade sixteen times a pixel, at offsets 0.125 to 0.875, so a 2048 square costs about 67
// million calls.
Image Rasterize(int width, int height, const Shader& shade) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const Vector2 p{x + (sx + 0.5f) / Samples, y + (sy + 0.5f) / Samples};
                    if (const auto c = shade(p)) {
                        // Weighting colour by alpha keeps missed and transparent samples from
                        // darkening the edge: with 8 of 16 samples hitting an opaque colour,
                        // dividing by a = 8 restores that colour in full, and alpha becomes 8/16
                        // of 255, rounded to 128.
                        const float ca = c->a / 255.0f;
                        r += c->r * ca;
                        g += c->g * ca;
                        b += c->b * ca;
                        a += ca;
                    }
                }
            }
            Color32& out = image.At(x, y);
            if (a > 0.0f) {
                out = {static_cast<std::uint8_t>(std::lround(r / a)),
                       static_cast<std::uint8_t>(std::lround(g / a)),
                       static_cast<std::uint8_t>(std::lround(b / a)),
                       static_cast<std::uint8_t>(std::lround(a / (Samples * Samples) * 255.0f))};
            } else {
                out = {0, 0, 0, 0};
            }
        }
    }
    return image;
}

// Signed distance to a rounded box centred at c with half extents h and corner radius r.
float RoundedBoxDistance(Vector2 p, Vector2 c, Vector2 h, float r) {
    // Measures from the inner box left after shrinking by r; both values are negative inside it.
    // With h 10 by 10 and r 4, the centre gives -6 and -6, so the result is -6 - 4 = -10, the
    // depth below the nearest side.
    const float qx = std::fabs(p.x - c.x) - (h.x - r);
    const float qy = std::fabs(p.y - c.y) - (h.y - r);
    const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Magnitude();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// The difference is taken in int, so blending down to a smaller channel works too; 190 to 255 at
// 0.5 gives 222.5, rounded to 223.
Color32 Mix(Color32 a, Color32 b, float t) {
    const float k = Maths::Clamp01(t);
    const auto lerp = [k](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * k));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

} // namespace

SpriteImage RoundedRectangle(int width, int height, int radius, Color32 fill, int outline,
                             Color32 outlineColor) {
    width = ClampSize(width);
    height = ClampSize(height);
    const int r = std::clamp(radius, 0, std::min(width, height) / 2);
    const int o = std::clamp(outline, 0, std::min(width, height) / 2);
    const Vector2 c{width * 0.5f, height * 0.5f};
    const Vector2 h{width * 0.5f, height * 0.5f};
    Image image = Rasterize(width, height, [&](Vector2 p) -> std::optional<Color32> {
        const float d = RoundedBoxDistance(p, c, h, static_cast<float>(r));
        if (d > 0.0f) {
            return std::nullopt;
        }
        return d > -static_cast<float>(o) ? outlineColor : fill;
    });
    // The border covers the corner or the outline, whichever is larger, plus one pixel, but stops
    // at half the shorter side so opposite borders cannot overlap: radius 12 on a 64 square gives
    // 13, radius 10 on a 20 square gives 10.
    const auto border =
        static_cast<float>(std::min(std::max(r, o) + 1, std::min(width, height) / 2));
    return {std::move(image), {border, border, border, border}};
}

SpriteImage Circle(int diameter, Color32 color) {
    diameter = ClampSize(diameter);
    const float radius = diameter * 0.5f;
    Image image = Rasterize(diameter, diameter, [&](Vector2 p) -> std::optional<Color32> {
        if (Vector2::Distance(p, {radius, radius}) > radius) {
            return std::nullopt;
        }
        return color;
    });
    // Rounding down leaves the middle row and column of an odd circle free: diameter 9 gives 4 on
    // each side and 1 between, diameter 8 gives 4 and nothing between.
    const float border = std::floor(radius);
    return {std::move(image), {border, border, border, border}};
}

SpriteImage Ring(int diameter, int thickness, Color32 color) {
    diameter = ClampSize(diameter);
    const float radius = diameter * 0.5f;
    // The extra 1 lets a large thickness close the hole of an odd ring: diameter 9 allows 5, so
    // inner is -0.5 and no point falls below it.
    const float inner = radius - static_cast<float>(std::clamp(thickness, 1, diameter / 2 + 1));
    Image image = Rasterize(diameter, diameter, [&](Vector2 p) -> std::optional<Color32> {
        const float d = Vector2::Distance(p, {radius, radius});
        if (d > radius || d < inner) {
            return std::nullopt;
        }
        return color;
    });
    const float border = std::floor(radius);
    return {std::move(image), {border, border, border, border}};
}

SpriteImage Coin(int size) {
    size = ClampSize(size);
    const float s = static_cast<float>(size);
    const Vector2 c{s * 0.5f, s * 0.5f};
    const Color32 outline{120, 70, 10, 255};
    Image image = Rasterize(size, size, [&](Vector2 p) -> std::optional<Color32> {
        const Vector2 q{(p.x - c.x) / (s * 0.5f), (p.y - c.y) / (s * 0.5f)}; // -1..1, y down
        const float d = q.Magnitude();
        if (d > 1.0f) {
            return std::nullopt;
        }
        if (d > 0.9f) {
            return outline;
        }
        // Light from the top left: the rim is lit above, the face darkens towards the bottom.
        const float light = 0.5f - 0.5f * (q.x * 0.4f + q.y * 0.9f);
        // The light weights form a vector shorter than 1, so inside the unit disc light stays
        // within 0..1: 0.95 at the very top, 0.05 at the bottom.
        if (d > 0.72f) {
            return Mix({190, 120, 20, 255}, {255, 214, 90, 255}, light);
        }
        Color32 face = Mix({235, 165, 30, 255}, {255, 212, 70, 255}, light);
        // An embossed diamond: its upper edges catch the light, its lower edges fall in shade.
        const float mark = std::fabs(q.x) + std::fabs(q.y) * 0.8f;
        // The diamond reaches 0.42 sideways but 0.525 up and down, since y counts for less; the
        // band from 0.3 outwards is its edge.
        if (mark < 0.42f) {
            const bool edge = mark > 0.3f;
            face = !edge        ? Color32{255, 200, 50, 255}
                   : q.y < 0.0f ? Color32{255, 240, 170, 255}
                                : Color32{180, 110, 15, 255};
        }
        // A soft gloss across the upper left of the face.
        const float gloss = Vector2::Distance(q, {-0.35f, -0.4f});
        return gloss < 0.2f ? Mix(face, {255, 255, 255, 255}, 0.55f) : face;
    });
    return {std::move(image), {}};
}

SpriteImage Gem(int size) {
    size = ClampSize(size);
    const float s = static_cast<float>(size);
    // A cut stone, point down: a flat table, a crown of three facets, a pavilion of three.
    const std::array<Vector2, 5> corners{
        {{0.27f, 0.16f}, {0.73f, 0.16f}, {0.96f, 0.4f}, {0.5f, 0.94f}, {0.04f, 0.4f}}};
    const Color32 outline{40, 70, 110, 255};
    Image image = Rasterize(size, size, [&](Vector2 p) -> std::optional<Color32> {
        const Vector2 q{p.x / s, p.y / s};
        // Inside a convex outline, the distance to the border is the least over its edges.
        float inside = 1.0f;
        // The corners run clockwise on screen, which makes each signed distance positive inside;
        // the opposite order would leave the gem empty. For q (0.5, 0.5) the top edge gives 0.5 -
        // 0.16 = 0.34.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i];
            const Vector2 b = corners[(i + 1) % corners.size()];
            const Vector2 edge{b.x - a.x, b.y - a.y};
            const float length = edge.Magnitude();
            inside = std::min(inside, ((q.x - a.x) * edge.y - (q.y - a.y) * edge.x) / -length);
        }
        if (inside < 0.0f) {
            return std::nullopt;
        }
        if (inside < 0.055f) {
            return outline;
        }
        if (q.y < 0.4f) {
            // Crown: the table in the middle is brightest, the side facets take the light's slant.
            if (q.x < 0.36f) {
                return Color32{150, 230, 255, 255};
            }
            if (q.x > 0.64f) {
                return Color32{70, 160, 230, 255};
            }
            return Color32{205, 245, 255, 255};
        }
        // Pavilion: facets meeting at the point.
        const float t = (q.y - 0.4f) / 0.54f;
        // Both lines start at the table's sides and meet at 0.5 where t is 1, the lowest corner at
        // 0.94; halfway down they stand at 0.43 and 0.57.
        const float left = 0.36f + (0.5f - 0.36f) * t;
        const float right = 0.64f + (0.5f - 0.64f) * t;
        if (q.x < left) {
            return Color32{80, 175, 240, 255};
        }
        if (q.x > right) {
            return Color32{35, 105, 190, 255};
        }
        return Color32{55, 140, 220, 255};
    });
    return {std::move(image), {}};
}

SpriteImage Drop(int size) {
    size = ClampSize(size);
    const float s = static_cast<float>(size);
    const Vector2 centre{s * 0.5f, s * 0.62f};
    const float radius = s * 0.32f;
    const float tipY = s * 0.05f;
    const Color32 water{60, 150, 240, 255};
    const Color32 highlight{190, 230, 255, 255};
    Image image = Rasterize(size, size, [&](Vector2 p) -> std::optional<Color32> {
        bool inside = Vector2::Distance(p, centre) <= radius;
        // The height limits keep the width from going negative above the tip or growing past the
        // radius below the centre. At size 100 and y 33.5 it is 32 * 28.5 / 57 = 16.
        if (!inside && p.y >= tipY && p.y <= centre.y) {
            // The point narrows linearly from the round body to the tip.
            const float halfWidth = radius * (p.y - tipY) / (centre.y - tipY);
            inside = std::fabs(p.x - centre.x) <= halfWidth;
        }
        if (!inside) {
            return std::nullopt;
        }
        const Vector2 shinePos{centre.x - radius * 0.4f, centre.y - radius * 0.1f};
        return Vector2::Distance(p, shinePos) < radius * 0.22f ? highlight : water;
    });
    return {std::move(image), {}};
}

SpriteImage Leaf(int size) {
    size = ClampSize(size);
    const float s = static_cast<float>(size);
    const Color32 leaf{70, 170, 60, 255};
    const Color32 vein{40, 110, 35, 255};
    Image image = Rasterize(size, size, [&](Vector2 p) -> std::optional<Color32> {
        // A pointed oval laid along the diagonal from bottom-left to top-right.
        const float u = (p.x + (s - p.y)) / (2.0f * s);        // along the leaf, 0..1
        const float v = (p.x - (s - p.y)) / (2.0f * s) * 2.0f; // across, -1..1
        const float halfWidth = 0.42f * std::sin(Maths::Pi * Maths::Clamp01(u));
        // Cutting u at 0.04 and 0.96 blunts the tips where the half width is still about 0.053,
        // wider than the vein's 0.03, so leaf colour shows on both sides of the vein along its
        // whole length.
        if (u < 0.04f || u > 0.96f || std::fabs(v) > halfWidth) {
            return std::nullopt;
        }
        return std::fabs(v) < 0.03f ? vein : leaf;
    });
    return {std::move(image), {}};
}

} // namespace Tovel::Engine::SpriteFactory

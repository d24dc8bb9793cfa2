/*
 * Paints small icons from shapes given as signed distance functions: negative inside, positive
 * outside, in units where the icon is 1 wide. Raster visits each pixel centre, and Paint or
 * Silhouette turns the distances there into edge coverage and layers colours in a Premultiplied
 * accumulator. The shape functions are the building blocks for a part's distance, which is called
 * again at shifted points to find the shading.
 */
#include "engine/render/icon_painter.h"

#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Tovel::Engine::IconPainter {
namespace {

// Larger requests are cut to this size, which bounds the image's memory.
constexpr int MaxSize = 1024;
// Towards the light, in icon units (y down: the light is up and to the left).
const Vector2 kLight = Vector2{-0.55f, -0.84f}.Normalized();
constexpr float kShadeDepth = 0.08f;
constexpr float kHighlightDepth = 0.06f;
constexpr float kHighlightInset = 0.018f;

// Colour channels run 0..255 already multiplied by alpha, while alpha runs 0..1.
struct Premultiplied {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    // Lays a colour on top of what is there. White at half coverage over nothing gives 127.5 with
    // alpha 0.5, which Resolve divides back to 255.
    void Over(Color32 c, float coverage) {
        const float alpha = coverage * (c.a / 255.0f);
        const float keep = 1.0f - alpha;
        r = c.r * alpha + r * keep;
        g = c.g * alpha + g * keep;
        b = c.b * alpha + b * keep;
        a = alpha + a * keep;
    }
    Color32 Resolve() const {
        if (a <= 0.0f) {
            return {0, 0, 0, 0};
        }
        const auto channel = [this](float v) {
            return static_cast<std::uint8_t>(std::clamp(std::lround(v / a), 0L, 255L));
        };
        return {channel(r), channel(g), channel(b),
                static_cast<std::uint8_t>(std::clamp(std::lround(a * 255.0f), 0L, 255L))};
    }
};

// Eases from 0 at edge0 to 1 at edge1; the edges must differ, as their gap is a divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = Maths::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Color32 Mix(Color32 a, Color32 b, float t) {
    const float k = Maths::Clamp01(t);
    const auto lerp = [k](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * k));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Fraction of a pixel of width `pixel` that lies inside at signed distance d.
float Coverage(float d, float pixel) {
    // An edge through the pixel's centre gives 0.5; half a pixel inside gives 1, half a pixel
    // outside gives 0.
    return Maths::Clamp01(0.5f - d / pixel);
}

Color32 ShadedColor(const Part& part, Vector2 p, float d, float pixel) {
    Color32 c = part.color;
    if (!part.shaded) {
        return c;
    }
    // Points whose step away from the light leaves the shape sit on its shaded side.
    const float away = part.distance(p - kLight * kShadeDepth);
    c = Mix(c, Darken(part.color, 0.32f), Smooth(-pixel, pixel, away));
    // A band just inside the lit edge.
    const float toward = part.distance(p + kLight * kHighlightDepth);
    // The first factor picks points whose step towards the light leaves the shape, the second
    // drops those closer to the edge than the inset.
    const float band = Smooth(-pixel, pixel, toward) *
                       Smooth(kHighlightInset - pixel, kHighlightInset + pixel, -d);
    return Mix(c, Lighten(part.color, 0.6f), band * 0.7f);
}

template <typename PixelFn>
Image Raster(int size, PixelFn&& pixelFn) {
    // A size of zero or less becomes 1, so the division below is always valid.
    size = std::clamp(size, 1, MaxSize);
    Image image(size, size);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres: at size 4 they lie at 0.125, 0.375, 0.625 and 0.875.
            const Vector2 p{(x + 0.5f) * pixel, (y + 0.5f) * pixel};
            image.At(x, y) = pixelFn(p, pixel);
        }
    }
    return image;
}

} // namespace

float Circle(Vector2 p, Vector2 centre, float radius) {
    return Vector2::Distance(p, centre) - radius;
}

float Ellipse(Vector2 p, Vector2 centre, Vector2 radii) {
    // Distance in the stretched space scaled back by the gradient: exact enough near the edge,
    // where anti-aliasing and outlines look.
    const float rx = std::max(radii.x, 1e-4f);
    const float ry = std::max(radii.y, 1e-4f);
    const float qx = (p.x - centre.x) / rx;
    const float qy = (p.y - centre.y) / ry;
    const float k0 = std::sqrt(qx * qx + qy * qy);
    const float gx = qx / rx;
    const float gy = qy / ry;
    const float k1 = std::sqrt(gx * gx + gy * gy);
    // At the exact centre the gradient vanishes, so the distance to the nearest edge is returned
    // instead of dividing by zero.
    if (k1 <= 0.0f) {
        return -std::min(rx, ry);
    }
    return k0 * (k0 - 1.0f) / k1;
}

float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // Measures against a box shrunk by the corner radius; taking the radius off at the end grows
    // it back with rounded corners. The radius should not exceed either half size.
    const float qx = std::fabs(p.x - centre.x) - (half.x - radius);
    const float qy = std::fabs(p.y - centre.y) - (half.y - radius);
    const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Magnitude();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float length2 = Dot(ba, ba);
    // The nearest point on the segment, as a fraction from a to b. When both ends coincide it
    // stays at a, and the shape is a circle.
    const float h = length2 > 0.0f ? Maths::Clamp01(Dot(pa, ba) / length2) : 0.0f;
    return (pa - ba * h).Magnitude() - halfWidth;
}

float Polygon(Vector2 p, std::span<const Vector2> corners) {
    // Too few corners enclose nothing, so every point counts as far outside.
    if (corners.size() < 3) {
        return std::numeric_limits<float>::max();
    }
    float d2 = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 e = corners[j] - corners[i];
        const Vector2 w = p - corners[i];
        const float length2 = Dot(e, e);
        const float h = length2 > 0.0f ? Maths::Clamp01(Dot(w, e) / length2) : 0.0f;
        const Vector2 b = w - e * h;
        d2 = std::min(d2, Dot(b, b));
        // Crossings of a ray to the right decide inside (even-odd).
        const bool above = corners[i].y > p.y;
        const bool aboveJ = corners[j].y > p.y;
        // The ends lie on different sides of p.y, so their heights differ and the division is
        // valid.
        if (above != aboveJ) {
            const float x = corners[i].x + (p.y - corners[i].y) * (corners[j].x - corners[i].x) /
                                               (corners[j].y - corners[i].y);
            if (p.x < x) {
                inside = !inside;
            }
        }
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

float Ring(Vector2 p, Vector2 centre, float radius, float halfWidth) {
    return std::fabs(Vector2::Distance(p, centre) - radius) - halfWidth;
}

float SmoothUnion(float a, float b, float k) {
    if (k <= 0.0f) {
        return Union(a, b);
    }
    // Where the distances differ by k or more this is the plain minimum. Where they are equal the
    // blend is deepest, k / 4 below: two zeros with k = 0.1 give -0.025.
    const float h = Maths::Clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// With y down, a positive angle turns clockwise on screen: a point right of the centre moves below
// it after a quarter turn.
Vector2 Rotate(Vector2 p, Vector2 centre, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector2 d = p - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

Image Paint(int size, std::span<const Part> parts, const Style& style) {
    // One buffer serves all pixels; each pixel overwrites every entry before reading it.
    std::vector<float> distances(parts.size());
    return Raster(size, [&](Vector2 p, float pixel) {
        float silhouette = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            distances[i] =
                parts[i].distance ? parts[i].distance(p) : std::numeric_limits<float>::max();
            if (parts[i].outlined) {
                silhouette = std::min(silhouette, distances[i]);
            }
        }
        Premultiplied out;
        if (style.outlineWidth > 0.0f) {
            // Painted before the parts, over the whole grown silhouette, so the parts cover its
            // inside and only the rim shows.
            out.Over(style.outline, Coverage(silhouette - style.outlineWidth, pixel));
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const float coverage = Coverage(distances[i], pixel);
            // Also keeps ShadedColor from calling an empty distance function: such a part sits at
            // the largest float and has no coverage.
            if (coverage > 0.0f) {
                out.Over(ShadedColor(parts[i], p, distances[i], pixel), coverage);
            }
        }
        return out.Resolve();
    });
}

Image Silhouette(int size, std::span<const Part> parts, float grow, Color32 color) {
    return Raster(size, [&](Vector2 p, float pixel) {
        float silhouette = std::numeric_limits<float>::max();
        for (const Part& part : parts) {
            // With no part to outline the silhouette stays infinitely far in effect, and the image
            // comes out transparent.
            if (part.outlined && part.distance) {
                silhouette = std::min(silhouette, part.distance(p));
            }
        }
        Premultiplied out;
        out.Over(color, Coverage(silhouette - grow, pixel));
        return out.Resolve();
    });
}

Color32 Darken(Color32 c, float amount) {
    // Alpha is passed through unchanged. An amount of 0.32 takes a channel of 100 to 68.
    return Mix(c, {0, 0, 0, c.a}, amount);
}

Color32 Lighten(Color32 c, float amount) {
    return Mix(c, {255, 255, 255, c.a}, amount);
}

} // namespace Tovel::Engine::IconPainter

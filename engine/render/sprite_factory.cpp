#include "engine/render/sprite_factory.h"

#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace Tovel::Engine::SpriteFactory {
namespace {

constexpr int MaxSize = 2048;
constexpr int Samples = 4; // per axis, for anti-aliased edges

int ClampSize(int v) {
    return std::clamp(v, 1, MaxSize);
}

// Colour of the shape at a point in pixels (y down), or nothing outside it.
using Shader = std::function<std::optional<Color32>(Vector2)>;

Image Rasterize(int width, int height, const Shader& shade) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const Vector2 p{x + (sx + 0.5f) / Samples, y + (sy + 0.5f) / Samples};
                    if (const auto c = shade(p)) {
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
    const float qx = std::fabs(p.x - c.x) - (h.x - r);
    const float qy = std::fabs(p.y - c.y) - (h.y - r);
    const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Magnitude();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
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
    const float border = std::floor(radius);
    return {std::move(image), {border, border, border, border}};
}

SpriteImage Ring(int diameter, int thickness, Color32 color) {
    diameter = ClampSize(diameter);
    const float radius = diameter * 0.5f;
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
    const Color32 rim{196, 132, 18, 255};
    const Color32 face{255, 200, 40, 255};
    const Color32 shine{255, 236, 140, 255};
    Image image = Rasterize(size, size, [&](Vector2 p) -> std::optional<Color32> {
        const float d = Vector2::Distance(p, c) / (s * 0.5f);
        if (d > 1.0f) {
            return std::nullopt;
        }
        if (d > 0.8f) {
            return rim;
        }
        // A raised bar across the face reads as a coin even when tiny.
        const bool bar = std::fabs(p.x - c.x) < s * 0.08f && std::fabs(p.y - c.y) < s * 0.26f;
        return bar ? shine : face;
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
        if (u < 0.04f || u > 0.96f || std::fabs(v) > halfWidth) {
            return std::nullopt;
        }
        return std::fabs(v) < 0.03f ? vein : leaf;
    });
    return {std::move(image), {}};
}

} // namespace Tovel::Engine::SpriteFactory

/*
 * Turns overlay quads into vertices and indices appended to one OverlayMesh, so many quads can
 * share the same buffers. AppendOverlayQuad drops empty rects, then picks by draw mode between a
 * plain rectangle, a nine-slice grid and a partly filled shape. All but the radial fill end in
 * AppendRect. Positions and texture coordinates both grow upwards, from the rect's lower left
 * corner.
 */
#include "engine/render/overlay_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovel::Engine {
namespace {

std::uint32_t AddVertex(OverlayMesh& out, Vector2 position, Vector2 uv, Color32 color) {
    out.vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(out.vertices.size() - 1);
}

void AppendSliced(OverlayMesh& out, const OverlayQuad& q, const SpriteAsset& sprite,
                  Color32 color) {
    const auto iw = static_cast<float>(sprite.image.width);
    const auto ih = static_cast<float>(sprite.image.height);
    const SpriteBorder& b = sprite.border;
    // A zero, negative or NaN scale counts as 1.
    const float scale = q.borderScale > 0.0f ? q.borderScale : 1.0f;
    float left = b.left * scale, right = b.right * scale;
    float bottom = b.bottom * scale, top = b.top * scale;
    // Borders wider than the rect shrink together, keeping their proportion.
    if (left + right > q.rect.width && left + right > 0.0f) {
        // With borders of 30 and 10 on a rect 20 wide, k is 0.5, giving 15 and 5; the middle
        // column is then 0 wide and the columns never cross.
        const float k = q.rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > q.rect.height && bottom + top > 0.0f) {
        const float k = q.rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const std::array<float, 4> xs{q.rect.x, q.rect.x + left, q.rect.x + q.rect.width - right,
                                  q.rect.x + q.rect.width};
    const std::array<float, 4> ys{q.rect.y, q.rect.y + bottom, q.rect.y + q.rect.height - top,
                                  q.rect.y + q.rect.height};
    // Texture cuts use the unscaled borders because they address the image: an 8 px border of a 32
    // px image cuts at 0.25 whatever the border's size on screen.
    const std::array<float, 4> us{0.0f, b.left / iw, 1.0f - b.right / iw, 1.0f};
    const std::array<float, 4> vs{0.0f, b.bottom / ih, 1.0f - b.top / ih, 1.0f};
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            AppendRect(out, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]},
                       {us[i + 1], vs[j + 1]}, color);
        }
    }
}

// Clockwise from the top: a fan from the centre through the rect's outline up to the angle.
void AppendRadial(OverlayMesh& out, const OverlayQuad& q, float amount, Color32 color) {
    // Work in the unit square -1..1, where the corners sit at 45-degree steps.
    const auto place = [&](Vector2 n) {
        const Vector2 uv{(n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f};
        return std::pair{Vector2{q.rect.x + uv.x * q.rect.width, q.rect.y + uv.y * q.rect.height},
                         uv};
    };
    const auto add = [&](Vector2 n) {
        const auto [p, uv] = place(n);
        return AddVertex(out, p, uv, color);
    };
    // Half a fill ends at 180 degrees: the corners at 45 and 135 each close a triangle and the
    // last point at the bottom closes a third.
    const float end = amount * 360.0f;
    const std::uint32_t centre = add({0.0f, 0.0f});
    std::uint32_t previous = add({0.0f, 1.0f});
    const std::array<std::pair<float, Vector2>, 4> corners{{{45.0f, {1.0f, 1.0f}},
                                                            {135.0f, {1.0f, -1.0f}},
                                                            {225.0f, {-1.0f, -1.0f}},
                                                            {315.0f, {-1.0f, 1.0f}}}};
    for (const auto& [angle, corner] : corners) {
        // A corner exactly at the end angle is left to the final point, which lands on it; adding
        // both would give a triangle without area.
        if (angle >= end) {
            break;
        }
        const std::uint32_t next = add(corner);
        out.indices.insert(out.indices.end(), {centre, previous, next});
        previous = next;
    }
    const float rad = end * Maths::Deg2Rad;
    // Sine gives x and cosine y because the angle starts at the top and runs clockwise.
    const Vector2 d{std::sin(rad), std::cos(rad)};
    // Dividing by the larger component pushes the point from the circle out to the square's edge:
    // at 30 degrees (0.5, 0.866) becomes (0.577, 1). The larger component is at least about 0.707,
    // so this never divides by zero.
    const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
    const std::uint32_t last = add({d.x / reach, d.y / reach});
    out.indices.insert(out.indices.end(), {centre, previous, last});
}

} // namespace

void AppendRect(OverlayMesh& out, ScreenRect r, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    // Corners go lower left, upper left, upper right, lower right; the two triangles share the
    // diagonal from a to c.
    const std::uint32_t a = AddVertex(out, {r.x, r.y}, uvMin, color);
    const std::uint32_t b = AddVertex(out, {r.x, r.y + r.height}, {uvMin.x, uvMax.y}, color);
    const std::uint32_t c = AddVertex(out, {r.x + r.width, r.y + r.height}, uvMax, color);
    const std::uint32_t d = AddVertex(out, {r.x + r.width, r.y}, {uvMax.x, uvMin.y}, color);
    out.indices.insert(out.indices.end(), {a, b, c, c, d, a});
}

void AppendOverlayQuad(const OverlayQuad& q, const SpriteAsset* sprite, OverlayMesh& out) {
    // Written as negated comparisons so that a NaN size is dropped too.
    if (!(q.rect.width > 0.0f) || !(q.rect.height > 0.0f)) {
        return;
    }
    const Color32 color = q.color.ToColor32();
    switch (q.mode) {
    case SpriteDrawMode::Sliced:
        if (sprite != nullptr && sprite->border.Any()) {
            AppendSliced(out, q, *sprite, color);
            return;
        }
        break;
    case SpriteDrawMode::Filled: {
        const float amount = std::isnan(q.fillAmount) ? 0.0f : Maths::Clamp01(q.fillAmount);
        if (amount <= 0.0f) {
            return;
        }
        if (amount >= 1.0f) {
            // A full quad needs no cropping and is drawn as the plain rectangle below.
            break;
        }
        ScreenRect r = q.rect;
        Vector2 uvMax{1.0f, 1.0f};
        if (q.fillMethod == FillMethod::Horizontal) {
            r.width *= amount;
            // The texture is cropped along with the rect, not squeezed into it: 0.25 of a quad 200
            // wide shows the left quarter of the image on 50.
            uvMax.x = amount;
        } else if (q.fillMethod == FillMethod::Vertical) {
            r.height *= amount;
            uvMax.y = amount;
        } else {
            AppendRadial(out, q, amount, color);
            return;
        }
        AppendRect(out, r, {0.0f, 0.0f}, uvMax, color);
        return;
    }
    case SpriteDrawMode::Simple:
        break;
    }
    AppendRect(out, q.rect, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

} // namespace Tovel::Engine

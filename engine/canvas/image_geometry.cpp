/*
 * Turns a sprite and a rectangle into quads or a triangle fan with matching texture coordinates,
 * appended to a mesh. Sliced and tiled drawing share one grid of nine cells, cut by the borders in
 * rectangle units, and differ in how a cell is filled: one stretched quad, or repeated tiles.
 * Filled drawing first gets a polygon in the unit square, then maps its points to the rectangle
 * and to the texture alike.
 */
#include "engine/canvas/image_geometry.h"

#include "engine/render/render_assets.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovel::Engine {

// Moves each outer edge in by its border's share of the picture. With u from 0.5 to 1 and a left
// border of 10 in 100 pixels, the inner u starts at 0.5 + 0.5 * 10 / 100 = 0.55. A sprite without
// a size has no such share, so its outer rectangle is returned.
Vector4 Sprite::InnerUv() const {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return outerUv;
    }
    const float du = outerUv.z - outerUv.x;
    const float dv = outerUv.w - outerUv.y;
    return {outerUv.x + du * border.left / size.x, outerUv.y + dv * border.bottom / size.y,
            outerUv.z - du * border.right / size.x, outerUv.w - dv * border.top / size.y};
}

Sprite Sprite::From(const RenderAssets& assets, SpriteId id) {
    const SpriteAsset* asset = assets.FindSprite(id);
    if (asset == nullptr) {
        return {};
    }
    Sprite s;
    s.id = id;
    s.size = {static_cast<float>(asset->image.width), static_cast<float>(asset->image.height)};
    s.border = asset->border;
    s.pixelsPerUnit = asset->pixelsPerUnit;
    return s;
}

namespace ImageGeometry {
namespace {

// Tiles above this many in a rectangle are grown until they fit in it: a tiny sprite over a
// huge rectangle stays cheap.
constexpr float MaxTiles = 4096.0f;

std::uint32_t Add(OverlayMesh& mesh, Vector2 position, Vector2 uv, Color32 color) {
    OverlayVertex v;
    v.position = position;
    v.uv = uv;
    v.color = color;
    mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Tiles [x0, x1] x [y0, y1] with tiles of tw x th (a size of 0 stretches that way) over the
// texture rectangle uv.
void Tile(OverlayMesh& mesh, float x0, float x1, float y0, float y1, float tw, float th, Vector4 uv,
          Color32 color) {
    const float w = x1 - x0;
    const float h = y1 - y0;
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    // A size that is zero, negative or NaN becomes the whole span, one stretched tile, which also
    // keeps the divisions below valid.
    if (!(tw > 0.0f) || tw > w) {
        tw = w;
    }
    if (!(th > 0.0f) || th > h) {
        th = h;
    }
    // Growth is capped at the span, so the loop ends at one tile at the latest. Tiles of 10 over
    // 1000 by 1000 make 100 * 100 = 10000; at 12.5 it is 6400, and at 15.625 it is 64 * 64 = 4096,
    // which passes.
    while (std::ceil(w / tw) * std::ceil(h / th) > MaxTiles) {
        tw = std::min(w, tw * 1.25f);
        th = std::min(h, th * 1.25f);
    }
    // Adding th again and again gathers rounding error; the small margin keeps that from starting
    // a sliver of a tile at the end.
    for (float y = y0; y < y1 - 1e-4f; y += th) {
        const float yEnd = std::min(y + th, y1);
        const float vEnd = uv.y + (uv.w - uv.y) * (yEnd - y) / th;
        for (float x = x0; x < x1 - 1e-4f; x += tw) {
            // The last tile is cut: a span of 25 with tiles of 10 leaves 5, so its u goes 5 / 10
            // of the way.
            const float xEnd = std::min(x + tw, x1);
            const float uEnd = uv.x + (uv.z - uv.x) * (xEnd - x) / tw;
            AppendQuad(mesh, {x, y, xEnd - x, yEnd - y}, {uv.x, uv.y, uEnd, vEnd}, color);
        }
    }
}

struct Slices {
    std::array<float, 4> xs;
    std::array<float, 4> ys;
    std::array<float, 4> us;
    std::array<float, 4> vs;
};

// Gives four cut lines each way, with the texture coordinate at each; ppu must be above zero. A
// width of 100 with borders of 20 pixels at ppu 2 and no padding is cut at 0, 10, 90 and 100. The
// coordinates come from the unscaled borders, so a squeezed corner still shows its whole picture.
Slices MakeSlices(const Sprite& sprite, Rect rect, float ppu) {
    const auto scaled = [&](const SpriteBorder& b) {
        return SpriteBorder{b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu};
    };
    const SpriteBorder padding = scaled(sprite.padding);
    const SpriteBorder border = AdjustedBorders(scaled(sprite.border), rect);
    const Vector4 outer = sprite.outerUv;
    const Vector4 inner = sprite.InnerUv();
    return {{rect.x + padding.left, rect.x + border.left, rect.x + rect.width - border.right,
             rect.x + rect.width - padding.right},
            {rect.y + padding.bottom, rect.y + border.bottom, rect.y + rect.height - border.top,
             rect.y + rect.height - padding.top},
            {outer.x, inner.x, inner.z, outer.z},
            {outer.y, inner.y, inner.w, outer.w}};
}

// Where the ray from c along angle (degrees) leaves the unit square.
Vector2 Exit(Vector2 c, float degrees) {
    const float rad = degrees * Maths::Deg2Rad;
    Vector2 d{std::cos(rad), std::sin(rad)};
    constexpr float eps = 1e-6f;
    // The cosine of 90 degrees comes out as a tiny nonzero float. From a centre on the left edge
    // that could give t = 0 and leave the point at the centre, so such values count as zero.
    if (std::fabs(d.x) < eps) {
        d.x = 0.0f;
    }
    if (std::fabs(d.y) < eps) {
        d.y = 0.0f;
    }
    float t = 1e9f;
    if (d.x > 0.0f) {
        t = std::min(t, (1.0f - c.x) / d.x);
    } else if (d.x < 0.0f) {
        t = std::min(t, -c.x / d.x);
    }
    if (d.y > 0.0f) {
        t = std::min(t, (1.0f - c.y) / d.y);
    } else if (d.y < 0.0f) {
        t = std::min(t, -c.y / d.y);
    }
    if (t > 1e8f) {
        t = 0.0f;
    }
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// Lists the centre, the exit at the start angle, the corners passed on the way and the exit at the
// end. From (0.5, 0.5) with start -90 and sweep -90, the first exit is (0.5, 0), corner (0, 0)
// lies at offset 45, and the end is (0, 0.5).
std::vector<Vector2> RadialPolygon(Vector2 centre, float start, float sweep) {
    // sweep is signed: negative turns clockwise.
    std::vector<Vector2> polygon{centre, Exit(centre, start)};
    struct Corner {
        float offset;
        Vector2 at;
    };
    std::vector<Corner> corners;
    for (const Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        const Vector2 d = corner - centre;
        // A corner that is the centre itself has no direction.
        if (d.SqrMagnitude() < 1e-8f) {
            continue;
        }
        const float angle = std::atan2(d.y, d.x) * Maths::Rad2Deg;
        float offset = sweep < 0.0f ? start - angle : angle - start;
        // Brings the offset into 0 to 360: -45 becomes 315, which a sweep of 90 does not reach.
        offset = std::fmod(std::fmod(offset, 360.0f) + 360.0f, 360.0f);
        // Corners at either end are left out, since the exits already give those points.
        if (offset > 1e-3f && offset < std::fabs(sweep) - 1e-3f) {
            corners.push_back({offset, corner});
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.offset < b.offset; });
    for (const Corner& c : corners) {
        polygon.push_back(c.at);
    }
    polygon.push_back(Exit(centre, start + sweep));
    return polygon;
}

} // namespace

void AppendQuad(OverlayMesh& mesh, Rect r, Vector4 uv, Color32 color) {
    const std::uint32_t a = Add(mesh, {r.x, r.y}, {uv.x, uv.y}, color);
    const std::uint32_t b = Add(mesh, {r.x, r.y + r.height}, {uv.x, uv.w}, color);
    const std::uint32_t c = Add(mesh, {r.x + r.width, r.y + r.height}, {uv.z, uv.w}, color);
    const std::uint32_t d = Add(mesh, {r.x + r.width, r.y}, {uv.z, uv.y}, color);
    mesh.indices.insert(mesh.indices.end(), {a, b, c, c, d, a});
}

// A 200 by 100 sprite kept in proportion in a 100 by 100 rectangle gets height 50, and a pivot y
// of 0.5 lifts it by 25. The padding is held as fractions of the sprite, so it shrinks along with
// the picture.
Rect DrawingDimensions(const Sprite& sprite, Rect r, Vector2 pivot, bool preserveAspect) {
    const Vector2 s{std::round(sprite.size.x), std::round(sprite.size.y)};
    if (!(s.x > 0.0f) || !(s.y > 0.0f)) {
        return r;
    }
    const SpriteBorder& p = sprite.padding;
    const Vector4 inset{p.left / s.x, p.bottom / s.y, (s.x - p.right) / s.x, (s.y - p.top) / s.y};
    if (preserveAspect && r.width > 0.0f && r.height > 0.0f) {
        const float spriteRatio = s.x / s.y;
        const float rectRatio = r.width / r.height;
        if (spriteRatio > rectRatio) {
            const float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            const float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return Rect::MinMax({r.x + r.width * inset.x, r.y + r.height * inset.y},
                        {r.x + r.width * inset.z, r.y + r.height * inset.w});
}

// Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, so the two cuts meet
// instead of crossing. A negative width counts as zero.
SpriteBorder AdjustedBorders(SpriteBorder b, Rect rect) {
    const float horizontal = b.left + b.right;
    if (horizontal > rect.width && horizontal > 0.0f) {
        const float k = std::max(rect.width, 0.0f) / horizontal;
        b.left *= k;
        b.right *= k;
    }
    const float vertical = b.bottom + b.top;
    if (vertical > rect.height && vertical > 0.0f) {
        const float k = std::max(rect.height, 0.0f) / vertical;
        b.bottom *= k;
        b.top *= k;
    }
    return b;
}

void AppendSliced(OverlayMesh& mesh, const Sprite& sprite, Rect rect, float ppu, bool fillCenter,
                  Color32 color) {
    if (!sprite.border.Any() || !(ppu > 0.0f)) {
        AppendQuad(mesh, rect, sprite.outerUv, color);
        return;
    }
    const Slices s = MakeSlices(sprite, rect, ppu);
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (!fillCenter && i == 1 && j == 1) {
                continue;
            }
            AppendQuad(mesh, Rect::MinMax({s.xs[i], s.ys[j]}, {s.xs[i + 1], s.ys[j + 1]}),
                       {s.us[i], s.vs[j], s.us[i + 1], s.vs[j + 1]}, color);
        }
    }
}

void AppendTiled(OverlayMesh& mesh, const Sprite& sprite, Rect rect, float ppu, bool fillCenter,
                 Color32 color) {
    if (!(ppu > 0.0f)) {
        AppendQuad(mesh, rect, sprite.outerUv, color);
        return;
    }
    const SpriteBorder& b = sprite.border;
    // The repeated middle at the sprite's own size in rectangle units.
    const float tw = (sprite.size.x - b.left - b.right) / ppu;
    // A height of 64 pixels with borders of 16 at ppu 2 repeats every (64 - 32) / 2 = 16 units;
    // borders that fill the sprite leave 0, which Tile stretches.
    const float th = (sprite.size.y - b.bottom - b.top) / ppu;
    if (!b.Any()) {
        Tile(mesh, rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, tw, th,
             sprite.outerUv, color);
        return;
    }
    const Slices s = MakeSlices(sprite, rect, ppu);
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (!fillCenter && i == 1 && j == 1) {
                continue;
            }
            // Corners stretch (they keep their size unless squeezed); edges repeat along
            // themselves, the centre both ways.
            Tile(mesh, s.xs[i], s.xs[i + 1], s.ys[j], s.ys[j + 1], i == 1 ? tw : 0.0f,
                 j == 1 ? th : 0.0f, {s.us[i], s.vs[j], s.us[i + 1], s.vs[j + 1]}, color);
        }
    }
}

std::vector<Vector2> FilledPolygon(const FillSettings& fill) {
    const float amount = std::isnan(fill.amount) ? 0.0f : Maths::Clamp01(fill.amount);
    if (amount <= 0.0f) {
        return {};
    }
    const int origin = fill.origin;
    switch (fill.method) {
    case ImageFillMethod::Horizontal: {
        const float x0 = origin == 1 ? 1.0f - amount : 0.0f;
        return {{x0, 0.0f}, {x0, 1.0f}, {x0 + amount, 1.0f}, {x0 + amount, 0.0f}};
    }
    case ImageFillMethod::Vertical: {
        const float y0 = origin == 1 ? 1.0f - amount : 0.0f;
        return {{0.0f, y0}, {0.0f, y0 + amount}, {1.0f, y0 + amount}, {1.0f, y0}};
    }
    case ImageFillMethod::Radial90:
    case ImageFillMethod::Radial180:
    case ImageFillMethod::Radial360:
        break;
    }
    // A full turn would start and end on the same ray; the plain square covers the area in either
    // direction.
    if (amount >= 1.0f) {
        return {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    }
    Vector2 centre{0.5f, 0.5f};
    float low = 0.0f; // the range of angles, counter-clockwise from low
    float range = 360.0f;
    // Wraps the origin into 0 to 3, so the tables are not read out of range: -1 becomes 3, 5
    // becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    if (fill.method == ImageFillMethod::Radial90) {
        static constexpr Vector2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float lows[] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = centres[o];
        low = lows[o];
        range = 90.0f;
    } else if (fill.method == ImageFillMethod::Radial180) {
        static constexpr Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float lows[] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = centres[o];
        low = lows[o];
        range = 180.0f;
    } else {
        static constexpr float starts[] = {-90.0f, 0.0f, 90.0f, 180.0f};
        low = starts[o];
    }
    const float sweep = amount * range;
    if (range >= 360.0f) {
        return RadialPolygon(centre, low, fill.clockwise ? -sweep : sweep);
    }
    // Clockwise starts at the high end and turns back. Radial180 from the bottom at 0.5 starts at
    // 180 degrees and sweeps -90, filling the left half; counter-clockwise fills the right half.
    return fill.clockwise ? RadialPolygon(centre, low + range, -sweep)
                          : RadialPolygon(centre, low, sweep);
}

void AppendFilled(OverlayMesh& mesh, Rect rect, Vector4 uv, const FillSettings& fill,
                  Color32 color) {
    const std::vector<Vector2> polygon = FilledPolygon(fill);
    if (polygon.size() < 3) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector2 p : polygon) {
        Add(mesh, {rect.x + rect.width * p.x, rect.y + rect.height * p.y},
            {uv.x + (uv.z - uv.x) * p.x, uv.y + (uv.w - uv.y) * p.y}, color);
    }
    // A polygon of n points gives n - 2 triangles round its first point. For a partial radial fill
    // that point is the centre, so the fan stays inside the shape even when a sweep past 180
    // degrees makes it concave.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
}

} // namespace ImageGeometry

} // namespace Tovel::Engine

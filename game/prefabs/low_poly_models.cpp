/*
 * Builds the game's simple models in code, as flat-shaded meshes whose colours are baked into the
 * vertices. Turned spins a profile round the y axis and Extruded pushes an outline along z, both
 * through AddFacet, while boxes and balls come from the engine's primitives. The model functions
 * merge such parts with Put into one mesh, so a whole tree or stall is a single mesh. Callers
 * usually wrap a builder in Shared under a key, then hand the id to AddModel, which gives an
 * object its filter and renderer. Most models stand on y = 0, but GoodsCrate and Coin are centred
 * on the origin.
 */
#include "game/prefabs/low_poly_models.h"

#include "engine/math/maths.h"
#include "engine/math/matrix4.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace Tovel::Prefabs::LowPoly {

namespace {

using Engine::Color;
using Engine::Matrix4;
using Engine::Mesh;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
namespace P = Engine::Primitives;

// The alpha stays that of `a`; only red, green and blue move towards `b`.
Color Mix(Color a, Color b, float t) {
    return {Engine::Maths::Lerp(a.r, b.r, t), Engine::Maths::Lerp(a.g, b.g, t),
            Engine::Maths::Lerp(a.b, b.b, t), a.a};
}

// Channels are not clamped, so a factor above 1, such as the 1.12 of a tree's top clump, can take
// a bright channel past 1.
Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// One facet of its own, wound to face `outward`; slivers with no area are left out.
void AddFacet(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color) {
    // Each facet gets three vertices of its own and shares none, which lets all three carry the
    // facet's normal and gives the hard-edged look. The caller need not care about the order of
    // the corners, only that `outward` points to the visible side.
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-12f) {
        return;
    }
    // Swapping two corners reverses the winding, so the normal is negated with it to keep the two
    // in agreement.
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = n.Normalized();
    for (const Vector3& v : {a, b, c}) {
        m.triangles.push_back(static_cast<std::int32_t>(m.vertices.size()));
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.uv.push_back(Vector2{});
        m.colors.push_back(color);
    }
}

// A convex outline in the xy plane pushed `depth` along z, centred on z = 0.
Mesh Extruded(std::initializer_list<Vector2> outline, float depth, Color color) {
    const std::vector<Vector2> points(outline);
    Mesh m;
    if (points.size() < 3) {
        return m;
    }
    // The average of the corners serves as the hub of both end faces and as the inside point from
    // which each side's outward direction is measured. Both uses rely on the outline being convex;
    // its winding does not matter.
    Vector2 centre{};
    for (const Vector2& p : points) {
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(points.size()));
    const float z = depth * 0.5f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        for (const float side : {-1.0f, 1.0f}) {
            AddFacet(m, {centre.x, centre.y, side * z}, {a.x, a.y, side * z}, {b.x, b.y, side * z},
                     {0.0f, 0.0f, side}, color);
        }
        // From the hub to the middle of the edge: for a convex outline this always leans to the
        // outer side, which is all AddFacet needs.
        const Vector2 mid = (a + b) * 0.5f - centre;
        const Vector3 out{mid.x, mid.y, 0.0f};
        AddFacet(m, {a.x, a.y, -z}, {b.x, b.y, -z}, {b.x, b.y, z}, out, color);
        AddFacet(m, {a.x, a.y, -z}, {b.x, b.y, z}, {a.x, a.y, z}, out, color);
    }
    return m;
}

// Many callers pass a radius of 0.5, a ball one unit across, so the scale they then give Put reads
// directly as the finished width, height and depth.
Mesh FacetedBall(float radius, Color color, int around = 7, int rings = 5) {
    Mesh ball;
    P::Append(ball, P::Faceted(P::Sphere(radius, around, rings)), Matrix4::Identity(), color);
    return ball;
}

Mesh ColouredBox(Vector3 size, Color color) {
    Mesh box;
    P::Append(box, P::Box(size), Matrix4::Identity(), color);
    return box;
}

void Put(Mesh& into, const Mesh& part, Vector3 position, Quaternion rotation = {},
         Vector3 scale = Vector3::One()) {
    P::Append(into, part, Matrix4::TRS(position, rotation, scale));
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, which a plain char may hold, hence the
    // unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A steady pseudo-random number in 0..1 for a point, so corners shared by facets move together.
float Jitter(Vector3 p, unsigned seed) {
    // Rounding to thousandths makes positions that differ only by a tiny float error hash alike in
    // nearly all cases. The step through a signed int gives negative coordinates a defined wrap to
    // unsigned.
    const auto q = [](float v) {
        return static_cast<unsigned>(static_cast<int>(std::lround(v * 1000.0f)));
    };
    unsigned h =
        seed * 0x9E3779B9u ^ q(p.x) * 0x85EBCA6Bu ^ q(p.y) * 0xC2B2AE35u ^ q(p.z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

} // namespace

// Spins a profile of (radius, y) points round the y axis, one four-cornered patch of two facets
// per edge and segment. List the points from the bottom centre, up the outside, to the top centre,
// because the facing of each patch is taken from that direction. With `closed` the last point
// joins the first, for rings with a hole. A `ribDepth` above 0 pulls every second corner inwards:
// 0.12 leaves it at 88 percent of the radius.
Mesh Turned(std::initializer_list<ProfilePoint> profile, int segments, Color color, bool closed,
            float ribDepth) {
    const std::vector<ProfilePoint> points(profile);
    const int n = std::clamp(segments, 3, 64);
    Mesh m;
    if (points.size() < 2) {
        return m;
    }
    const auto at = [&](const ProfilePoint& p, int k) {
        const float a = 2.0f * Engine::Maths::Pi * static_cast<float>(k) / static_cast<float>(n);
        // The wrap by n makes the last corner of a turn count as corner 0, so a ribbed surface
        // meets itself at the seam.
        const float rib = ribDepth > 0.0f && (k % n) % 2 == 1 ? 1.0f - ribDepth : 1.0f;
        return Vector3{p.radius * rib * std::cos(a), p.y, p.radius * rib * std::sin(a)};
    };
    const std::size_t edges = closed ? points.size() : points.size() - 1;
    for (std::size_t e = 0; e < edges; ++e) {
        const ProfilePoint p0 = points[e], p1 = points[(e + 1) % points.size()];
        // Going up the outside, the outward side of an edge is to its right in (radius, y).
        const float dr = p1.radius - p0.radius, dy = p1.y - p0.y;
        for (int k = 0; k < n; ++k) {
            const float mid =
                2.0f * Engine::Maths::Pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            // For example, a trunk's first edge runs from radius 0 to 0.09h at y = 0, so dr is
            // positive, dy is 0 and the patch faces down. An edge going straight up has dr = 0 and
            // faces away from the axis.
            const Vector3 out{dy * std::cos(mid), -dr, dy * std::sin(mid)};
            const Vector3 a = at(p0, k), b = at(p0, k + 1), c = at(p1, k + 1), d = at(p1, k);
            // Where one end of the edge lies on the axis two corners coincide, and AddFacet drops
            // the empty half, leaving a single triangle.
            AddFacet(m, a, b, c, out, color);
            AddFacet(m, a, c, d, out, color);
        }
    }
    return m;
}

// Lies flat, with its axis along y. The rim reaches t above and below the middle, so a coin of
// diameter 1 is 0.16 thick, and the faces are sunk to 0.7t.
Mesh Coin(float diameter) {
    const float r = diameter * 0.5f, t = diameter * 0.08f;
    Mesh m = Turned({{0.0f, -0.7f * t},
                     {0.78f * r, -0.7f * t},
                     {0.86f * r, -t},
                     {r, -0.55f * t},
                     {r, 0.55f * t},
                     {0.86f * r, t},
                     {0.78f * r, 0.7f * t},
                     {0.0f, 0.7f * t}},
                    12, Palette::Gold);
    // A raised star on each face.
    const Mesh bar = ColouredBox({0.9f * r, 0.2f * t, 0.22f * r}, Palette::GoldLight);
    for (const float side : {-1.0f, 1.0f}) {
        // Three bars through the centre make six points. Each spans 0.65t to 0.85t in height, so
        // it is rooted in the face at 0.7t yet stays below the rim at t.
        for (const float angle : {0.0f, 60.0f, 120.0f}) {
            Put(m, bar, {0.0f, side * 0.75f * t, 0.0f}, Quaternion::Euler(0.0f, angle, 0.0f));
        }
    }
    return m;
}

Mesh Gem(float size, Color color) {
    const float w = size * 0.45f;
    Mesh m = Turned({{0.0f, 0.0f},
                     {w, 0.55f * size},
                     {w, 0.65f * size},
                     {0.6f * w, 0.9f * size},
                     {0.0f, 0.9f * size}},
                    8, color);
    // A paler, very shallow cone on the flat top acts as the highlight; its tip sits 0.02 of the
    // size higher so the two surfaces don't coincide.
    Put(m,
        Turned({{0.0f, 0.9f * size}, {0.45f * w, 0.9f * size}, {0.0f, 0.92f * size}}, 8,
               Mix(color, Engine::Color::White(), 0.55f)),
        {});
    return m;
}

// Picks the shape by a case-insensitive search within the name; the first match in the order corn,
// tomato, pumpkin wins, and any other name, even an empty one, gives a plain ball. `color` paints
// the body only, while leaves and stalks keep palette colours.
Mesh Good(std::string_view currencyName, float size, Color color) {
    const std::string name = Lower(currencyName);
    const float s = size;
    Mesh m;
    if (name.find("corn") != std::string::npos) {
        m = Turned({{0.0f, 0.0f},
                    {0.16f * s, 0.06f * s},
                    {0.2f * s, 0.25f * s},
                    {0.19f * s, 0.6f * s},
                    {0.12f * s, 0.85f * s},
                    {0.0f, 0.92f * s}},
                   8, color, false, 0.12f);
        const Mesh husk = FacetedBall(0.5f, Palette::Leaf, 6, 3);
        for (int i = 0; i < 3; ++i) {
            // The same turn is applied to the offset and to the tilt, so each husk leaf leans the
            // same way relative to the cob, a third of a circle apart.
            const Quaternion turn = Quaternion::Euler(0.0f, 120.0f * static_cast<float>(i), 0.0f);
            Put(m, husk, turn * Vector3{0.0f, 0.28f * s, 0.16f * s},
                turn * Quaternion::Euler(-18.0f, 0.0f, 0.0f), {0.26f * s, 0.6f * s, 0.08f * s});
        }
    } else if (name.find("tomato") != std::string::npos) {
        m = Turned({{0.0f, 0.0f},
                    {0.28f * s, 0.04f * s},
                    {0.5f * s, 0.28f * s},
                    {0.46f * s, 0.55f * s},
                    {0.24f * s, 0.68f * s},
                    {0.0f, 0.64f * s}},
                   9, color);
        const Mesh sepal = ColouredBox({0.26f * s, 0.04f * s, 0.08f * s}, Palette::Leaf);
        for (int i = 0; i < 5; ++i) {
            const Quaternion turn = Quaternion::Euler(0.0f, 72.0f * static_cast<float>(i), 0.0f);
            Put(m, sepal, turn * Vector3{0.12f * s, 0.67f * s, 0.0f}, turn);
        }
        Put(m, ColouredBox({0.06f * s, 0.14f * s, 0.06f * s}, Palette::LeafDark),
            {0.0f, 0.74f * s, 0.0f});
    } else if (name.find("pumpkin") != std::string::npos) {
        // Twelve segments with every second corner drawn in give six ridges and six grooves.
        m = Turned({{0.0f, 0.03f * s},
                    {0.34f * s, 0.0f},
                    {0.52f * s, 0.22f * s},
                    {0.48f * s, 0.46f * s},
                    {0.22f * s, 0.58f * s},
                    {0.0f, 0.52f * s}},
                   12, color, false, 0.14f);
        Put(m, ColouredBox({0.09f * s, 0.2f * s, 0.09f * s}, Palette::WoodDark),
            {0.0f, 0.6f * s, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 12.0f));
        Put(m, FacetedBall(0.5f, Palette::Leaf, 5, 3), {0.12f * s, 0.57f * s, 0.0f}, {},
            {0.24f * s, 0.05f * s, 0.16f * s});
    } else {
        Put(m, FacetedBall(0.5f * s, color), {0.0f, 0.5f * s, 0.0f});
    }
    return m;
}

Mesh GoodsCrate(std::string_view currencyName, Vector3 size, Color color) {
    // The crate takes the lower part of the box and the heap rises out of it.
    const float crateHeight = size.y * 0.62f;
    // The box is centred on the origin, so its floor is at minus half the height and everything
    // below is measured up from there.
    const float bottom = -size.y * 0.5f;
    Mesh m = ColouredBox({size.x * 0.94f, crateHeight, size.z * 0.94f}, Palette::Wood);
    for (Engine::Vector3& v : m.vertices) {
        v.y += bottom + crateHeight * 0.5f;
    }
    // Dark slats round the top and bottom edges.
    const Mesh slatX = ColouredBox({size.x, crateHeight * 0.22f, 0.04f}, Palette::WoodDark);
    const Mesh slatZ = ColouredBox({0.04f, crateHeight * 0.22f, size.z}, Palette::WoodDark);
    // Slats are 0.22 of the crate's height, so centres at 0.11 and 0.89 put them flush with its
    // bottom and top edges.
    for (const float y : {bottom + crateHeight * 0.11f, bottom + crateHeight * 0.89f}) {
        for (const float side : {-1.0f, 1.0f}) {
            Put(m, slatX, {0.0f, y, side * (size.z * 0.5f - 0.02f)});
            Put(m, slatZ, {side * (size.x * 0.5f - 0.02f), y, 0.0f});
        }
    }
    const float piece = std::min(size.x, size.z) * 0.52f;
    const Mesh good = Good(currencyName, piece, color);
    // This is where the goods' bases sit, 35 percent of a piece below the crate's edge, so they
    // look heaped in it. For a 1 x 1 x 1 box the edge is at 0.12, a piece is 0.52 and the bases
    // are at about -0.06. The size of a piece follows the footprint, not the height.
    const float top = bottom + crateHeight - piece * 0.35f;
    // The factor also sets the turn: 40 times 0.27 is about 11 degrees, in opposite directions for
    // the two goods.
    for (const float x : {-0.27f, 0.27f}) {
        Put(m, good, {x * size.x, top, -0.12f * size.z}, Quaternion::Euler(0.0f, 40.0f * x, 0.0f));
    }
    Put(m, good, {0.0f, top + piece * 0.12f, 0.18f * size.z});
    return m;
}

Mesh Tree(float height, Color foliage, Color trunk) {
    const float h = height;
    Mesh m = Turned({{0.0f, 0.0f}, {0.09f * h, 0.0f}, {0.05f * h, 0.5f * h}, {0.0f, 0.5f * h}}, 6,
                    trunk);
    struct Clump {
        Vector3 position;
        float radius;
        float shade;
    };
    // The clumps overlap one another and hide the trunk's top at half height; the highest ends at
    // 0.84h + 0.16h, exactly the asked height. Different shades keep them apart to the eye.
    for (const Clump& c : {Clump{{0.0f, 0.58f * h, 0.0f}, 0.3f * h, 1.0f},
                           Clump{{0.17f * h, 0.47f * h, 0.08f * h}, 0.21f * h, 0.85f},
                           Clump{{-0.15f * h, 0.5f * h, -0.07f * h}, 0.22f * h, 0.9f},
                           Clump{{0.02f * h, 0.84f * h, 0.02f * h}, 0.16f * h, 1.12f}}) {
        Put(m, FacetedBall(c.radius, Shade(foliage, c.shade)), c.position);
    }
    return m;
}

Mesh Rock(float size, Color color, unsigned seed) {
    Mesh rock = P::Sphere(0.5f * size, 7, 4);
    float lowest = 0.0f;
    for (Vector3& v : rock.vertices) {
        // Pushes each corner to between 0.78 and 1.18 of its distance from the centre. The hash
        // reads the corner before it moves, so the same size and seed give the same rock.
        const float push = 0.78f + 0.4f * Jitter(v, seed);
        v = Vector3{v.x * push, v.y * push * 0.62f, v.z * push};
        lowest = std::min(lowest, v.y);
    }
    // Lifts the rock so its lowest corner rests on y = 0, which can only be done once all corners
    // have been pushed.
    for (Vector3& v : rock.vertices) {
        v.y -= lowest;
    }
    Mesh m;
    P::Append(m, P::Faceted(rock), Matrix4::Identity(), color);
    return m;
}

Mesh Fence(float length, float height, Color color) {
    Mesh m;
    // Posts stand about 1.5 apart with one at each end: a length of 4 gives 3 gaps and 4 posts,
    // 1.33 apart. The minimum of two also keeps the division below from being by zero.
    const int posts = std::max(2, static_cast<int>(std::lround(length / 1.5f)) + 1);
    const float step = length / static_cast<float>(posts - 1);
    const Mesh post = ColouredBox({0.14f, height, 0.14f}, color);
    const Mesh cap = Turned({{0.0f, 0.0f}, {0.11f, 0.0f}, {0.0f, 0.14f}}, 4, color);
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + step * static_cast<float>(i);
        Put(m, post, {x, height * 0.5f, 0.0f});
        // A four-segment turned shape has its corners on the x and z axes, so 45 degrees lines its
        // sides up with the square post.
        Put(m, cap, {x, height, 0.0f}, Quaternion::Euler(0.0f, 45.0f, 0.0f));
    }
    const Mesh rail = ColouredBox({length, 0.1f, 0.06f}, Shade(color, 0.82f));
    for (const float y : {0.35f, 0.72f}) {
        Put(m, rail, {0.0f, y * height, 0.09f});
    }
    return m;
}

Mesh StonePath(float length, Color color) {
    Mesh m;
    // Rounding down keeps the spacing at 0.9 or more once the path is that long: a length of 4
    // gives 4 stones, 1 apart. Stones are at most 0.76 across, so gaps remain.
    const int stones = std::max(1, static_cast<int>(length / 0.9f));
    const float step = length / static_cast<float>(stones);
    for (int i = 0; i < stones; ++i) {
        const float z = -length * 0.5f + step * (static_cast<float>(i) + 0.5f);
        const float r = 0.3f + 0.08f * Jitter({0.0f, 0.0f, z}, 7u);
        Put(m,
            Turned({{0.0f, 0.0f}, {r, 0.0f}, {r * 0.9f, 0.05f}, {0.0f, 0.06f}}, 6,
                   Shade(color, 0.9f + 0.2f * Jitter({z, 0.0f, 0.0f}, 3u))),
            {i % 2 == 0 ? -0.14f : 0.14f, 0.0f, z},
            Quaternion::Euler(0.0f, 30.0f * static_cast<float>(i), 0.0f));
    }
    return m;
}

Mesh Shed(Vector3 size, Color wall, Color roof) {
    const float wallHeight = size.y * 0.66f;
    Mesh m;
    Put(m, ColouredBox({size.x, wallHeight, size.z}, wall), {0.0f, wallHeight * 0.5f, 0.0f});
    // Dark boards round the corners and a door on the front.
    const Mesh corner = ColouredBox({0.08f, wallHeight, 0.08f}, Shade(wall, 0.7f));
    for (const float x : {-0.5f, 0.5f}) {
        for (const float z : {-0.5f, 0.5f}) {
            Put(m, corner, {x * size.x, wallHeight * 0.5f, z * size.z});
        }
    }
    const float door = std::min(size.x * 0.35f, 0.9f);
    // The front is the -z side, and the door's back lies flush with the wall there.
    Put(m, ColouredBox({door, wallHeight * 0.8f, 0.04f}, Shade(wall, 0.6f)),
        {0.0f, wallHeight * 0.4f, -size.z * 0.5f - 0.02f});
    // The roof overhangs the walls a little on every side.
    const float hx = size.x * 0.5f + 0.12f;
    // The ridge runs front to back and tops out at exactly size.y; adding 0.24 to the depth
    // matches the 0.12 overhang at each side.
    Put(m, Extruded({{-hx, 0.0f}, {hx, 0.0f}, {0.0f, size.y - wallHeight}}, size.z + 0.24f, roof),
        {0.0f, wallHeight, 0.0f});
    return m;
}

Mesh Stall(float width, Color wood, Color stripe) {
    Mesh m;
    const float half = width * 0.5f;
    Put(m, ColouredBox({width, 0.9f, 0.7f}, wood), {0.0f, 0.45f, 0.0f});
    Put(m, ColouredBox({width + 0.12f, 0.08f, 0.84f}, Palette::WoodDark), {0.0f, 0.94f, -0.04f});
    // Front posts lower than the back ones: the awning slopes down towards the customer.
    for (const float side : {-1.0f, 1.0f}) {
        Put(m, ColouredBox({0.12f, 2.0f, 0.12f}, Palette::WoodDark),
            {side * (half - 0.06f), 1.0f, -0.42f});
        Put(m, ColouredBox({0.12f, 2.4f, 0.12f}, Palette::WoodDark),
            {side * (half - 0.06f), 1.2f, 0.42f});
    }
    const int stripes = std::max(3, static_cast<int>(std::lround(width / 0.4f)));
    const float stripeWidth = (width + 0.3f) / static_cast<float>(stripes);
    // The tilt lowers the front edge of the 1.3 deep boards by about 0.24, to y = 2.0 at z = -0.6.
    // The hem below is placed at that spot by hand, so a change of angle or depth must move it
    // too.
    const Quaternion slope = Quaternion::Euler(-22.0f, 0.0f, 0.0f);
    for (int i = 0; i < stripes; ++i) {
        const float x = -half - 0.15f + stripeWidth * (static_cast<float>(i) + 0.5f);
        const Color c = i % 2 == 0 ? stripe : Palette::Cream;
        Put(m, ColouredBox({stripeWidth, 0.05f, 1.3f}, c), {x, 2.24f, 0.0f}, slope);
        // The scalloped hem along the front edge.
        Put(m, FacetedBall(0.5f, c, 6, 3), {x, 1.98f, -0.62f}, {},
            {stripeWidth * 0.95f, 0.24f, 0.08f});
    }
    return m;
}

// The rim is one unit across, so AddPadRim can use the diameter itself as the stretch, and white,
// so the renderer's colour decides how it looks.
Mesh PadRim() {
    return Turned({{0.44f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.05f}, {0.47f, 0.08f}, {0.44f, 0.06f}}, 24,
                  Engine::Color::White(), true);
}

Mesh UpArrow(float height, Color color) {
    const float h = height;
    Mesh m = Extruded(
        {{-0.14f * h, 0.0f}, {0.14f * h, 0.0f}, {0.14f * h, 0.56f * h}, {-0.14f * h, 0.56f * h}},
        0.14f * h, color);
    // The head starts at 0.52h, a little below the shaft's end at 0.56h, so no gap shows between
    // them.
    Put(m, Extruded({{-0.38f * h, 0.52f * h}, {0.38f * h, 0.52f * h}, {0.0f, h}}, 0.14f * h, color),
        {});
    return m;
}

Engine::MeshId Shared(Engine::Engine& engine, const std::string& key,
                      const std::function<Engine::Mesh()>& build) {
    // The key is what tells one mesh from another, so it must contain every value the builder
    // depends on, as the fence's key holds length, height and colour. The prefix sets these keys
    // apart from others in the same render system.
    return Engine::RenderSystem::Of(engine).SharedMesh("lowpoly " + key, build);
}

Engine::MeshRenderer& AddModel(Engine::GameObject& object, Engine::MeshId mesh, bool castShadows) {
    object.AddComponent<Engine::MeshFilter>(mesh);
    Engine::MeshRenderer& renderer =
        object.AddComponent<Engine::MeshRenderer>(Engine::Material{}, castShadows);
    // White leaves the baked vertex colours as they are.
    renderer.SetColor(Engine::Color::White());
    return renderer;
}

Engine::MeshRenderer& AddPadRim(Engine::GameObject& pad, float diameter, Engine::Color color) {
    Engine::GameObject& rim = pad.CreateChild("Rim");
    Engine::MeshRenderer& renderer =
        AddModel(rim, Shared(pad.GetEngine(), "pad rim", [] { return PadRim(); }), false);
    // Only x and z are stretched, so one shared mesh serves pads of any diameter and the rim keeps
    // its height of 0.08.
    rim.GetComponent<Engine::MeshFilter>()->SetStretch({diameter, 1.0f, diameter});
    // Must follow AddModel, which sets the renderer to white.
    renderer.SetColor(color);
    return renderer;
}

} // namespace Tovel::Prefabs::LowPoly

/*
 * Builds meshes for basic solids and assembles them into small coloured figures. The solids append
 * vertices through helpers that return indices, and AddTriangle settles the winding from an
 * outward direction, so callers needn't track corner order. Round shapes are rings of vertices
 * stitched together, with segment and ring counts clamped to a workable range. The figures are
 * made by passing solids through Append, which places each one, tints it and shifts its indices
 * into the combined mesh.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine::Primitives {
namespace {

constexpr int MaxSegments = 256;

int Around(int segments) {
    // Fewer than three sides would enclose no area.
    return std::clamp(segments, 3, MaxSegments);
}
int Along(int rings) {
    // Two rows are the least that put a ring between a sphere's poles.
    return std::clamp(rings, 2, MaxSegments);
}

// Fills all four vertex arrays together so they stay the same length, and returns the new vertex's
// index. White leaves a colour multiplied in later unchanged.
std::int32_t AddVertex(Mesh& m, Vector3 position, Vector3 normal, Vector2 uv) {
    m.vertices.push_back(position);
    m.normals.push_back(normal);
    m.uv.push_back(uv);
    m.colors.push_back(Color::White());
    return static_cast<std::int32_t>(m.vertices.size() - 1);
}

// Adds the triangle facing the way `outward` says, whatever order the corners came in.
void AddTriangle(Mesh& m, std::int32_t a, std::int32_t b, std::int32_t c, Vector3 outward) {
    const auto at = [&](std::int32_t i) {
        return m.vertices[static_cast<std::size_t>(i)];
    };
    const Vector3 n = Vector3::Cross(at(b) - at(a), at(c) - at(a));
    // Swapping two corners reverses the cross product, so the front ends up on the outward side.
    // Only the sign of the dot product counts, which is why `outward` need not have unit length.
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::swap(b, c);
    }
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The outward direction of a triangle on a round surface: the mean of its vertex normals.
Vector3 MeanNormal(const Mesh& m, std::int32_t a, std::int32_t b, std::int32_t c) {
    const auto n = [&](std::int32_t i) {
        return m.normals[static_cast<std::size_t>(i)];
    };
    return n(a) + n(b) + n(c);
}

void AddSmoothQuad(Mesh& m, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    // Corners must go round the quad, since it is split along the diagonal from a to c. Each half
    // finds its own winding.
    AddTriangle(m, a, b, c, MeanNormal(m, a, b, c));
    AddTriangle(m, a, c, d, MeanNormal(m, a, c, d));
}

// A ring of vertices at height y around the y axis; the seam vertex is doubled for the uv.
std::int32_t AddRing(Mesh& m, int segments, float radius, float y, float v, float normalY,
                     float normalRadial) {
    const std::int32_t first = static_cast<std::int32_t>(m.vertices.size());
    // Runs to `segments` inclusive: the last vertex sits where the first does but has u = 1
    // instead of 0. Without it the closing strip would run the texture backwards across its whole
    // width.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Maths::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float cx = std::cos(a), sz = std::sin(a);
        const Vector3 normal = Vector3{cx * normalRadial, normalY, sz * normalRadial}.Normalized();
        AddVertex(m, {cx * radius, y, sz * radius}, normal,
                  {static_cast<float>(i) / static_cast<float>(segments), v});
    }
    return first;
}

// Makes its own rim vertices instead of sharing the side's, because the flat face needs a
// different normal at the same positions.
void AddDisc(Mesh& m, int segments, float radius, float y, Vector3 normal) {
    const std::int32_t centre = AddVertex(m, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const std::int32_t ring = static_cast<std::int32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Maths::Pi * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, normal,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        AddTriangle(m, centre, ring + i, ring + i + 1, normal);
    }
}

// Joins two rings made by AddRing with the same segment count.
void Stitch(Mesh& m, std::int32_t upper, std::int32_t lower, int segments) {
    for (int i = 0; i < segments; ++i) {
        // The doubled seam vertex makes i + 1 valid for the last segment, so no index has to wrap
        // round.
        AddSmoothQuad(m, upper + i, upper + i + 1, lower + i + 1, lower + i);
    }
}

// Rows of a sphere from the north pole (row 0) to the south pole (row `rings`). Pole rows keep
// one triangle per segment so no triangle is degenerate.
void AddSphereRows(Mesh& m, float radius, int segments, int rings, float northOffset,
                   float southOffset) {
    std::int32_t previous = -1;
    for (int j = 0; j <= rings; ++j) {
        const float polar = Maths::Pi * static_cast<float>(j) / static_cast<float>(rings);
        const float y = std::cos(polar);
        const float r = std::sin(polar);
        // The equator row belongs to the north half: with 6 rings, rows 0 to 3 take the north
        // offset and rows 4 to 6 the south one.
        const float offset = j * 2 <= rings ? northOffset : southOffset;
        const std::int32_t row =
            AddRing(m, segments, radius * r, radius * y + offset,
                    1.0f - static_cast<float>(j) / static_cast<float>(rings), y, r);
        if (previous >= 0) {
            for (int i = 0; i < segments; ++i) {
                const std::int32_t a = previous + i, b = previous + i + 1;
                const std::int32_t c = row + i + 1, d = row + i;
                // Below the north pole a and b are the same point, and above the south pole c and
                // d are, so each case keeps the one triangle that has area.
                if (j == 1) {
                    AddTriangle(m, a, c, d, MeanNormal(m, a, c, d));
                } else if (j == rings) {
                    AddTriangle(m, a, b, d, MeanNormal(m, a, b, d));
                } else {
                    AddSmoothQuad(m, a, b, c, d);
                }
            }
        }
        previous = row;
        if (j * 2 == rings && northOffset != southOffset) {
            // The capsule's straight middle: the equator again, shifted down.
            const std::int32_t lower = AddRing(m, segments, radius, southOffset, 0.5f, 0.0f, 1.0f);
            Stitch(m, row, lower, segments);
            // The southern rows must join the shifted equator; joined to the upper one, they would
            // cover the straight part a second time.
            previous = lower;
        }
    }
}

} // namespace

Mesh Box(Vector3 size) {
    Mesh m;
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, u, v;
    };
    const Face faces[] = {
        {Vector3::Right(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Left(), Vector3::Back(), Vector3::Up()},
        {Vector3::Up(), Vector3::Right(), Vector3::Forward()},
        {Vector3::Down(), Vector3::Right(), Vector3::Back()},
        {Vector3::Forward(), Vector3::Left(), Vector3::Up()},
        {Vector3::Back(), Vector3::Right(), Vector3::Up()},
    };
    for (const Face& f : faces) {
        // A size of (2, 4, 6) gives h = (1, 2, 3), so the right face has its centre at (1, 0, 0)
        // and half edges (0, 0, 3) and (0, 2, 0). Faces share no vertices, which keeps each one's
        // normal flat at the box's edges.
        const Vector3 c = Vector3::Scale(f.normal, h);
        const Vector3 u = Vector3::Scale(f.u, h);
        const Vector3 v = Vector3::Scale(f.v, h);
        const std::int32_t a = AddVertex(m, c - u - v, f.normal, {0, 0});
        const std::int32_t b = AddVertex(m, c + u - v, f.normal, {1, 0});
        const std::int32_t d = AddVertex(m, c + u + v, f.normal, {1, 1});
        const std::int32_t e = AddVertex(m, c - u + v, f.normal, {0, 1});
        AddTriangle(m, a, b, d, f.normal);
        AddTriangle(m, a, d, e, f.normal);
    }
    return m;
}

Mesh Plane(float width, float depth, int segments) {
    Mesh m;
    // The cap bounds the grid at 257 by 257 vertices.
    const int n = std::clamp(segments, 1, MaxSegments);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n);
            const float v = static_cast<float>(z) / static_cast<float>(n);
            AddVertex(m, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Each row holds n + 1 vertices. For n = 2 the cell at x = 1, z = 1 has a = 4, b = 5,
            // c = 8 and d = 7.
            const std::int32_t a = z * (n + 1) + x;
            const std::int32_t b = a + 1, c = a + n + 2, d = a + n + 1;
            AddTriangle(m, a, b, c, Vector3::Up());
            AddTriangle(m, a, c, d, Vector3::Up());
        }
    }
    return m;
}

Mesh Cylinder(float radius, float height, int segments) {
    Mesh m;
    const int n = Around(segments);
    // The cylinder is centred on the origin, so callers lift it by half its height to stand it on
    // the ground.
    const float h = height * 0.5f;
    const std::int32_t top = AddRing(m, n, radius, h, 1.0f, 0.0f, 1.0f);
    const std::int32_t bottom = AddRing(m, n, radius, -h, 0.0f, 0.0f, 1.0f);
    Stitch(m, top, bottom, n);
    AddDisc(m, n, radius, h, Vector3::Up());
    AddDisc(m, n, radius, -h, Vector3::Down());
    return m;
}

Mesh Sphere(float radius, int segments, int rings) {
    Mesh m;
    AddSphereRows(m, radius, Around(segments), Along(rings), 0.0f, 0.0f);
    return m;
}

Mesh Capsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    // Half the length between the two caps: height 2 and radius 0.5 give 0.5, which puts the poles
    // at 1 and -1. A height below the diameter gives 0 and the result is a plain sphere.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    // An even row count puts a row on the equator, where the straight part is inserted.
    AddSphereRows(m, radius, Around(segments), Along(capRings) * 2, straight,
                  straight > 0.0f ? -straight : 0.0f);
    return m;
}

Mesh Cone(float radius, float height, int segments) {
    Mesh m;
    const int n = Around(segments);
    // The side's normal leans up by the slope: perpendicular to the slanted surface.
    const float slant = std::sqrt(radius * radius + height * height);
    // Radius 3 and height 4 give a slant of 5 and a normal of 0.8 outwards and 0.6 up. With no
    // size at all the normal points straight outwards, avoiding a division by zero.
    const float ny = slant > 0.0f ? radius / slant : 0.0f;
    const float nr = slant > 0.0f ? height / slant : 1.0f;
    // The base lies at y = 0, so unlike the cylinder a cone stands on the origin.
    const std::int32_t base = AddRing(m, n, radius, 0.0f, 0.0f, ny, nr);
    for (int i = 0; i < n; ++i) {
        // One tip vertex per side triangle, with the normal of the middle of that side.
        const float a = 2.0f * Maths::Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const Vector3 normal = Vector3{std::cos(a) * nr, ny, std::sin(a) * nr}.Normalized();
        const std::int32_t tip =
            AddVertex(m, {0.0f, height, 0.0f}, normal,
                      {(static_cast<float>(i) + 0.5f) / static_cast<float>(n), 1.0f});
        AddTriangle(m, base + i, base + i + 1, tip, normal);
    }
    AddDisc(m, n, radius, 0.0f, Vector3::Down());
    return m;
}

// Gives each triangle three vertices of its own carrying the face's normal, so shading breaks at
// every edge. Shared vertices could hold only one normal for all the faces around them.
Mesh Faceted(const Mesh& mesh) {
    Mesh m;
    const std::size_t n = mesh.vertices.size();
    m.vertices.reserve(mesh.triangles.size());
    m.normals.reserve(mesh.triangles.size());
    m.uv.reserve(mesh.triangles.size());
    m.colors.reserve(mesh.triangles.size());
    m.triangles.reserve(mesh.triangles.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::int32_t* corner = &mesh.triangles[t];
        // Triangles with an index outside the vertex array are left out, so the result can have
        // fewer than the source.
        if (std::any_of(corner, corner + 3, [n](std::int32_t i) {
                return i < 0 || static_cast<std::size_t>(i) >= n;
            })) {
            continue;
        }
        const Vector3& a = mesh.vertices[static_cast<std::size_t>(corner[0])];
        const Vector3 normal =
            Vector3::Cross(mesh.vertices[static_cast<std::size_t>(corner[1])] - a,
                           mesh.vertices[static_cast<std::size_t>(corner[2])] - a)
                .Normalized();
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<std::size_t>(corner[k]);
            // The index has to be taken before the vertex is pushed, while the size still equals
            // its position.
            m.triangles.push_back(static_cast<std::int32_t>(m.vertices.size()));
            m.vertices.push_back(mesh.vertices[i]);
            m.normals.push_back(normal);
            m.uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vector2{});
            m.colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : Color::White());
        }
    }
    return m;
}

void Append(Mesh& into, const Mesh& part, const Matrix4& transform, Color color) {
    // The inverse transpose keeps normals perpendicular under uneven scaling. Halving y turns the
    // direction (1, 1, 0) into (1, 2, 0), where the plain matrix would give (1, 0.5, 0).
    const Matrix4 normalMatrix = transform.Inverse().Transposed();
    // Taken before any vertex is added: the part's index 0 must map to its first vertex in `into`.
    const auto offset = static_cast<std::int32_t>(into.vertices.size());
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(transform.MultiplyPoint3x4(part.vertices[i]));
        into.normals.push_back(i < part.normals.size()
                                   ? normalMatrix.MultiplyVector(part.normals[i]).Normalized()
                                   : Vector3{});
        into.uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2{});
        into.colors.push_back((i < part.colors.size() ? part.colors[i] : Color::White()) * color);
    }
    for (const std::int32_t t : part.triangles) {
        // Corner order is kept as it is, so the transform must not mirror, or the fronts would
        // face inwards.
        into.triangles.push_back(t + offset);
    }
}

Mesh Plant(float height) {
    const float s = height;
    const Color pot{0.72f, 0.38f, 0.22f, 1.0f};
    const Color stem{0.30f, 0.58f, 0.22f, 1.0f};
    const Color leaf{0.36f, 0.74f, 0.28f, 1.0f};
    const Color head{0.98f, 0.62f, 0.76f, 1.0f};
    // Low-poly on purpose: a field holds dozens of plants, and each one is only a few pixels
    // tall from the game's camera.
    Mesh m;
    // Parts overlap so no gaps show: for height 1 the pot spans 0 to 0.22, the stem 0.205 to 0.755
    // and the head 0.66 to 0.98.
    Append(m, Cylinder(0.18f * s, 0.22f * s, 8), Matrix4::Translate({0, 0.11f * s, 0}), pot);
    Append(m, Cylinder(0.03f * s, 0.55f * s, 4), Matrix4::Translate({0, 0.48f * s, 0}), stem);
    for (int i = 0; i < 3; ++i) {
        const Quaternion turn = Quaternion::Euler(0.0f, 120.0f * static_cast<float>(i), 50.0f);
        // The leaf is a sphere of diameter 1 squashed by the scale, then turned. Its offset is
        // turned as well, so each leaf moves out along its own direction before being lifted up
        // the stem.
        Append(m, Sphere(0.5f, 5, 3),
               Matrix4::TRS(turn * Vector3{0.1f * s, 0, 0} + Vector3{0, 0.45f * s, 0}, turn,
                            Vector3{0.28f * s, 0.06f * s, 0.14f * s}),
               leaf);
    }
    Append(m, Sphere(0.16f * s, 8, 5), Matrix4::Translate({0, 0.82f * s, 0}), head);
    return m;
}

Mesh Sprout(float height) {
    const float s = height;
    const Color soil{0.45f, 0.30f, 0.18f, 1.0f};
    const Color stem{0.40f, 0.70f, 0.25f, 1.0f};
    const Color leaf{0.72f, 0.95f, 0.30f, 1.0f};
    // Broad, bright and few-sided: a seedling is the smallest thing the camera has to read.
    Mesh m;
    // Centred at y = 0, so the lower half of the mound lies below the ground and only its top 0.08
    // of the height shows.
    Append(m, Sphere(0.5f, 6, 3), Matrix4::Scale({0.55f * s, 0.16f * s, 0.55f * s}), soil);
    Append(m, Cylinder(0.05f * s, 0.5f * s, 5), Matrix4::Translate({0, 0.3f * s, 0}), stem);
    for (const float side : {-1.0f, 1.0f}) {
        // Both the tilt and the offset change sign with `side`, which makes the two leaves a
        // mirrored pair.
        const Quaternion tilt = Quaternion::Euler(0.0f, 0.0f, 35.0f * side);
        Append(m, Sphere(0.5f, 6, 3),
               Matrix4::TRS(tilt * Vector3{-0.3f * side * s, 0, 0} + Vector3{0, 0.55f * s, 0}, tilt,
                            Vector3{0.62f * s, 0.1f * s, 0.42f * s}),
               leaf);
    }
    return m;
}

Mesh Character(float height) {
    // The sizes below are for a figure of height 1.8; a height of 0.9 halves them all.
    const float s = height / 1.8f;
    const Color shoes{0.22f, 0.20f, 0.24f, 1.0f};
    const Color overalls{0.22f, 0.45f, 0.78f, 1.0f};
    const Color skin{0.96f, 0.78f, 0.62f, 1.0f};
    const Color hat{0.95f, 0.80f, 0.30f, 1.0f};
    Mesh m;
    for (const float side : {-1.0f, 1.0f}) {
        Append(m, Box({0.16f * s, 0.1f * s, 0.28f * s}),
               Matrix4::Translate({0.12f * side * s, 0.05f * s, 0.04f * s}), shoes);
        Append(m, Capsule(0.07f * s, 0.6f * s, 8, 3),
               Matrix4::TRS({0.3f * side * s, 0.95f * s, 0}, Quaternion::Euler(0, 0, 12 * side),
                            Vector3::One()),
               skin);
    }
    // For s = 1 the body spans 0.1 to 1.1, starting right at the top of the shoes.
    Append(m, Capsule(0.26f * s, 1.0f * s, 16, 6), Matrix4::Translate({0, 0.6f * s, 0}), overalls);
    Append(m, Sphere(0.22f * s, 16, 10), Matrix4::Translate({0, 1.42f * s, 0}), skin);
    // Sits on the head's front surface at z = 0.22, so about half of it sticks out and shows which
    // way the figure faces.
    Append(m, Sphere(0.05f * s, 8, 6), Matrix4::Translate({0, 1.40f * s, 0.22f * s}), skin);
    Append(m, Cylinder(0.3f * s, 0.03f * s, 16), Matrix4::Translate({0, 1.56f * s, 0}), hat);
    // The crown starts at 1.56, the middle of the brim's thickness, so the two join without a gap.
    Append(m, Cylinder(0.16f * s, 0.16f * s, 16), Matrix4::Translate({0, 1.64f * s, 0}), hat);
    return m;
}

} // namespace Tovel::Engine::Primitives

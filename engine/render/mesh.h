#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

// Triangle mesh data as the game builds it; the renderer uploads it. Triangles index vertices,
// three indices a triangle, wound so that Cross(b - a, c - a) points out of the front (with x
// right, y up and z forward that is clockwise as seen from the front).
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::int32_t> triangles;

    std::size_t TriangleCount() const { return triangles.size() / 3; }
    // Smooth normals: each vertex gets the normalised sum of the faces around it.
    void RecalculateNormals();
};

inline void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(triangles[t]);
        const auto b = static_cast<std::size_t>(triangles[t + 1]);
        const auto c = static_cast<std::size_t>(triangles[t + 2]);
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            continue;
        }
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
    }
}

} // namespace Tovel::Engine

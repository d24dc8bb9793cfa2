#include "engine/render/facet_corners.h"

#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace Tovel::Engine {
namespace {

// Normals and colours closer than this are the same facet.
constexpr float Tolerance = 1e-4f;

struct Corner {
    std::array<std::uint32_t, 5> bits; // position and uv

    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        std::size_t seed = 0;
        for (const std::uint32_t b : c.bits) {
            seed ^= b + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};

// Adding zero turns -0 into 0, so both name the same place.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v + 0.0f);
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= Tolerance;
}

struct Shading {
    Vector3 normal;
    Color color;

    bool Matches(const Shading& o) const {
        return Near(normal.x, o.normal.x) && Near(normal.y, o.normal.y) &&
               Near(normal.z, o.normal.z) && Near(color.r, o.color.r) && Near(color.g, o.color.g) &&
               Near(color.b, o.color.b) && Near(color.a, o.color.a);
    }
};

// A drawn vertex at one corner place. Until some triangle makes it its last corner its normal and
// colour are free: any facet may claim it.
struct Slot {
    std::uint32_t vertex;
    bool claimed;
};

} // namespace

std::optional<FacetCornerLayout> ShareFacetCorners(const Mesh& mesh) {
    const std::size_t count = mesh.vertices.size();
    const auto shading = [&](std::size_t i) {
        return Shading{i < mesh.normals.size() ? mesh.normals[i] : Vector3{},
                       i < mesh.colors.size() ? mesh.colors[i] : Color::White()};
    };
    const auto corner = [&](std::size_t i) {
        const Vector3 p = mesh.vertices[i];
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        return Corner{{Bits(p.x), Bits(p.y), Bits(p.z), Bits(uv.x), Bits(uv.y)}};
    };

    FacetCornerLayout layout;
    // Per drawn vertex, the facet shading it was claimed with.
    std::vector<Shading> claimedShading;
    std::unordered_map<Corner, std::vector<Slot>, CornerHash> slots;
    const auto addVertex = [&](std::vector<Slot>& at, std::size_t source, bool claimed) {
        const auto v = static_cast<std::uint32_t>(layout.sources.size());
        layout.sources.push_back(static_cast<std::uint32_t>(source));
        claimedShading.push_back(shading(source));
        at.push_back({v, claimed});
        return v;
    };

    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        std::array<std::size_t, 3> source{};
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::int32_t i = mesh.triangles[t + k];
            valid = valid && i >= 0 && static_cast<std::size_t>(i) < count;
            source[k] = valid ? static_cast<std::size_t>(i) : 0;
        }
        if (!valid) {
            continue;
        }
        const Shading facet = shading(source[0]);
        if (!facet.Matches(shading(source[1])) || !facet.Matches(shading(source[2]))) {
            return std::nullopt;
        }
        std::array<std::vector<Slot>*, 3> at{};
        for (std::size_t k = 0; k < 3; ++k) {
            at[k] = &slots[corner(source[k])];
        }

        // The corner that carries the facet: one already claimed with this shading (the other
        // half of a quad), else a free one, else a new vertex.
        std::size_t last = 3;
        std::uint32_t lastVertex = 0;
        for (std::size_t k = 0; k < 3 && last == 3; ++k) {
            for (const Slot& s : *at[k]) {
                if (s.claimed && claimedShading[s.vertex].Matches(facet)) {
                    last = k;
                    lastVertex = s.vertex;
                    break;
                }
            }
        }
        for (std::size_t k = 0; k < 3 && last == 3; ++k) {
            for (Slot& s : *at[k]) {
                if (!s.claimed) {
                    s.claimed = true;
                    layout.sources[s.vertex] = static_cast<std::uint32_t>(source[k]);
                    claimedShading[s.vertex] = facet;
                    last = k;
                    lastVertex = s.vertex;
                    break;
                }
            }
        }
        if (last == 3) {
            last = 2;
            lastVertex = addVertex(*at[2], source[2], true);
        }

        // The other two corners take any vertex at their place: their shading is not read.
        std::array<std::uint32_t, 3> drawn{};
        for (std::size_t k = 0; k < 3; ++k) {
            if (k == last) {
                drawn[k] = lastVertex;
            } else if (!at[k]->empty()) {
                drawn[k] = at[k]->front().vertex;
            } else {
                drawn[k] = addVertex(*at[k], source[k], false);
            }
        }
        // Turned so the carrying corner comes last; turning keeps the winding.
        for (std::size_t k = 1; k <= 3; ++k) {
            layout.triangles.push_back(drawn[(last + k) % 3]);
        }
    }
    if (layout.triangles.empty()) {
        return std::nullopt;
    }
    return layout;
}

} // namespace Tovel::Engine

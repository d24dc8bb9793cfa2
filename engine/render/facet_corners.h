#pragma once

#include "engine/render/mesh.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tovel::Engine {

// A flat-faceted mesh drawn with its normal and colour taken from each triangle's last corner
// (flat interpolation), so that corners meeting at one place share a vertex: the vertex work
// drops to about a third while every facet looks exactly as before.
struct FacetCornerLayout {
    // Per drawn vertex, the mesh vertex it copies.
    std::vector<std::uint32_t> sources;
    // Three per triangle, into `sources`, in the mesh's winding; the last corner carries the
    // facet's normal and colour.
    std::vector<std::uint32_t> triangles;
};

// The layout of a mesh whose every triangle is one facet (its corners share normal and colour,
// as Primitives::Faceted, boxes and planes make them). Corners share a vertex where their
// position and uv agree. None when some triangle is shaded smoothly, as drawing it flat would
// change its look, or when the mesh has no triangle.
std::optional<FacetCornerLayout> ShareFacetCorners(const Mesh& mesh);

} // namespace Tovel::Engine

#pragma once

#include "engine/render/mesh.h"

namespace Tovel {

// Builds the flat ground plane: a square of the given size on the x-z plane, centred on the
// origin, facing up, cut into subdivisions x subdivisions cells.
//
// The scene component (its renderer, material and the height it moves its object to) joins this
// class once scene objects exist; the mesh itself is this pure function.
class PlaneGenerator {
public:
    // Vertex (i, j) sits at index i * (subdivisions + 1) + j with texture coordinate
    // (i / subdivisions, j / subdivisions). An empty mesh, with an error logged, when
    // subdivisions is not positive or the plane would need more vertices than indices can name.
    static Engine::Mesh GenerateMesh(float size, int subdivisions);
};

} // namespace Tovel

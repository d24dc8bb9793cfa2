#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace Tovel {

// Makes its object a flat, subdivided square floor: builds the plane into the object's
// MeshFilter, gives the material to its MeshRenderer and moves the object to the floor's height.
class PlaneGenerator final : public Engine::Component {
public:
    Engine::Handle<Engine::MeshRenderer> m_meshRenderer;
    Engine::Handle<Engine::MeshFilter> m_meshFilter;
    Engine::Material mat;
    float m_size = 10.0f;
    int m_subdivisions = 2;
    float m_height = -1.0f;

    Engine::MeshRenderer* meshRenderer() const { return m_meshRenderer.Get(); }

    // Takes the mesh renderer and filter of its own object (as when the component is set up).
    void Reset();
    // The plane of the component's own size, subdivisions and height.
    void GenerateMesh();
    // Builds the plane (shared with every plane of the same size and subdivisions), hands it and
    // `mat` to the filter and renderer, and moves the object to the world height `height`,
    // keeping its x and z. A missing filter or renderer is logged and skipped.
    void GenerateMesh(float size, int subdivisions, float height);

    // The plane itself: a square of the given size on the x-z plane, centred on the origin,
    // facing up, cut into subdivisions x subdivisions cells. Vertex (i, j) sits at index
    // i * (subdivisions + 1) + j with texture coordinate (i / subdivisions, j / subdivisions).
    // An empty mesh, with an error logged, when subdivisions is not positive or the plane would
    // need more vertices than indices can name.
    static Engine::Mesh GenerateMesh(float size, int subdivisions);
};

} // namespace Tovel

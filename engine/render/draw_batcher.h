#pragma once

#include "engine/math/matrix4.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"

#include <vector>

namespace Tovel::Engine {

struct MeshInstance {
    Matrix4 world;
    RendererProperties properties;
};

// One draw call's worth of meshes: one mesh, one material, many placements.
struct MeshBatch {
    MeshId mesh;
    Material material;
    bool castShadows = true;
    std::vector<MeshInstance> instances;
};

struct MeshBatchList {
    std::vector<MeshBatch> opaque;
    // Farthest from the camera first, so blending composes correctly.
    std::vector<MeshBatch> transparent;
};

// Groups a frame's opaque mesh draws and instanced batches by mesh, material and shadow
// casting, shadow casters first, each part in first-seen order. Transparent draws stay separate
// (each is sorted on its own distance). Draws naming an unknown mesh are skipped. `out` keeps its
// storage between frames.
void BuildMeshBatches(const RenderFrame& frame, const RenderAssets& assets, MeshBatchList& out);

} // namespace Tovel::Engine

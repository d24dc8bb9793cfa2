/*
 * Turns a frame's mesh draws and instanced batches into lists ready for drawing. Opaque entries
 * are merged into shared batches, while transparent ones are kept apart and sorted by distance.
 * The opaque list is refilled in place through a running count, then cut to that count before it
 * is reordered.
 */
#include "engine/render/draw_batcher.h"

#include <algorithm>

namespace Tovel::Engine {
namespace {

// Entries below `used` belong to this frame; those beyond it are leftovers whose instance storage
// is taken over. The returned reference holds only until the next call, which may grow the vector.
MeshBatch& FindOrAddBatch(std::vector<MeshBatch>& batches, std::size_t& used, MeshId mesh,
                          const Material& material, bool castShadows) {
    for (std::size_t i = 0; i < used; ++i) {
        MeshBatch& b = batches[i];
        if (b.mesh == mesh && b.castShadows == castShadows && b.material == material) {
            return b;
        }
    }
    if (used == batches.size()) {
        batches.emplace_back();
    }
    MeshBatch& b = batches[used++];
    b.mesh = mesh;
    b.material = material;
    b.castShadows = castShadows;
    b.instances.clear();
    return b;
}

} // namespace

void BuildMeshBatches(const RenderFrame& frame, const RenderAssets& assets, MeshBatchList& out) {
    std::size_t usedOpaque = 0;
    out.transparent.clear();
    const auto known = [&](MeshId id) {
        return assets.FindMesh(id) != nullptr;
    };

    for (const MeshDraw& d : frame.meshes) {
        if (!known(d.mesh)) {
            continue;
        }
        if (d.material.transparent) {
            out.transparent.push_back({d.mesh, d.material, false, {{d.world, d.properties}}});
            continue;
        }
        FindOrAddBatch(out.opaque, usedOpaque, d.mesh, d.material, d.castShadows)
            .instances.push_back({d.world, d.properties});
    }
    for (const InstancedBatch& b : frame.batches) {
        if (!known(b.mesh) || b.transforms.empty()) {
            continue;
        }
        MeshBatch* target = nullptr;
        if (b.material.transparent) {
            // An instanced transparent batch stays one entry: its instances keep their given order
            // among themselves.
            target = &out.transparent.emplace_back(MeshBatch{b.mesh, b.material, false, {}});
        } else {
            target = &FindOrAddBatch(out.opaque, usedOpaque, b.mesh, b.material, b.castShadows);
        }
        // Properties count only when there is one per transform: two for three transforms leaves
        // all three with defaults.
        const bool hasProperties = b.properties.size() == b.transforms.size();
        for (std::size_t i = 0; i < b.transforms.size(); ++i) {
            target->instances.push_back(
                {b.transforms[i], hasProperties ? b.properties[i] : RendererProperties{}});
        }
    }
    // Batches left over from a busier earlier frame go.
    out.opaque.resize(usedOpaque);
    // What casts shadows stands on what only receives them (the ground, the sea, beds): drawn
    // first, it lets the depth test turn away the hidden part of the large flat surfaces.
    std::stable_partition(out.opaque.begin(), out.opaque.end(),
                          [](const MeshBatch& b) { return b.castShadows; });

    const Vector3 eye = frame.camera.position;
    const auto distance = [&](const MeshBatch& b) {
        // Measured to the first instance, which exists because empty batches were skipped above.
        // Squared distances sort the same way without a root.
        return (b.instances.front().world.GetTranslation() - eye).SqrMagnitude();
    };
    // Stable, so entries at equal distance keep their order from one frame to the next.
    std::stable_sort(
        out.transparent.begin(), out.transparent.end(),
        [&](const MeshBatch& a, const MeshBatch& b) { return distance(a) > distance(b); });
}

} // namespace Tovel::Engine

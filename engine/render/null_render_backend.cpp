/*
 * Counts the contents of submitted frames instead of drawing them. BeginFrame clears the running
 * counts, each Submit adds to them, and EndFrame moves them to the totals that Stats returns, so
 * Stats doesn't show a half-counted frame.
 */
#include "engine/render/null_render_backend.h"

namespace Tovel::Engine {

void NullRenderBackend::Submit(const RenderFrame& frame, const RenderAssets& assets) {
    m_current.offscreenViews += static_cast<int>(frame.offscreenViews.size());
    for (const OverlayElement& e : frame.overlay) {
        if (std::holds_alternative<OverlayText>(e)) {
            ++m_current.overlayTexts;
        } else {
            ++m_current.overlayQuads;
        }
    }
    // Under a full-screen panel a window draws none of the world.
    if (frame.worldCovered) {
        // Offscreen views and overlay elements are counted by now, so a covered frame still
        // reports them.
        return;
    }
    BuildMeshBatches(frame, assets, m_batches);
    for (const auto* list : {&m_batches.opaque, &m_batches.transparent}) {
        for (const MeshBatch& batch : *list) {
            ++m_current.meshBatches;
            m_current.meshInstances += static_cast<int>(batch.instances.size());
            const MeshAsset* mesh = assets.FindMesh(batch.mesh);
            // Triangles count once per instance: a 12-triangle mesh in a batch of 5 adds 60.
            m_current.triangles += mesh->mesh.TriangleCount() * batch.instances.size();
        }
    }
    for (const ParticleBatch& p : frame.particles) {
        m_current.particles += static_cast<int>(p.particles.size());
    }
    m_current.ropes += static_cast<int>(frame.ropes.size());
    m_current.worldTexts += static_cast<int>(frame.worldTexts.size());
}

void NullRenderBackend::EndFrame() {
    m_last = m_current;
    m_current = {};
    ++m_frames;
}

} // namespace Tovel::Engine

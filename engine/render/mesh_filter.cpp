/*
 * Keeps an object's mesh either as a registered id or as mesh data waiting in m_pending, which
 * Awake hands to the RenderSystem's assets in exchange for an id. A new mesh or stretch marks the
 * system dirty.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace Tovel::Engine {

void MeshFilter::SetMesh(MeshId mesh) {
    // Drops mesh data still waiting, or Awake would register it and overwrite this id.
    m_pending.reset();
    m_mesh = mesh;
    Changed();
}

void MeshFilter::SetMesh(Mesh mesh) {
    m_pending = std::move(mesh);
    if (m_awake) {
        RegisterPending();
    }
}

void MeshFilter::SetStretch(Vector3 stretch) {
    if (!(stretch == m_stretch)) {
        m_stretch = stretch;
        Changed();
    }
}

void MeshFilter::Awake() {
    m_awake = true;
    RegisterPending();
}

void MeshFilter::RegisterPending() {
    if (m_pending) {
        m_mesh = RenderSystem::Of(GetEngine()).Assets().RegisterMesh(std::move(*m_pending));
        m_pending.reset();
    }
    Changed();
}

void MeshFilter::OnDestroy() {
    Changed();
}

void MeshFilter::Changed() {
    // The renderers regroup by mesh on the next frame drawn.
    RenderSystem::Of(GetEngine()).MarkDirty();
}

} // namespace Tovel::Engine

/*
 * Keeps a renderer registered with the RenderSystem while it is enabled and marks that system
 * dirty when the material or shadow casting really changes. A null m_system means not registered,
 * so a change made then needs no notice and OnDisable has nothing to undo.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

#include <cassert>

namespace Tovel::Engine {

MeshRenderer::~MeshRenderer() {
    // OnDisable runs before any destroy, so the system never keeps a dead renderer.
    assert(m_system == nullptr);
}

void MeshRenderer::SetMaterial(const Material& material) {
    if (!(material == m_material)) {
        m_material = material;
        Changed();
    }
}

void MeshRenderer::SetCastShadows(bool castShadows) {
    if (castShadows != m_castShadows) {
        m_castShadows = castShadows;
        Changed();
    }
}

void MeshRenderer::OnEnable() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

void MeshRenderer::OnDisable() {
    if (m_system != nullptr) {
        m_system->Unregister(*this);
    }
}

void MeshRenderer::Changed() {
    if (m_system != nullptr) {
        m_system->MarkDirty();
    }
}

} // namespace Tovel::Engine

/*
 * Hands out a mutable pointer into the materials vector, valid only until that vector reallocates
 * or shrinks.
 */
#include "engine/render/renderer_component.h"

namespace Tovel::Engine {

ShaderMaterial* RendererComponent::GetMaterial(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        return nullptr;
    }
    return &materials[static_cast<std::size_t>(index)];
}

} // namespace Tovel::Engine

/*
 * Registers the patch with the engine's RenderSystem when it is enabled and unregisters it when
 * disabled.
 */
#include "engine/render/contact_shadow_component.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace Tovel::Engine {

void ContactShadow::OnEnable() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

void ContactShadow::OnDisable() {
    RenderSystem::Of(GetEngine()).Unregister(*this);
}

} // namespace Tovel::Engine

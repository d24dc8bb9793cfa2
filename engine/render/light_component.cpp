/*
 * Copies a light component's settings into the plain DirectionalLight value, with the direction
 * taken from its object's transform and the shadow flag from the caller, and keeps the component
 * registered with the RenderSystem between OnEnable and OnDisable.
 */
#include "engine/render/light_component.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace Tovel::Engine {

DirectionalLight LightComponent::ToLight(bool shadows) const {
    DirectionalLight light;
    light.direction = GetTransform().GetForward();
    light.color = color;
    light.intensity = intensity;
    light.ambient = ambient;
    light.groundAmbient = groundAmbient;
    light.rim = rim;
    light.shadows = shadows;
    light.shadowHeight = shadowHeight;
    return light;
}

void LightComponent::OnEnable() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

void LightComponent::OnDisable() {
    RenderSystem::Of(GetEngine()).Unregister(*this);
}

} // namespace Tovel::Engine

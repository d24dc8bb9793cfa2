#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"

namespace Tovel::Engine {

// The scene's sun: the light travels along its object's forward. With several active lights
// the first enabled one lights the frame. Whether it casts shadows is the RenderSystem's
// quality setting (SetShadowsEnabled), not the light's.
class LightComponent final : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient = DirectionalLight{}.ambient;
    Color groundAmbient = DirectionalLight{}.groundAmbient;
    float rim = DirectionalLight{}.rim;
    float shadowHeight = DirectionalLight{}.shadowHeight;

    DirectionalLight ToLight(bool shadows) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Tovel::Engine

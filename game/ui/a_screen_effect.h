#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/shader_material.h"

#include <string>
#include <vector>

namespace Tovel::UI {

// A full-screen pass over a camera's finished image (outline, art checks). The effect is a
// material the renderer reads: for each frame it draws, the renderer calls OnRenderImage and
// draws the frame's image through the returned material with its shader. Headless runs draw
// nothing; the parameters are still set, so they can be checked.
class AScreenEffect : public Engine::Component {
public:
    // Made at creation with the effect's shader, found by name.
    Engine::ShaderMaterial material;

    // Writes the effect's values into the material.
    virtual void SetParameters() = 0;
    // SetParameters, then the material to draw the frame through.
    const Engine::ShaderMaterial* OnRenderImage();

    // The screen in pixels as the canvases see it.
    Engine::Vector2 ScreenSize() const;
    static Engine::Vector4 ScreenResolution(Engine::Vector2 screen) {
        return {screen.x, screen.y, 0.0f, 0.0f};
    }

protected:
    AScreenEffect(std::string shader, std::vector<std::string> properties)
        : material(std::move(shader), std::move(properties)) {}
};

} // namespace Tovel::UI

#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/render_frame.h"
#include "engine/render/shader_material.h"

#include <string>
#include <vector>

namespace Tovel::UI {

// A full-screen pass over a camera's finished image (outline, art checks). On the object of the
// main camera, each frame it is drawn (the render system's frame building) the effect takes the
// frame's camera, calls OnRenderImage and adds its material's shader and values to the frame's
// post effects, which the renderer draws over the world in the order the effects were enabled.
// Headless runs draw nothing; the frame still lists the passes, so they can be checked.
class AScreenEffect : public Engine::Component {
public:
    // Made at creation with the effect's shader, found by name.
    Engine::ShaderMaterial material;

    // Writes the effect's values into the material.
    virtual void SetParameters() = 0;
    // SetParameters, then the material to draw the frame through.
    const Engine::ShaderMaterial* OnRenderImage();

    void OnEnable() override;
    void OnDisable() override;

    // The screen in pixels as the canvases see it.
    Engine::Vector2 ScreenSize() const;
    static Engine::Vector4 ScreenResolution(Engine::Vector2 screen) {
        return {screen.x, screen.y, 0.0f, 0.0f};
    }

protected:
    AScreenEffect(std::string shader, std::vector<std::string> properties)
        : material(std::move(shader), std::move(properties)) {}
    // The view of the frame about to be drawn.
    virtual void TakeFrameCamera(const Engine::Camera&) {}

private:
    void AddToFrame(Engine::RenderFrame& frame);

    Engine::Connection m_frameConnection;
};

} // namespace Tovel::UI

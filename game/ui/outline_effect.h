#pragma once

#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "game/ui/a_screen_effect.h"

#include <cstdint>
#include <optional>

namespace Tovel::UI {

// Textures of the scene's depth a camera must render for its effects (flags).
enum class DepthTextureMode : std::uint8_t { None = 0, Depth = 1, DepthNormals = 2 };

// Draws an outline where the scene's depth jumps by more than a threshold (shader
// "Hidden/OutlineDepth").
class OutlineEffect final : public AScreenEffect {
public:
    static constexpr const char* ShaderName = "Hidden/OutlineDepth";

    OutlineEffect();

    // The camera whose depth is used (its projection); the renderer sets it to the frame's
    // camera. Without one, no "_ClipToView" is written and no depth texture is asked for.
    std::optional<Engine::Camera> m_camera;
    int m_width = 16;
    float m_depthThreshold = 1.0f;
    float m_thresholdScale = 4.0f;
    Engine::Color m_color = Engine::Color::Clear();

    // What the renderer must give this effect's camera, read by the renderer.
    std::uint8_t depthTextureMode = 0;
    bool RequiresDepthNormals() const {
        return (depthTextureMode & static_cast<std::uint8_t>(DepthTextureMode::DepthNormals)) != 0;
    }

    // With a camera: adds the depth-and-normals texture to the depth modes (others kept).
    void SetCameraDepth();
    // "_Width", "_DepthThreshold", "_ThresholdScale", "_Color", "_ScreenRes" (pixels) and, with
    // a camera, "_ClipToView": the inverse of its projection for the screen's aspect (the GL
    // device renders into textures with the same projection).
    void SetParameters() override;

    void OnEnable() override {
        AScreenEffect::OnEnable();
        SetCameraDepth();
    }

protected:
    void TakeFrameCamera(const Engine::Camera& camera) override {
        m_camera = camera;
        SetCameraDepth();
    }
};

} // namespace Tovel::UI

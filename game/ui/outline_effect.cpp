/*
 * Feeds the outline shader its width, thresholds, colour, screen size and view matrix, and asks
 * the camera for depth and normals. The names given to the constructor are the ones SetParameters
 * writes, so a new property goes in both places.
 */
#include "game/ui/outline_effect.h"

namespace Tovel::UI {

OutlineEffect::OutlineEffect()
    : AScreenEffect(ShaderName, {"_Width", "_DepthThreshold", "_ThresholdScale", "_Color",
                                 "_ScreenRes", "_ClipToView"}) {}

void OutlineEffect::SetCameraDepth() {
    if (m_camera) {
        depthTextureMode |= static_cast<std::uint8_t>(DepthTextureMode::DepthNormals);
    }
}

void OutlineEffect::SetParameters() {
    Engine::MaterialPropertyBlock& values = material.GetValues();
    const Engine::Vector2 screen = ScreenSize();
    values.SetFloat("_Width", static_cast<float>(m_width));
    values.SetFloat("_DepthThreshold", m_depthThreshold);
    values.SetFloat("_ThresholdScale", m_thresholdScale);
    values.SetColor("_Color", m_color);
    values.SetVector("_ScreenRes", ScreenResolution(screen));
    if (m_camera) {
        // A screen without height would divide by zero, so it counts as square. 1920 by 1080 gives
        // about 1.78.
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        values.SetMatrix("_ClipToView", m_camera->ProjectionMatrix(aspect).Inverse());
    }
}

} // namespace Tovel::UI

/*
 * Hands the shader and its property names to the base effect, then fills in the values from the
 * public fields and the screen size.
 */
#include "game/ui/camera_contrast_debug.h"

namespace Tovel::UI {

Camera_ContrastDebug::Camera_ContrastDebug()
    : AScreenEffect(ShaderName, {"_Width", "_Threshold", "_ScreenRes", "_Color"}) {}

void Camera_ContrastDebug::SetParameters() {
    Engine::MaterialPropertyBlock& values = material.GetValues();
    // These are the four names the constructor lists; keep both in step.
    values.SetFloat("_Width", static_cast<float>(m_width));
    values.SetFloat("_Threshold", m_threshold);
    values.SetVector("_ScreenRes", ScreenResolution(ScreenSize()));
    values.SetColor("_Color", m_color);
}

} // namespace Tovel::UI

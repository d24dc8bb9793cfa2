/*
 * Feeds the two public fields to the grey-scale shader, so SetParameters must run again after
 * either field changes.
 */
#include "game/ui/camera_grayscale_debug.h"

namespace Tovel::UI {

Camera_GrayscaleDebug::Camera_GrayscaleDebug()
    : AScreenEffect(ShaderName, {"_Treshold", "_Debug"}) {}

void Camera_GrayscaleDebug::SetParameters() {
    Engine::MaterialPropertyBlock& values = material.GetValues();
    values.SetFloat("_Treshold", m_threshold);
    values.SetFloat("_Debug", m_debug);
}

} // namespace Tovel::UI

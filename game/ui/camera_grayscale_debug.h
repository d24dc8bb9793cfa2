#pragma once

#include "game/ui/a_screen_effect.h"

namespace Tovel::UI {

// Art check: the frame in grey-scale, to judge values without hues (shader
// "Hidden/GrayscaleDebugger").
class Camera_GrayscaleDebug final : public AScreenEffect {
public:
    static constexpr const char* ShaderName = "Hidden/GrayscaleDebugger";

    Camera_GrayscaleDebug();

    float m_threshold = 0.0f;
    float m_debug = 0.0f;

    // "_Treshold" (the shader's own spelling) and "_Debug".
    void SetParameters() override;
};

} // namespace Tovel::UI

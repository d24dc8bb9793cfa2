#pragma once

#include "engine/math/color.h"
#include "game/ui/a_screen_effect.h"

namespace Tovel::UI {

// Art check: marks where neighbouring pixels differ too little in contrast (shader
// "Hidden/ContrastDebugger").
class Camera_ContrastDebug final : public AScreenEffect {
public:
    static constexpr const char* ShaderName = "Hidden/ContrastDebugger";

    Camera_ContrastDebug();

    float m_threshold = 0.0f;
    int m_width = 0;
    Engine::Color m_color = Engine::Color::Red();

    // "_Width", "_Threshold", "_ScreenRes" (pixels), "_Color".
    void SetParameters() override;
};

} // namespace Tovel::UI

#pragma once

#include "engine/math/color.h"

#include <string>

namespace Tovel {

// The colours of one button style; every colour black unless authored.
struct ButtonColorPreset {
    std::string name;
    Engine::Color mainColor = Engine::Color::Black();
    Engine::Color lightColor0 = Engine::Color::Black();
    Engine::Color lightColor1 = Engine::Color::Black();
    Engine::Color lightColor2 = Engine::Color::Black();
    Engine::Color darkColor0 = Engine::Color::Black();
    Engine::Color darkColor1 = Engine::Color::Black();
    Engine::Color darkColor2 = Engine::Color::Black();
    Engine::Color darkColor3 = Engine::Color::Black();
    Engine::Color titleColor = Engine::Color::Black();
    Engine::Color btnOutlineColor = Engine::Color::Black();
    Engine::Color iconColor = Engine::Color::Black();
    Engine::Color iconOutlineColor = Engine::Color::Black();
    // The same style when veiled; optional.
    const ButtonColorPreset* blackVeilColorPreset = nullptr;
};

} // namespace Tovel

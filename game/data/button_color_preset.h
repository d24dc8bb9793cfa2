#pragma once

#include "engine/math/color.h"

#include <cstdint>
#include <string>

namespace Tovel {

// The colours of one button style; every colour black unless authored.
struct ButtonColorPreset {
    // The colour role of a graphic.
    enum class ImageType : std::int32_t {
        MainColor = 0,
        LightColor0 = 1,
        LightColor1 = 2,
        LightColor2 = 3,
        DarkColor0 = 4,
        DarkColor1 = 5,
        DarkColor2 = 6,
        DarkColor3 = 7,
        TitleColor = 8,
        BtnOutlineColor = 9,
        IconColor = 10,
        IconOutlineColor = 11,
    };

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

    // The colour of the role, from the veil preset when veiled. A veiled colour without a veil
    // preset, or a role out of range, is white (the first logged).
    Engine::Color GetColor(ImageType type, bool isBlackVeil) const;
};

} // namespace Tovel

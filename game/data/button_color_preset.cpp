/*
 * Finds the colour for a graphic's role in this preset or, when veiled, in the linked veil preset,
 * with white as the fallback for both.
 */
#include "game/data/button_color_preset.h"

#include "engine/core/log.h"

namespace Tovel {

Engine::Color ButtonColorPreset::GetColor(ImageType type, bool isBlackVeil) const {
    if (isBlackVeil) {
        if (blackVeilColorPreset == nullptr) {
            Engine::Log::Error("No blackVeil Preset in the scriptable " + name);
            return Engine::Color::White();
        }
        // Passing false limits the lookup to one hop: the veil preset's own veil link is not
        // followed, so presets that point at each other cannot recurse forever.
        return blackVeilColorPreset->GetColor(type, false);
    }
    switch (type) {
    case ImageType::MainColor:
        return mainColor;
    case ImageType::LightColor0:
        return lightColor0;
    case ImageType::LightColor1:
        return lightColor1;
    case ImageType::LightColor2:
        return lightColor2;
    case ImageType::DarkColor0:
        return darkColor0;
    case ImageType::DarkColor1:
        return darkColor1;
    case ImageType::DarkColor2:
        return darkColor2;
    case ImageType::DarkColor3:
        return darkColor3;
    case ImageType::TitleColor:
        return titleColor;
    case ImageType::BtnOutlineColor:
        return btnOutlineColor;
    case ImageType::IconColor:
        return iconColor;
    case ImageType::IconOutlineColor:
        return iconOutlineColor;
    }
    // Reached only by a value outside the enumerators, such as 12 cast to ImageType.
    return Engine::Color::White();
}

} // namespace Tovel

#pragma once

#include "engine/core/component.h"
#include "game/data/button_color_preset.h"

namespace Tovel::UI {

// Gives one preset to every custom graphic colour changer below it.
class AllCustomColorChanger final : public Engine::Component {
public:
    // Authored; a registry asset.
    const ButtonColorPreset* m_colorPreset = nullptr;

    // Every CustomGraphicColorChanger below, inactive ones included, takes m_colorPreset.
    void ApplyColorPreset();
};

} // namespace Tovel::UI

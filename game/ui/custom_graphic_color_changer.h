#pragma once

#include "game/ui/a_graphic_color_changer.h"

namespace Tovel::UI {

// A graphic outside the buttons painted with a colour role of a preset.
class CustomGraphicColorChanger final : public AGraphicColorChanger {
public:
    const ButtonColorPreset* ColorPreset() const { return colorPreset(); }
    // Re-applies the colour.
    void SetColorPreset(const ButtonColorPreset* preset) { ChangeColorPreset(preset); }
};

} // namespace Tovel::UI

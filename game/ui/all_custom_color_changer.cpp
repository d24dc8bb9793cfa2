/*
 * Pushes the authored preset down the hierarchy on request; no frame or start hook here calls it,
 * so a changed m_colorPreset goes out with the next ApplyColorPreset.
 */
#include "game/ui/all_custom_color_changer.h"

#include "engine/core/game_object.h"
#include "game/ui/custom_graphic_color_changer.h"

namespace Tovel::UI {

void AllCustomColorChanger::ApplyColorPreset() {
    for (CustomGraphicColorChanger* changer :
         GetGameObject().FindAllInChildren<CustomGraphicColorChanger>(true)) {
        changer->SetColorPreset(m_colorPreset);
    }
}

} // namespace Tovel::UI

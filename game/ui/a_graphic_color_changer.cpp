/*
 * Paints a graphic with the colour a preset gives for this component's image type and veil flag,
 * or with a colour passed in directly.
 */
#include "game/ui/a_graphic_color_changer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Tovel::UI {

void AGraphicColorChanger::Awake() {
    // A graphic set beforehand is kept.
    if (!m_img) {
        m_img = GetComponent<Engine::Graphic>();
    }
}

void AGraphicColorChanger::ChangeColorPreset(const ButtonColorPreset* preset) {
    m_colorPreset = preset;
    const std::string& name = GetGameObject().GetName();
    if (preset == nullptr) {
        Engine::Log::Error(name + " _buttonColorPreset NULL ");
    }
    if (m_colorPreset == nullptr) {
        Engine::Log::Error(name + " COLOR PRESET NULL ");
    }
    if (!m_img) {
        Engine::Log::Error(name + " m_img NULL ");
    }
    if (preset != nullptr) {
        ChangeColor(preset->GetColor(m_imageType, m_isBlackVeil));
    }
}

void AGraphicColorChanger::ChangeColor(Engine::Color newColor) {
    Engine::Graphic* graphic = m_img.Get();
    if (graphic == nullptr) {
        return;
    }
    // With m_preserveAlpha, a colour of alpha 1 on a graphic at alpha 0.4 is applied at 0.4.
    graphic->SetColor(m_preserveAlpha ? newColor.WithAlpha(graphic->GetColor().a) : newColor);
}

} // namespace Tovel::UI

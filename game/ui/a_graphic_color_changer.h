#pragma once

#include "engine/canvas/graphic.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "game/data/button_color_preset.h"

namespace Tovel::UI {

// A graphic painted with one colour role of a button colour preset (its veil colours when
// `m_isBlackVeil`). Presets are registry assets, alive for the whole run.
class AGraphicColorChanger : public Engine::Component {
public:
    // Authored.
    bool m_isBlackVeil = false;
    // Keep the graphic's own alpha.
    bool m_preserveAlpha = false;
    // The graphic on the same object when none is set.
    Engine::Handle<Engine::Graphic> m_img;
    ButtonColorPreset::ImageType m_imageType = ButtonColorPreset::ImageType::MainColor;

    const ButtonColorPreset* colorPreset() const { return m_colorPreset; }

    // Stores the preset and paints the graphic with it; what is missing is logged and skipped.
    void ChangeColorPreset(const ButtonColorPreset* preset);
    void ChangeColor(Engine::Color newColor);

    void Awake() override;

protected:
    AGraphicColorChanger() = default;

private:
    const ButtonColorPreset* m_colorPreset = nullptr;
};

} // namespace Tovel::UI

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/button_type_asset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tovel::UI {

class BtnGraphicColorChanger;
class PushButton;

// On a button skin: paints every registered graphic changer with the registry preset its
// button style names. Runs at its first frame and on ForceUpdate.
class BtnColorChanger final : public Engine::Component {
public:
    // The colour family of a button.
    enum class ButtonType : std::int32_t { CallToAction = 0, Standard = 1, RV = 2, Negative = 3 };

    // Authored.
    ButtonType m_buttonType = ButtonType::CallToAction;
    std::optional<ButtonTypeAsset> m_buttonTypeAsset;

    // The push button on the parent object, found on first use; may be none.
    PushButton* PushButtonParent();
    // The parent button's type when there is one, else the own.
    ButtonType ButtonTypeSelect();
    // The preset name applied last.
    const std::string& colorPresetName() const { return m_colorPresetName; }
    std::size_t GraphicColorChangerCount() const { return m_btnGraphicColorChangers.size(); }

    // Looks the style's preset up and paints every listed changer. A missing preset is logged
    // and nothing is painted; a dead entry of the list is logged and skipped.
    void UpdateColorChangers();
    void ForceUpdate() { UpdateColorChangers(); }
    // Lists the changer (once) and paints it with the style's preset at once.
    void AddGraphicColorChanger(BtnGraphicColorChanger& changer);
    void RemoveGraphicColorChanger(BtnGraphicColorChanger& changer);

    void Start() override { UpdateColorChangers(); }

private:
    const ButtonColorPreset* CurrentPreset() const;
    std::string ParentName() const;

    std::string m_colorPresetName;
    std::vector<Engine::Handle<BtnGraphicColorChanger>> m_btnGraphicColorChangers;
    Engine::Handle<PushButton> m_pushButtonParent;
};

} // namespace Tovel::UI

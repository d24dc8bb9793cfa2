/*
 * Keeps a list of graphic changers and paints them from one colour preset. A changer joins through
 * AddGraphicColorChanger, which paints it on arrival, and leaves through
 * RemoveGraphicColorChanger; UpdateColorChangers looks the preset up afresh and repaints the list.
 * The order in which the two sides start therefore does not matter. The painting follows
 * m_buttonTypeAsset; the type from ButtonTypeSelect plays no part in it.
 */
#include "game/ui/btn_color_changer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/btn_graphic_color_changer.h"
#include "game/ui/push_button.h"

#include <algorithm>

namespace Tovel::UI {

PushButton* BtnColorChanger::PushButtonParent() {
    // Only a hit is kept: while the parent has no push button each call looks again, so one added
    // later is still found.
    if (!m_pushButtonParent) {
        if (Engine::GameObject* parent = GetGameObject().GetParent()) {
            m_pushButtonParent = parent->GetComponent<PushButton>();
        }
    }
    return m_pushButtonParent.Get();
}

BtnColorChanger::ButtonType BtnColorChanger::ButtonTypeSelect() {
    if (PushButton* button = PushButtonParent()) {
        return button->ButtonType();
    }
    return m_buttonType;
}

// Names the button in log lines; an object without a parent falls back to its own name.
std::string BtnColorChanger::ParentName() const {
    const Engine::GameObject* parent = GetGameObject().GetParent();
    return parent != nullptr ? parent->GetName() : GetGameObject().GetName();
}

const ButtonColorPreset* BtnColorChanger::CurrentPreset() const {
    // Null stands for both a missing style and a preset that was not found, and
    // UpdateColorChangers reports the two alike.
    return m_buttonTypeAsset ? m_buttonTypeAsset->GetColorPreset() : nullptr;
}

void BtnColorChanger::UpdateColorChangers() {
    // Stored before the lookup so the error below can name the preset; without a style the name is
    // empty.
    m_colorPresetName =
        m_buttonTypeAsset ? std::string(m_buttonTypeAsset->colorPresetName()) : std::string();
    const ButtonColorPreset* preset = CurrentPreset();
    if (preset == nullptr) {
        Engine::Log::Error("No button color preset named '" + m_colorPresetName +
                           "' for GO : " + ParentName());
        return;
    }
    for (const Engine::Handle<BtnGraphicColorChanger>& entry : m_btnGraphicColorChangers) {
        if (BtnGraphicColorChanger* changer = entry.Get()) {
            changer->ChangeColorPreset(preset);
        } else {
            Engine::Log::Error("missing a grahic Color changer in list GO : " + ParentName());
        }
    }
}

void BtnColorChanger::AddGraphicColorChanger(BtnGraphicColorChanger& changer) {
    const Engine::Handle<BtnGraphicColorChanger> handle(changer);
    // Comparing handles keeps a changer from being listed twice, which would paint it twice per
    // update. A repeated add returns here without repainting.
    if (std::find(m_btnGraphicColorChangers.begin(), m_btnGraphicColorChangers.end(), handle) !=
        m_btnGraphicColorChangers.end()) {
        return;
    }
    m_btnGraphicColorChangers.push_back(handle);
    changer.ChangeColorPreset(CurrentPreset());
}

void BtnColorChanger::RemoveGraphicColorChanger(BtnGraphicColorChanger& changer) {
    // A changer being destroyed already reads as dead through its handles: drop those too.
    const Engine::Handle<BtnGraphicColorChanger> handle(changer);
    std::erase_if(m_btnGraphicColorChangers,
                  [&handle](const auto& entry) { return !entry || entry == handle; });
}

} // namespace Tovel::UI

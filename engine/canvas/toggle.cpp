/*
 * Flips a stored on/off value on click and enables a graphic to match.
 */
#include "engine/canvas/toggle.h"

namespace Tovel::Engine {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) {
        return;
    }
    // Value and graphic are updated first, so listeners already see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = m_graphic.Get()) {
        graphic->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

} // namespace Tovel::Engine

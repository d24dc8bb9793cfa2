/*
 * Passes text on to two label components, moving the string into each; a label handle that reads
 * null makes its setter do nothing.
 */
#include "game/ui/ui_labelled_value.h"

#include "engine/core/game_object.h"

namespace Tovel::UI {

void UILabelledValue::SetLabel(std::string text) {
    if (Engine::Label* label = m_label.Get()) {
        label->SetText(std::move(text));
    }
}

void UILabelledValue::SetValue(std::string text) {
    if (Engine::Label* label = m_value.Get()) {
        label->SetText(std::move(text));
    }
}

void UILabelledValue::SetActive(bool isActive) {
    GetGameObject().SetActive(isActive);
}

} // namespace Tovel::UI

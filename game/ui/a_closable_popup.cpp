/*
 * Connects the close button, if one is set, to the overridable close handler.
 */
#include "game/ui/a_closable_popup.h"

namespace Tovel::UI {

void AClosablePopup::Awake() {
    AUIPopup::Awake();
    if (PushButton* button = m_closeButton.Get()) {
        m_closeClick = button->onClick.Connect([this] { OnCloseButtonPressed(); });
    }
}

} // namespace Tovel::UI

/*
 * Writes the popup's title and message to their labels; without a label the text is dropped, not
 * kept.
 */
#include "game/ui/information_popup.h"

#include <utility>

namespace Tovel::UI {

void InformationPopup::SetTitle(std::string title) {
    if (Engine::Label* label = m_title.Get()) {
        label->SetText(std::move(title));
    }
}

void InformationPopup::SetMessage(std::string message) {
    if (Engine::Label* label = m_message.Get()) {
        label->SetText(std::move(message));
    }
}

} // namespace Tovel::UI

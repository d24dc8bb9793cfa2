/*
 * Keeps the overlay's message and writes it to the label when one is set.
 */
#include "game/ui/processing_popup.h"

#include <utility>

namespace Tovel::UI {

void ProcessingPopup::SetMessage(std::string message) {
    m_text = std::move(message);
    if (Engine::Label* label = m_message.Get()) {
        label->SetText(m_text);
    }
}

} // namespace Tovel::UI

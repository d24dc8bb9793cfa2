#pragma once

#include "engine/canvas/label.h"
#include "engine/core/handle.h"
#include "game/ui/a_closable_popup.h"

#include <string>

namespace Tovel::UI {

// A closable popup with a title and a message.
class InformationPopup : public AClosablePopup {
public:
    void SetTitleLabel(Engine::Label* label) { m_title = label; }
    void SetMessageLabel(Engine::Label* label) { m_message = label; }

    void SetTitle(std::string title);
    void SetMessage(std::string message);

private:
    Engine::Handle<Engine::Label> m_message;
    Engine::Handle<Engine::Label> m_title;
};

} // namespace Tovel::UI

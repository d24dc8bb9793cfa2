/*
 * Start connects the button's click to HideUIAction, which is public, so other code can flip the
 * state even without a button.
 */
#include "game/ui/hide_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Tovel::UI {

void HideUI::Start() {
    if (Engine::Button* button = m_button.Get()) {
        m_click = button->onClick.Connect([this] { HideUIAction(); });
    }
}

void HideUI::HideUIAction() {
    m_isHidden = !m_isHidden;
    Engine::Log::Info(m_isHidden ? "True" : "False");
    if (Engine::GameObject* ui = m_ui.Get()) {
        ui->SetActive(m_isHidden);
    }
}

} // namespace Tovel::UI

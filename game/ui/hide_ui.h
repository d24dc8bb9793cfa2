#pragma once

#include "engine/canvas/button.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// A button that flips a piece of the interface for screenshots and art checks: each click
// inverts m_isHidden, logs it ("True" / "False") and sets m_ui active exactly while it is true.
class HideUI final : public Engine::Component {
public:
    Engine::Handle<Engine::Button> m_button;
    Engine::Handle<Engine::GameObject> m_ui;
    bool m_isHidden = false;

    void HideUIAction();

    void Start() override;

private:
    Engine::Connection m_click;
};

} // namespace Tovel::UI

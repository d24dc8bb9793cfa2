#pragma once

#include "engine/canvas/button.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/a_ui_popup.h"

namespace Tovel::UI {

// A popup with a close button; the back key may close it.
class AClosablePopup : public AUIPopup {
public:
    // Authored: may be empty.
    void SetCloseButton(Engine::Button* button) { m_closeButton = button; }
    Engine::Button* closeButton() const { return m_closeButton.Get(); }

    bool IsClosable() const override { return true; }

    void Awake() override;

protected:
    virtual void OnCloseButtonPressed() { Close(0.0f, false); }

private:
    Engine::Handle<Engine::Button> m_closeButton;
    Engine::Connection m_closeClick;
};

} // namespace Tovel::UI

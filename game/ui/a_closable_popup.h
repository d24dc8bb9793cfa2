#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/push_button.h"

namespace Tovel::UI {

// A popup with a close button; the back key may close it.
class AClosablePopup : public AUIPopup {
public:
    // Authored: may be empty.
    void SetCloseButton(PushButton* button) { m_closeButton = button; }
    PushButton* closeButton() const { return m_closeButton.Get(); }

    bool IsClosable() const override { return true; }

    void Awake() override;

protected:
    virtual void OnCloseButtonPressed() { Close(0.0f, false); }

private:
    Engine::Handle<PushButton> m_closeButton;
    Engine::Connection m_closeClick;
};

} // namespace Tovel::UI

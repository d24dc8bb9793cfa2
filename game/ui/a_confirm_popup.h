#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/a_closable_popup.h"

#include <functional>

namespace Tovel::UI {

// Accept / decline. Closing it by any means other than accepting reports a decline once, when
// its hide ends; accepting runs onConfirm and leaves onDecline to its owner (clear it to keep
// the later hide from reporting a decline).
class AConfirmPopup : public AClosablePopup {
public:
    // Run at each accept; kept.
    std::function<void()> onConfirm;
    // Run once, then dropped.
    std::function<void()> onDecline;

    void SetAcceptButton(PushButton* button) { m_acceptButton = button; }
    void SetDeclineButton(PushButton* button) { m_declineButton = button; }
    PushButton* confirmButton() const { return m_acceptButton.Get(); }
    PushButton* declineButton() const { return m_declineButton.Get(); }

    void Awake() override;
    void OnDisable() override;

protected:
    virtual void OnAcceptButtonPressed();
    virtual void OnDeclineButtonPressed();
    void OnHideFinished() override;

private:
    Engine::Handle<PushButton> m_acceptButton;
    Engine::Handle<PushButton> m_declineButton;
    Engine::ConnectionList m_clicks;
};

} // namespace Tovel::UI

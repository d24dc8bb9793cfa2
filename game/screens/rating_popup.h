#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/push_button.h"

namespace Tovel {

// "Do you like the garden?", the face of the platform's rating prompt: shown when the prompt's
// gate lets it, with the banner hidden meanwhile. "Yes" counts a rating in the save; "no"
// closes it. Going back, or any close that is not one of its two buttons, is the prompt's
// "later".
class RatingPopup final : public UI::AUIPopup {
public:
    Engine::Handle<UI::PushButton> m_noLikeButton;
    Engine::Handle<UI::PushButton> m_yesRateButton;
    // The box that bounces in.
    Engine::Handle<Engine::GameObject> m_box;
    Engine::Sequence seq;

    void YesRateButtonPressed();
    void ClosePopup();
    // The back action reaches it: it closes as the prompt's "later".
    bool IsClosable() const override { return true; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;
    void OnHideFinished() override;

private:
    void CloseAnswered();

    Engine::ConnectionList m_clicks;
    bool m_answered = false;
};

} // namespace Tovel

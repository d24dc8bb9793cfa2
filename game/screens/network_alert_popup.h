#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/push_button.h"

namespace Tovel {

// "No connection": the dimmed background fades in under the alert's panel; its button slides
// the panel down off the screen while the background fades out, then closes the popup.
class NetworkAlertPopup final : public UI::AUIPopup {
public:
    static constexpr float FadeDuration = 0.5f;
    static constexpr float CloseAnimationDuration = 0.5f;

    Engine::Handle<UI::PushButton> m_closeAnimButton;
    Engine::Handle<Engine::RectTransform> m_panel;
    Engine::Handle<Engine::CanvasGroup> m_background;
    // How far the panel travels down to leave the screen: its height, measured at the start.
    float m_panelContainerScreenYDelta = 0.0f;

    // The closing animation, then the popup closes.
    void CloseWithAnimation();
    bool IsClosing() const { return m_closing; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;

private:
    void KillTweens();
    Engine::Routine CloseAfterAnimationCR();

    Engine::ConnectionList m_clicks;
    Engine::Tween m_backgroundTween;
    Engine::Tween m_panelTween;
    Engine::Vector2 m_panelShownPosition;
    bool m_closing = false;
};

} // namespace Tovel

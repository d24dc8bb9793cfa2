/*
 * Fades the tutorial's canvas group in on Start and out on StartHide, then deactivates the object.
 * FadeTo ends the earlier tween first, so hiding during the fade-in goes on from the alpha
 * reached.
 */
#include "game/app/tuto_canvas.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace Tovel {

Engine::Tween TutoCanvas::FadeTo(float alpha) {
    m_tween.Kill();
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group == nullptr) {
        return {};
    }
    const Engine::Handle<Engine::CanvasGroup> target(group);
    m_tween = Engine::TweenSystem::Of(GetEngine())
                  .To([target] { return target->GetAlpha(); },
                      [target](float value) { target->SetAlpha(value); }, alpha, FadeDuration)
                  .Tag(group)
                  .BindTo(*this);
    return m_tween;
}

void TutoCanvas::Start() {
    GetGameObject().SetActive(true);
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    FadeTo(1.0f);
}

void TutoCanvas::StartHide() {
    // FadeTo gives an empty tween when the group is gone; no completion would come from it, so the
    // object is hidden at once.
    if (Engine::Tween hide = FadeTo(0.0f)) {
        hide.OnComplete([this] { OnHideComplete(); });
    } else {
        OnHideComplete();
    }
}

void TutoCanvas::OnHideComplete() {
    GetGameObject().SetActive(false);
}

void TutoCanvas::OnDestroy() {
    m_tween.Kill();
}

} // namespace Tovel

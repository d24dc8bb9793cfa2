/*
 * Drives a marker's ring and its breathing scale. Start shows the group and empties the ring,
 * SetLoadFill then moves the ring, and StartAnim begins the endless scale, which OnDestroy ends
 * along with the ring's tween.
 */
#include "game/ui/interactive_marker.h"

#include "engine/tween/transform_tweens.h"
#include "game/ui/ui_tweens.h"

namespace Tovel::UI {

void InteractiveMarker::Start() {
    if (Engine::CanvasGroup* group = m_group.Get()) {
        group->SetAlpha(1.0f);
    }
    SetFill(0.0f);
}

void InteractiveMarker::SetFill(float amount) {
    if (Engine::UiImage* fill = m_loadingFillImage.Get()) {
        fill->SetFillAmount(amount);
    }
}

void InteractiveMarker::StartAnim() {
    Engine::UiImage* marker = m_markerImage.Get();
    if (m_animStarted || marker == nullptr) {
        return;
    }
    // Set only once there is a marker, so a call made before one is assigned can be repeated.
    m_animStarted = true;
    Engine::Transform& transform = marker->GetTransform();
    transform.SetLocalScale(Engine::Vector3::One());
    m_scaleImgTween = Engine::TweenScale(transform, 0.9f, 0.5f)
                          .Easing(Engine::Ease::InOutSine)
                          .Repeat(-1, Engine::LoopType::Yoyo);
}

void InteractiveMarker::SetLoadFill(float fillAmount, bool instant) {
    // Killed before the early return, so an older tween can't overwrite the new amount or empty
    // the ring later.
    m_fillImgTween.Kill();
    Engine::UiImage* fill = m_loadingFillImage.Get();
    if (fill == nullptr) {
        return;
    }
    if (fillAmount <= 0.1f) {
        fill->SetFillAmount(0.0f);
    } else if (instant) {
        fill->SetFillAmount(fillAmount);
    } else {
        // At 1 the ring fills over 0.3 s and then drops to 0; at 0.6 it stays at 0.6.
        m_fillImgTween = TweenFill(*fill, fillAmount, 0.3f).OnComplete([this, fillAmount] {
            if (fillAmount >= 1.0f) {
                SetFill(0.0f);
            }
        });
    }
}

void InteractiveMarker::OnDestroy() {
    m_fillImgTween.Kill();
    m_scaleImgTween.Kill();
}

} // namespace Tovel::UI

/*
 * Runs the show and hide of a dimmed dialog with two tweens, one for the modal image's colour and
 * one for the container's scale. Both routines end the running tweens before starting new ones, so
 * a show and a hide do not write the same values together. The colour read in Awake is what the
 * dimming tweens to; hiding goes to that colour at alpha 0. Tweens and waits use real time, so a
 * slowed game clock does not stretch them.
 */
#include "game/ui/a_info_popup.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tovel::UI {

namespace {

Engine::Color WithAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

} // namespace

void AInfoPopup::Awake() {
    // Taken before the creation step resets the image to transparent: read afterwards, the
    // dimming would tween to nothing.
    if (const Engine::UiImage* modal = m_modalImg.Get()) {
        m_modalColor = modal->GetColor();
    }
    AClosablePopup::Awake();
}

void AInfoPopup::OnEnable() {
    AClosablePopup::OnEnable();
    ResetToHiddenValue();
}

void AInfoPopup::OnDestroy() {
    KillTweens();
}

void AInfoPopup::KillTweens() {
    m_modalTween.Kill();
    m_containerTween.Kill();
}

void AInfoPopup::ResetToHiddenValue() {
    // Killed first, or a running tween would overwrite the hidden value at its next step.
    m_modalTween.Kill();
    if (Engine::UiImage* modal = m_modalImg.Get()) {
        modal->SetColor(WithAlpha(m_modalColor, 0.0f));
    }
    m_containerTween.Kill();
    if (Engine::RectTransform* container = m_mainContainerRectTfm.Get()) {
        container->GetTransform().SetLocalScale(Engine::Vector3::Zero());
    }
}

Engine::Tween AInfoPopup::TweenModalTo(Engine::Color color, float duration) {
    // The tween reads and writes through a handle, so an image destroyed midway is skipped.
    return Engine::TweenSystem::Of(GetEngine())
        .To([h = m_modalImg] { return h ? h->GetColor() : Engine::Color{}; },
            [h = m_modalImg](Engine::Color c) {
                if (h) {
                    h->SetColor(c);
                }
            },
            color, duration)
        .UseRealTime()
        .BindTo(*this);
}

Engine::Routine AInfoPopup::ShowPopupCR(float delay, bool /*instant*/) {
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    KillTweens();
    if (m_modalImg) {
        // Half a second whatever m_showDuration is; that one times the scale.
        m_modalTween = TweenModalTo(m_modalColor, 0.5f);
    }
    if (Engine::RectTransform* container = m_mainContainerRectTfm.Get()) {
        m_containerTween = Engine::TweenScale(container->GetTransform(), 1.0f, m_showDuration)
                               .UseRealTime()
                               .BindTo(*this);
        if (!m_showCurve.Keys().empty()) {
            m_containerTween.Easing(m_showCurve);
        } else {
            m_containerTween.Easing(Engine::Ease::OutBack);
        }
    }
    if (Engine::ParticleSystemComponent* particles = m_openPS.Get()) {
        // Cleared first, so a quick reopening starts the effect afresh.
        particles->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
        particles->Play();
    }
    SetCanClick(true);
}

Engine::Routine AInfoPopup::HidePopupCR(float delay, bool /*instant*/) {
    // Set before the delay, so touches are already refused while the hide waits to start.
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    KillTweens();
    if (m_modalImg) {
        m_modalTween = TweenModalTo(WithAlpha(m_modalColor, 0.0f), m_hideDuration);
    }
    if (Engine::RectTransform* container = m_mainContainerRectTfm.Get()) {
        m_containerTween = Engine::TweenScale(container->GetTransform(), 0.0f, m_hideDuration)
                               .Easing(Engine::Ease::InQuad)
                               .UseRealTime()
                               .BindTo(*this);
    }
    // Both tweens last m_hideDuration, so this wait covers them before the popup closes.
    co_await Engine::WaitRealtime{m_hideDuration};
    OnHideFinished();
}

} // namespace Tovel::UI

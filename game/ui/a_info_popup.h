#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/handle.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/particles/particle_system_component.h"
#include "engine/tween/tween.h"
#include "game/ui/a_closable_popup.h"

namespace Tovel::UI {

// A modal popup: the screen behind dims while the dialog scales in with the authored curve.
// The show ends as soon as the tweens are started (the popup takes touches at once); the hide
// waits for its tweens before the popup closes.
class AInfoPopup : public AClosablePopup {
public:
    void SetModalImage(Engine::UiImage* image) { m_modalImg = image; }
    void SetMainContainer(Engine::RectTransform* rect) { m_mainContainerRectTfm = rect; }
    // Without keys the scale-in overshoots a little (out-back).
    void SetShowCurve(Engine::AnimationCurve curve) { m_showCurve = std::move(curve); }
    void SetOpenParticles(Engine::ParticleSystemComponent* particles) { m_openPS = particles; }
    Engine::Color GetModalColor() const { return m_modalColor; }

    void ResetToHiddenValue() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;
    Engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    void KillTweens();
    Engine::Tween TweenModalTo(Engine::Color color, float duration);

    Engine::Handle<Engine::UiImage> m_modalImg;
    Engine::Handle<Engine::RectTransform> m_mainContainerRectTfm;
    Engine::AnimationCurve m_showCurve;
    Engine::Handle<Engine::ParticleSystemComponent> m_openPS;
    Engine::Color m_modalColor{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Tween m_modalTween;
    Engine::Tween m_containerTween;
};

} // namespace Tovel::UI

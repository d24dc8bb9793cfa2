#pragma once

#include "engine/canvas/canvas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace Tovel {

// The tutorial's screen elements: they fade in at the first frame; the tutorial's content hides
// them with StartHide.
class TutoCanvas : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.5f;

    explicit TutoCanvas(Engine::CanvasGroup* canvasGroup) : m_canvasGroup(canvasGroup) {}

    void Start() override;
    void OnDestroy() override;
    void StartHide();

private:
    Engine::Tween FadeTo(float alpha);
    void OnHideComplete();

    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Tween m_tween;
};

} // namespace Tovel

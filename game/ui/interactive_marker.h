#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// The ground marker of interaction areas and upgradable elements: a radial ring that fills
// while the player waits in the area, and a breathing scale once the area is unlocked.
class InteractiveMarker : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> m_group;
    Engine::Handle<Engine::UiImage> m_loadingFillImage;
    Engine::Handle<Engine::UiImage> m_markerImage;

    void Start() override;
    // Once only: an endless yoyo of the marker's scale between 1 and 0.9.
    void StartAnim();
    // 0.1 or less empties the ring at once; a full ring empties at once after its tween.
    void SetLoadFill(float fillAmount, bool instant);
    void OnDestroy() override;

private:
    void SetFill(float amount);

    Engine::Tween m_fillImgTween;
    Engine::Tween m_scaleImgTween;
    bool m_animStarted = false;
};

} // namespace Tovel::UI

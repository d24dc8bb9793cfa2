#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/handle.h"
#include "game/ui/a_title_banner.h"

namespace Tovel::UI {

// A title banner played by an animator through the triggers "Reset", "Show" and "Hide"; an
// instant show or hide runs the animator a hundred times faster for 0.3 s of game time.
class AnimatorTitleBanner : public ATitleBanner {
public:
    Engine::Handle<Engine::AnimatorComponent> m_animator;

    void ResetToHiddenAnimation() override;
    void PlayShowAnimation(bool _instant) override { Play("Show", _instant); }
    void PlayHideAnimation(bool _instant) override { Play("Hide", _instant); }

private:
    void Play(const char* trigger, bool instant);
    void SetSpeed(float speed);
    Engine::Routine InstantRoutine();
};

} // namespace Tovel::UI

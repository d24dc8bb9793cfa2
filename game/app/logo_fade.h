#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/app/fade_manager.h"

namespace Tovel {

// A black screen with a logo-shaped hole: black panels laid out around a cut-out whose width
// and height are the icon size. At size 0 the screen is all black; at the target size (the
// larger screen side times config.ui.fadeScaleRatio) the hole is larger than the screen and the
// scene shows.
class LogoFade final : public BaseFadeEffect {
public:
    struct Parts {
        Engine::RectTransform* verticalRectTransform = nullptr;
        Engine::LayoutElement* midHorizontalLayoutElement = nullptr;
        Engine::LayoutElement* logoLayoutElement = nullptr;
        Engine::GameObject* blockModal = nullptr;
    };
    explicit LogoFade(const Parts& parts);

    // The effect's tree under `parent` (a canvas element), inactive until used.
    static LogoFade& Create(Engine::GameObject& parent);

    void ShowBlackScreen() override;
    void FadeIn(float fadeTime, Callback onComplete, bool blockRaycast) override;
    void FadeOut(float fadeTime, Callback onComplete, bool blockRaycast) override;
    void OnDestroy() override;

    float iconSize() const;

private:
    // What every operation does first.
    void Prepare();
    void SetIconSize(float size);
    float TargetSize() const;

    Engine::Handle<Engine::RectTransform> m_verticalRectTransform;
    Engine::Handle<Engine::LayoutElement> m_midHorizontalLayoutElement;
    Engine::Handle<Engine::LayoutElement> m_logoLayoutElement;
    Engine::Tween m_tween;
};

} // namespace Tovel

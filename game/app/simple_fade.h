#pragma once

#include "engine/canvas/ui_image.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/app/fade_manager.h"

namespace Tovel {

// A plain black image whose alpha fades.
class SimpleFade final : public BaseFadeEffect {
public:
    SimpleFade(Engine::UiImage* image, Engine::GameObject* blockModal);

    // The effect's tree under `parent` (a canvas element), inactive until used.
    static SimpleFade& Create(Engine::GameObject& parent);

    void ShowBlackScreen() override;
    void FadeIn(float fadeTime, Callback onComplete, bool blockRaycast) override;
    void FadeOut(float fadeTime, Callback onComplete, bool blockRaycast) override;
    void OnDestroy() override;

    float alpha() const;

private:
    Engine::Tween FadeTo(float alpha, float delay);
    void SetAlpha(float alpha);

    Engine::Handle<Engine::UiImage> m_image;
    Engine::Tween m_tween;
};

} // namespace Tovel

/*
 * Fades a full-size black image in and out by moving its colour's alpha. Create builds the tree
 * and leaves it inactive; each show or fade call ends the running tween and activates the object,
 * and a finished fade-out deactivates it again. m_tween holds the one fade under way, so a new
 * fade goes on from the alpha the last one reached.
 */
#include "game/app/simple_fade.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "game/ui/canvas_builder.h"

#include <utility>

namespace Tovel {

SimpleFade::SimpleFade(Engine::UiImage* image, Engine::GameObject* blockModal) : m_image(image) {
    SetBlockModal(blockModal);
}

SimpleFade& SimpleFade::Create(Engine::GameObject& parent) {
    Engine::GameObject& root = UI::CreateStretchedElement(parent, "SimpleFade");
    Engine::UiImage& image = UI::AddColorImage(root, Engine::Color::Black());
    Engine::GameObject& blocker = UI::CreateStretchedElement(root, "BlockModal");
    UI::AddColorImage(blocker, Engine::Color::Clear());
    blocker.SetActive(false);
    SimpleFade& effect = root.AddComponent<SimpleFade>(&image, &blocker);
    root.SetActive(false);
    return effect;
}

float SimpleFade::alpha() const {
    const Engine::UiImage* image = m_image.Get();
    return image != nullptr ? image->GetColor().a : 0.0f;
}

void SimpleFade::SetAlpha(float alpha) {
    if (Engine::UiImage* image = m_image.Get()) {
        Engine::Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}

// The delay is the wait before the fade, and its length comes from the UI settings. FadeIn and
// FadeOut pass their fadeTime as this delay: with fadeTime 1 and a setting of 0.5, the fade starts
// after 1 second and ends at 1.5.
Engine::Tween SimpleFade::FadeTo(float alpha, float delay) {
    return Engine::TweenSystem::Of(GetEngine())
        .To([this] { return this->alpha(); }, [this](float value) { SetAlpha(value); }, alpha,
            UiSettings().fadeTransitionDuration)
        .Delay(delay)
        .Easing(Engine::Ease::Linear)
        .BindTo(*this);
}

void SimpleFade::ShowBlackScreen() {
    m_tween.Kill();
    GetGameObject().SetActive(true);
    SetAlpha(1.0f);
}

void SimpleFade::FadeIn(float fadeTime, Callback onComplete, bool blockRaycast) {
    m_tween.Kill();
    GetGameObject().SetActive(true);
    SetBlockRaycast(blockRaycast);
    m_tween = FadeTo(1.0f, fadeTime).OnComplete([this, onComplete = std::move(onComplete)] {
        // Forgotten first: the callbacks may start the next fade on this effect.
        m_tween = {};
        FinishFadeIn(onComplete);
    });
}

void SimpleFade::FadeOut(float fadeTime, Callback onComplete, bool blockRaycast) {
    m_tween.Kill();
    GetGameObject().SetActive(true);
    SetBlockRaycast(blockRaycast);
    m_tween = FadeTo(0.0f, fadeTime).OnComplete([this, onComplete = std::move(onComplete)] {
        m_tween = {};
        // Deactivated before the callback runs, so that a fade the callback starts on this effect
        // is not hidden again.
        GetGameObject().SetActive(false);
        FinishFadeOut(onComplete);
    });
}

void SimpleFade::OnDestroy() {
    m_tween.Kill();
}

} // namespace Tovel

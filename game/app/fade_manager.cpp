/*
 * Runs the screen's black transitions through one of two effects, logo or simple. The class-wide
 * calls look up the effect on the current manager and hand the fade to it; with no manager or no
 * effect they finish at once, so the caller's callback still runs. Fades that end at once go
 * through FinishFadeIn or FinishFadeOut, which run that callback and then a one-shot action kept
 * in a static field. Those fields, and the choice of default effect, outlive the manager until
 * ResetClassState puts them back.
 */
#include "game/app/fade_manager.h"

#include "engine/core/game_object.h"
#include "game/app/application_manager.h"
#include "game/app/logo_fade.h"
#include "game/app/simple_fade.h"
#include "game/ui/canvas_builder.h"

#include <utility>

namespace Tovel {

// ---- Base effect ----

void BaseFadeEffect::FadeIn(float /*fadeTime*/, Callback onComplete, bool /*blockRaycast*/) {
    FinishFadeIn(onComplete);
}

void BaseFadeEffect::FadeOut(float /*fadeTime*/, Callback onComplete, bool /*blockRaycast*/) {
    FinishFadeOut(onComplete);
}

void BaseFadeEffect::SetBlockRaycast(bool blockRaycast) {
    // Without a blocker object the request is dropped.
    if (Engine::GameObject* blocker = m_blockModal.Get()) {
        blocker->SetActive(blockRaycast);
    }
}

const UISettings& BaseFadeEffect::UiSettings() {
    static const UISettings defaults;
    return ApplicationManager::isInitialized() ? ApplicationManager::config().ui : defaults;
}

void BaseFadeEffect::FinishFadeIn(const Callback& onComplete) {
    if (onComplete) {
        onComplete();
    }
    // exchange empties the slot before the action runs, so the action can set a new one for the
    // next fade without losing it. As onComplete runs first, an action it sets is still picked up
    // here.
    if (Callback action = std::exchange(FadeManager::onFadeInFinishedAction, nullptr)) {
        action();
    }
}

void BaseFadeEffect::FinishFadeOut(const Callback& onComplete) {
    if (onComplete) {
        onComplete();
    }
    if (Callback action = std::exchange(FadeManager::onFadeOutFinishedAction, nullptr)) {
        action();
    }
}

// ---- Fade manager ----

namespace {

// Over the game's interface, under the launch veil and the loading screen.
constexpr int kFadeSortingOrder = 900;

} // namespace

Engine::Template FadeManager::FadeManagerTemplate(bool useLogoFadePerDefault) {
    return Engine::Template("FadeManager", [useLogoFadePerDefault](Engine::GameObject& root) {
        UI::MakeOverlayCanvas(root, kFadeSortingOrder);
        LogoFade& logo = LogoFade::Create(root);
        SimpleFade& simple = SimpleFade::Create(root);
        FadeManager& manager = root.AddComponent<FadeManager>();
        // Awake copies this flag and shows black through the effects, so both have to be in place
        // before it runs.
        manager.m_useLogoFadePerDefault = useLogoFadePerDefault;
        manager.SetEffects(&logo, &simple);
    });
}

void FadeManager::SetEffects(BaseFadeEffect* logoFadeEffect, BaseFadeEffect* simpleFadeEffect) {
    m_logoFadeEffect = logoFadeEffect;
    m_simpleFadeEffect = simpleFadeEffect;
}

void FadeManager::Awake() {
    Singleton<FadeManager>::Awake();
    // A second manager stops here, leaving the default and the screen as the first one set them.
    if (!IsInstance()) {
        return;
    }
    // Must come before ShowBlackScreen, which chooses its effect by the class-wide flag.
    useLogoFadePerDefault = m_useLogoFadePerDefault;
    ShowBlackScreen();
}

BaseFadeEffect* FadeManager::LogoEffect() {
    const FadeManager* manager = Instance();
    return manager != nullptr ? manager->m_logoFadeEffect.Get() : nullptr;
}

BaseFadeEffect* FadeManager::SimpleEffect() {
    const FadeManager* manager = Instance();
    return manager != nullptr ? manager->m_simpleFadeEffect.Get() : nullptr;
}

BaseFadeEffect* FadeManager::DefaultEffect() {
    return useLogoFadePerDefault ? LogoEffect() : SimpleEffect();
}

namespace {

void ShowBlack(BaseFadeEffect* effect) {
    if (effect != nullptr) {
        effect->ShowBlackScreen();
    }
}

void In(BaseFadeEffect* effect, float delay, FadeManager::Callback onComplete, bool block) {
    if (effect != nullptr) {
        effect->FadeIn(delay, std::move(onComplete), block);
    } else {
        // No effect to wait for: `delay` and `block` go unused and the callback runs before this
        // returns.
        BaseFadeEffect::FinishFadeIn(onComplete);
    }
}

void Out(BaseFadeEffect* effect, float delay, FadeManager::Callback onComplete, bool block) {
    if (effect != nullptr) {
        effect->FadeOut(delay, std::move(onComplete), block);
    } else {
        BaseFadeEffect::FinishFadeOut(onComplete);
    }
}

} // namespace

void FadeManager::ShowBlackScreen() {
    ShowBlack(DefaultEffect());
}
void FadeManager::FadeIn(float fadeDelay, Callback onComplete, bool blockRaycast) {
    In(DefaultEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::FadeOut(float fadeDelay, Callback onComplete, bool blockRaycast) {
    Out(DefaultEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::LogoFadeIn(float fadeDelay, Callback onComplete, bool blockRaycast) {
    In(LogoEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::LogoFadeOut(float fadeDelay, Callback onComplete, bool blockRaycast) {
    Out(LogoEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::ShowLogoBlackScreen() {
    ShowBlack(LogoEffect());
}
void FadeManager::SimpleFadeIn(float fadeDelay, Callback onComplete, bool blockRaycast) {
    In(SimpleEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::SimpleFadeOut(float fadeDelay, Callback onComplete, bool blockRaycast) {
    Out(SimpleEffect(), fadeDelay, std::move(onComplete), blockRaycast);
}
void FadeManager::ShowSimpleBlackScreen() {
    ShowBlack(SimpleEffect());
}

void FadeManager::ResetClassState() {
    // Statics survive the manager; a one-shot left over here would run at the end of the next
    // game's first fade.
    useLogoFadePerDefault = true;
    onFadeInFinishedAction = nullptr;
    onFadeOutFinishedAction = nullptr;
}

} // namespace Tovel

#include "game/app/fade_manager.h"

#include "engine/core/game_object.h"

#include <utility>

namespace Tovel {

// ---- Base effect ----

void BaseFadeEffect::FadeIn(float /*fadeTime*/, Callback onComplete, bool /*blockRaycast*/) {
    if (onComplete) {
        onComplete();
    }
}

void BaseFadeEffect::FadeOut(float /*fadeTime*/, Callback onComplete, bool /*blockRaycast*/) {
    if (onComplete) {
        onComplete();
    }
}

void BaseFadeEffect::SetBlockRaycast(bool blockRaycast) {
    if (Engine::GameObject* blocker = m_blockModal.Get()) {
        blocker->SetActive(blockRaycast);
    }
}

void BaseFadeEffect::FinishFadeIn(const Callback& onComplete) {
    if (onComplete) {
        onComplete();
    }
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

void FadeManager::SetEffects(BaseFadeEffect* logoFadeEffect, BaseFadeEffect* simpleFadeEffect) {
    m_logoFadeEffect = logoFadeEffect;
    m_simpleFadeEffect = simpleFadeEffect;
}

void FadeManager::Awake() {
    Singleton<FadeManager>::Awake();
    if (!IsInstance()) {
        return;
    }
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
    } else if (onComplete) {
        onComplete();
    }
}

void Out(BaseFadeEffect* effect, float delay, FadeManager::Callback onComplete, bool block) {
    if (effect != nullptr) {
        effect->FadeOut(delay, std::move(onComplete), block);
    } else if (onComplete) {
        onComplete();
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
    useLogoFadePerDefault = true;
    onFadeInFinishedAction = nullptr;
    onFadeOutFinishedAction = nullptr;
}

} // namespace Tovel

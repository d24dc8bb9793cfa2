#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "game/data/game_config.h"
#include "game/data/singleton.h"

#include <functional>

namespace Tovel {

// A screen transition: a black screen that fades in (to black) and out (revealing the scene).
// The base does no drawing: its fades end at once. A new fade on an effect replaces the running
// one, whose completion is then never called.
class BaseFadeEffect : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // Authored set-up: the object that catches every touch while active.
    void SetBlockModal(Engine::GameObject* blockModal) { m_blockModal = blockModal; }

    virtual void ShowBlackScreen() {}
    virtual void FadeIn(float fadeTime, Callback onComplete, bool blockRaycast);
    virtual void FadeOut(float fadeTime, Callback onComplete, bool blockRaycast);

    // What every fade does when it ends (at once, without an effect): the caller's callback,
    // then the fade manager's one-shot action.
    static void FinishFadeIn(const Callback& onComplete);
    static void FinishFadeOut(const Callback& onComplete);

protected:
    void SetBlockRaycast(bool blockRaycast);
    // The fade timings: the runtime configuration's, or the defaults before there is one.
    static const UISettings& UiSettings();

private:
    Engine::Handle<Engine::GameObject> m_blockModal;
};

// The main scene's screen transitions, reached class-wide. Fading in means fading to black,
// fading out means revealing the scene. The default effect is the logo one unless the scene
// says otherwise. Without a fade manager (or an effect) a fade ends at once, so nothing waits
// on a fade that cannot happen.
class FadeManager : public Singleton<FadeManager> {
public:
    using Callback = BaseFadeEffect::Callback;

    // Authored set-up.
    bool m_useLogoFadePerDefault = true;
    void SetEffects(BaseFadeEffect* logoFadeEffect, BaseFadeEffect* simpleFadeEffect);

    // The manager on its own canvas with both effects.
    static Engine::Template FadeManagerTemplate(bool useLogoFadePerDefault = true);

    // Registers as the single instance, takes the default effect and starts on black.
    void Awake() override;

    static void ShowBlackScreen();
    static void FadeIn(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void FadeOut(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void LogoFadeIn(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void LogoFadeOut(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void ShowLogoBlackScreen();
    static void SimpleFadeIn(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void SimpleFadeOut(float fadeDelay, Callback onComplete, bool blockRaycast);
    static void ShowSimpleBlackScreen();

    static inline bool useLogoFadePerDefault = true;
    // One-shot: run (and cleared) at the end of the next fade in / fade out.
    static inline Callback onFadeInFinishedAction;
    static inline Callback onFadeOutFinishedAction;

    static void ResetClassState();

private:
    static BaseFadeEffect* LogoEffect();
    static BaseFadeEffect* SimpleEffect();
    static BaseFadeEffect* DefaultEffect();

    Engine::Handle<BaseFadeEffect> m_logoFadeEffect;
    Engine::Handle<BaseFadeEffect> m_simpleFadeEffect;
};

} // namespace Tovel

#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "game/camera/screen_shake_helper.h"
#include "game/data/singleton.h"

#include <optional>

namespace Tovel {

// The world's one-shot effects: splashes on the water, smoke puffs, confetti before the camera,
// and screen shakes.
class FXManager final : public Singleton<FXManager> {
public:
    // Templates whose root carries a particle system.
    std::optional<Engine::Template> m_confettiPSTemplate;
    std::optional<Engine::Template> m_smokePSTemplate;
    std::optional<Engine::Template> m_splashEffect;
    // Height at which splashes appear.
    float m_waterLevel = -2.6f;
    Engine::Handle<ScreenShakeHelper> m_screenShakeHelper;

    // Each returns the effect's object, or null without a manager or a template.
    static Engine::GameObject* SpawnSplash(Engine::Vector3 position);
    static Engine::GameObject* SpawnSmoke(Engine::Vector3 position);
    Engine::GameObject* SpawnConffetiOnCameraPos();
    void ShakeScreen(ShakePreset shakePreset);
};

} // namespace Tovel

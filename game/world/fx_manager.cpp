/*
 * Spawns one-shot particle effects and passes shake requests on to the screen shake helper. The
 * three spawners share Play, which instantiates a template, places it and starts it; they differ
 * in template, parent and position. Splash and smoke are static and look up the manager
 * themselves, while confetti and shakes are called on the manager. A returned object should not be
 * kept for long, since it destroys itself once its particles stop.
 */
#include "game/world/fx_manager.h"

#include "engine/core/engine.h"
#include "engine/particles/particle_system_component.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"

namespace Tovel {

namespace {

// The effect, playing with its children, gone once it has stopped.
Engine::GameObject* Play(Engine::Engine& engine, const std::optional<Engine::Template>& effect,
                         Engine::GameObject* parent, std::optional<Engine::Vector3> position) {
    if (!effect) {
        return nullptr;
    }
    Engine::GameObject& object = engine.Instantiate(*effect, parent);
    if (position) {
        object.GetTransform().SetPosition(*position);
    }
    if (auto* particles = object.GetComponent<Engine::ParticleSystemComponent>()) {
        // Set before playing, so that even a very short effect removes itself.
        particles->stopAction = Engine::ParticleStopAction::Destroy;
        particles->Play(true);
    }
    return &object;
}

} // namespace

Engine::GameObject* FXManager::SpawnSplash(Engine::Vector3 position) {
    FXManager* self = Instance();
    // The height asked for is ignored: (3, 0.5, 7) splashes at (3, -2.6, 7) with the default
    // level.
    return self != nullptr ? Play(self->GetEngine(), self->m_splashEffect, nullptr,
                                  Engine::Vector3{position.x, self->m_waterLevel, position.z})
                           : nullptr;
}

Engine::GameObject* FXManager::SpawnSmoke(Engine::Vector3 position) {
    FXManager* self = Instance();
    return self != nullptr ? Play(self->GetEngine(), self->m_smokePSTemplate, nullptr, position)
                           : nullptr;
}

Engine::GameObject* FXManager::SpawnConffetiOnCameraPos() {
    Engine::CameraComponent* camera = Engine::RenderSystem::Of(GetEngine()).MainCamera();
    // Follows the camera as its child, left where Instantiate puts it because no position is
    // passed; without a main camera it has no parent.
    return Play(GetEngine(), m_confettiPSTemplate,
                camera != nullptr ? &camera->GetGameObject() : nullptr, std::nullopt);
}

void FXManager::ShakeScreen(ShakePreset shakePreset) {
    if (ScreenShakeHelper* helper = m_screenShakeHelper.Get()) {
        helper->Shake(shakePreset);
    }
}

} // namespace Tovel

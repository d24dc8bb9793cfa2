/*
 * Moves the scene's audio listener between targets and steadies its rotation. The manager
 * remembers a current and a default target; changes go through SetTransform, which reparents the
 * listener and clears its local offset. The setter works apart from this: once the configuration
 * is ready it copies the game manager's world rotation in LateUpdate, overriding what the parent
 * passes down.
 */
#include "game/audio/audio_listener_manager.h"

#include "engine/core/game_object.h"
#include "game/app/game_manager.h"
#include "game/data/game_config.h"

namespace Tovel {

void AudioListenerManager::Awake() {
    Singleton<AudioListenerManager>::Awake();
    // A duplicate that is not the instance must not place a listener.
    if (IsInstance()) {
        Reset();
    }
}

void AudioListenerManager::Reset() {
    // Reparenting is skipped when the default is already current, which includes both being empty.
    if (m_currentPositionTraget.Get() != m_defaultPositionTarget.Get()) {
        m_currentPositionTraget = m_defaultPositionTarget;
        SetTransform();
    }
}

void AudioListenerManager::ResetPositionAudioListener() {
    if (AudioListenerManager* manager = Instance()) {
        manager->Reset();
    }
}

void AudioListenerManager::SetAudioListener(Engine::GameObject* targetPositionTransform) {
    AudioListenerManager* manager = Instance();
    if (manager == nullptr) {
        return;
    }
    if (targetPositionTransform == nullptr) {
        manager->Reset();
    } else if (manager->m_currentPositionTraget.Get() != targetPositionTransform) {
        manager->m_currentPositionTraget = targetPositionTransform;
        manager->SetTransform();
    }
}

void AudioListenerManager::SetTransform() {
    Engine::GameObject& listener = GetGameObject();
    listener.SetParent(m_currentPositionTraget.Get(), false);
    listener.GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    listener.GetTransform().SetLocalPosition({});
}

void AudioListenerSetter::Start() {
    // The callback may outlive this component, so it holds a handle and checks it before use.
    GameConfig::RegisterOnInitializedCallback([self = Engine::Handle<AudioListenerSetter>(this)] {
        AudioListenerSetter* setter = self.Get();
        if (setter == nullptr) {
            return;
        }
        setter->GetTransform().SetRotation(Engine::Quaternion::Identity());
        GameManager* gameManager = GameManager::Instance();
        setter->m_constraint.source =
            gameManager != nullptr ? &gameManager->GetGameObject() : nullptr;
        setter->m_constraint.enabled = true;
    });
}

void AudioListenerSetter::LateUpdate() {
    if (!m_constraint.enabled) {
        return;
    }
    // With no living source the rotation stays as it is.
    if (const Engine::GameObject* source = m_constraint.source.Get()) {
        GetTransform().SetRotation(source->GetTransform().GetRotation());
    }
}

} // namespace Tovel

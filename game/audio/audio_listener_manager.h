#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/singleton.h"

namespace Tovel {

// Sits on the audio listener's object and parents it to a target (its default one, or one a
// screen asks for), at the target's origin.
class AudioListenerManager final : public Singleton<AudioListenerManager> {
public:
    explicit AudioListenerManager(Engine::Handle<Engine::GameObject> defaultTarget = {})
        : m_defaultPositionTarget(defaultTarget) {}

    // With no target the listener goes back to its default one.
    static void SetAudioListener(Engine::GameObject* targetPositionTransform);
    static void ResetPositionAudioListener();
    void SetTransform();

    void Awake() override;

    Engine::GameObject* currentTarget() const { return m_currentPositionTraget.Get(); }

private:
    void Reset();

    Engine::Handle<Engine::GameObject> m_currentPositionTraget;
    Engine::Handle<Engine::GameObject> m_defaultPositionTarget;
};

// Keeps the listener's world rotation tied to the game manager's once the configuration is
// ready, so a target that turns (the character) does not swing the stereo image with it.
class AudioListenerSetter final : public Engine::Component {
public:
    // The rotation constraint: its first source, and whether it applies.
    struct RotationConstraint {
        Engine::Handle<Engine::GameObject> source;
        bool enabled = false;
    };

    void Awake() override { m_constraint.enabled = false; }
    void Start() override;
    void LateUpdate() override;

    const RotationConstraint& constraint() const { return m_constraint; }

private:
    RotationConstraint m_constraint;
};

} // namespace Tovel

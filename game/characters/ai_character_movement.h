#pragma once

#include "engine/core/handle.h"
#include "engine/nav/walk_agent.h"
#include "game/characters/character_movement.h"

namespace Tovel {

// A worker's movement: its walk agent moves the character; the base measures the speed for the
// animator at each physics step.
class AICharacterMovement : public CharacterMovement {
public:
    // The agent's acceleration is 1 / this.
    float m_smoothSpeed = 0.125f;
    Engine::Handle<Engine::WalkAgent> m_navigationAgent;
    float m_stopDistance = 0.1f;

    Engine::WalkAgent* navigationAgent() const { return m_navigationAgent.Get(); }
    // Agent speed from the idle-arcade maxAiSpeed, acceleration from m_smoothSpeed.
    virtual void SetupAIMovement();

    void Start() override;
};

} // namespace Tovel

/*
 * Tunes a worker's walk agent once the base class has started; with no agent nothing is set.
 */
#include "game/characters/ai_character_movement.h"

#include "game/app/application_manager.h"

namespace Tovel {

void AICharacterMovement::SetupAIMovement() {
    Engine::WalkAgent* agent = navigationAgent();
    if (agent == nullptr) {
        return;
    }
    if (ApplicationManager::isInitialized()) {
        // Before the manager is initialized the agent keeps the speed it already had.
        agent->speed = ApplicationManager::config().idleArcade.maxAiSpeed;
    }
    // The default 0.125 gives an acceleration of 8.
    agent->acceleration = 1.0f / m_smoothSpeed;
}

void AICharacterMovement::Start() {
    CharacterMovement::Start();
    if (Engine::WalkAgent* agent = navigationAgent()) {
        agent->stoppingDistance = m_stopDistance;
    }
    SetupAIMovement();
}

} // namespace Tovel

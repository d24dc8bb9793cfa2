#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Tovel {

class PlayerTrigger;

// Relays its player trigger: the player entering raises OnStartRefillWater, leaving raises
// OnStopRefillWater.
class UpgradeBehaviour : public Engine::Component {
public:
    static inline Engine::Event<> OnStartRefillWater;
    static inline Engine::Event<> OnStopRefillWater;

    Engine::Handle<PlayerTrigger> m_playerTrigger;

    void Awake() override;
    void OnDestroy() override;

    static void ResetClassState();

private:
    Engine::ConnectionList m_connections;
};

} // namespace Tovel

/*
 * Forwards one player trigger's enter and exit to two static events.
 */
#include "game/world/upgrade_behaviour.h"

#include "game/world/player_trigger.h"

namespace Tovel {

void UpgradeBehaviour::Awake() {
    if (PlayerTrigger* trigger = m_playerTrigger.Get()) {
        m_connections += trigger->onTriggerEnter.Connect([] { OnStartRefillWater.Raise(); });
        m_connections += trigger->onTriggerExit.Connect([] { OnStopRefillWater.Raise(); });
    }
}

void UpgradeBehaviour::OnDestroy() {
    m_connections.Clear();
}

// The events are static and keep their subscribers beyond any one instance, so they need clearing
// separately from m_connections.
void UpgradeBehaviour::ResetClassState() {
    OnStartRefillWater.Clear();
    OnStopRefillWater.Clear();
}

} // namespace Tovel

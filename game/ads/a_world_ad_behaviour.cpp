/*
 * Ties an offer to its trigger volume and to the game data's initialisation, and raises its event
 * when the player enters and when the offer is destroyed.
 */
#include "game/ads/a_world_ad_behaviour.h"

#include "game/data/game_datas.h"
#include "game/world/player_trigger.h"

namespace Tovel {

void AWorldAdBehaviour::Awake() {
    // The callback holds a handle because the offer may be gone by the time it runs.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<AWorldAdBehaviour>(this)] {
        if (AWorldAdBehaviour* live = self.Get()) {
            live->Init();
        }
    });
    if (PlayerTrigger* trigger = m_adPlayerTrigger.Get()) {
        m_triggerEnter = trigger->onTriggerEnter.Connect([this] { OnAdTriggered(); });
    }
}

void AWorldAdBehaviour::OnDestroy() {
    m_triggerEnter.Disconnect();
    if (m_adEvent) {
        onAdEventGone.Raise(*m_adEvent);
    }
}

void AWorldAdBehaviour::OnAdTriggered() {
    if (m_adEvent) {
        onAdEventTriggered.Raise(*m_adEvent);
    }
}

} // namespace Tovel

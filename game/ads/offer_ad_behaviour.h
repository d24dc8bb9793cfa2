#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/ads/a_world_ad_behaviour.h"
#include "game/audio/play_sound_options.h"

#include <vector>

namespace Tovel {

struct CurrencyAsset;
class OfferAdEvent;

// A pile of money on the ground, worth a share of the highest price the player has met: walked
// into, it offers the money for a rewarded video. Left alone it shrinks away after a while;
// once opened it goes a second after its popup closes.
class OfferAdBehaviour : public AWorldAdBehaviour {
public:
    bool m_appearInstantly = false;
    float m_highestTilePriceMultiplier = 1.0f;
    float m_despawnTime = 30.0f;
    // Where the money pieces start.
    Engine::Handle<Engine::GameObject> m_moneyTransform;
    std::vector<Engine::Handle<Engine::GameObject>> m_bills;
    const CurrencyAsset* m_currencyToEarn = nullptr;
    // Shown when the offer opens.
    Engine::Handle<Engine::GameObject> m_itemToEnable;

    bool isTriggered() const { return m_isTriggered; }
    bool isDespawned() const { return m_despawned; }
    OfferAdEvent* offerEvent() const;

    void Init() override;
    void OnAdTriggered() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowItem();
    void RemoveAfterPopup();
    void Despawn();
    void KillTweens();
    Engine::Routine HideBillsCR();

    bool m_isTriggered = false;
    bool m_despawned = false;
    bool m_itemShown = false;
    PlaySoundOptions m_playSoundOptions;
    Engine::Connection m_rewardedConnection;
    Engine::Connection m_popupClosed;
};

} // namespace Tovel

#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ads/a_ad_event.h"

#include <memory>

namespace Tovel {

class PlayerTrigger;

// An offer placed in the world: walking into its volume tells the game panel, which opens the
// ad popup with the offer's event.
class AWorldAdBehaviour : public Engine::Component {
public:
    // Raised with the offer's event when the player walks into an offer.
    static inline Engine::Event<IAdEvent&> onAdEventTriggered;
    // Raised with the offer's event as the offer goes, so nothing keeps the event past it.
    static inline Engine::Event<const IAdEvent&> onAdEventGone;

    Engine::Handle<PlayerTrigger> m_adPlayerTrigger;

    IAdEvent* adEvent() const { return m_adEvent.get(); }

    void Awake() override;
    void OnDestroy() override;

    virtual void Init() = 0;
    virtual void OnAdTriggered();
    virtual bool CanSpawn() const { return true; }

protected:
    std::unique_ptr<IAdEvent> m_adEvent;

private:
    Engine::Connection m_triggerEnter;
};

} // namespace Tovel

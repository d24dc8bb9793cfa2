#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"
#include "game/ui/interactive_marker.h"
#include "game/world/player_trigger.h"

#include <vector>

namespace Tovel {

class UpgradeAsset;

// A world object with upgrades of its own (a trading post): while the player stands in it long
// enough (timeToOpenUpgradePopup) it asks for its upgrade popup, and its ground marker fills
// meanwhile. Only the player's body counts.
class UpgradableElement : public Engine::Component, public Engine::ITriggerListener {
public:
    static inline Engine::Event<UpgradableElement&> onPopupShouldShow;
    static inline Engine::Event<> onPopupShouldHide;

    std::vector<const UpgradeAsset*> upgradeList;
    Engine::Handle<UI::InteractiveMarker> m_interactiveMarker;

    bool isTriggered() const { return m_isTriggered; }
    float popupTimer() const { return m_popupTimer; }
    // Also sets the marker's fill to 1 - value / timeToOpenUpgradePopup.
    void SetPopupTimer(float value);

    virtual bool CanShowPopup() const { return !upgradeList.empty(); }
    virtual void TryShowPopup();
    void PlayerEntered(PlayerCharacter& player);
    // player is null when it was destroyed inside.
    void PlayerExit(PlayerCharacter* player);

    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeStay(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;

protected:
    // The element's own reaction to a physics step of the player inside, after the popup timer.
    virtual void PlayerStay(PlayerCharacter& /*player*/) {}
    // The element's own reaction to the player leaving, after the base handling.
    virtual void PlayerLeft() {}
    void SetTriggered(bool triggered) { m_isTriggered = triggered; }

private:
    bool m_isTriggered = false;
    float m_popupTimer = 0.0f;
    RememberedPlayer m_player;
};

} // namespace Tovel

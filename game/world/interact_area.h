#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"
#include "game/ui/interactive_marker.h"
#include "game/world/player_trigger.h"

#include <vector>

namespace Tovel {

class UpgradeAsset;

// A floor pad with a filling ground marker. After the player has stood on it for a moment, an
// upgrade pad asks the screens for the upgrade popup with the world's upgrades, and a next-world
// pad (unlocked once the world is complete) sends the player to the next world. A locked pad
// ignores the player entirely.
class InteractArea : public Engine::Component, public Engine::ITriggerListener {
public:
    enum class Type { Upgrade = 0, WorldSwap = 1 };

    // Seconds a player stands on a next-world pad before travelling.
    static constexpr float nextWorldWaitTime = 1.5f;

    static inline Engine::Event<const std::vector<const UpgradeAsset*>&> onUpgradePopupShouldShow;
    static inline Engine::Event<> onUpgradePopupShouldHide;

    Engine::Handle<PlayerTrigger> m_playerTrigger;
    Type m_interactType = Type::Upgrade;
    std::vector<Engine::Handle<Engine::GameObject>> m_unlockedStateGO;
    std::vector<Engine::Handle<Engine::GameObject>> m_lockedStateGO;
    Engine::Handle<UI::InteractiveMarker> m_interactiveMarker;

    float popupTimer() const { return m_popupTimer; }
    // Also sets the marker's fill to 1 - value / the pad's wait.
    void SetPopupTimer(float value);
    bool IsUnlocked() const { return m_isUnlocked; }
    bool playerInside() const { return m_player.IsRemembering(); }
    // How far the wait has gone, 0 to 1; 0 while the player is not on the pad.
    float WaitProgress() const;
    void SetIsUnlocked(bool unlocked);
    // The pad's wait: timeToOpenUpgradePopup for an upgrade pad, nextWorldWaitTime otherwise.
    float WaitTime() const;
    void TryShowPopup();
    void UnlockNextWorld();

    void Awake() override;
    void OnDestroy() override;
    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeStay(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;

    static void ResetClassState();

private:
    float m_popupTimer = 0.0f;
    bool m_isUnlocked = false;
    RememberedPlayer m_player;
    Engine::Connection m_worldCompleteConnection;
};

// A disc on the pad's floor that grows with the wait, so the pad's filling reads in the world
// as well as on its marker.
class InteractAreaFill : public Engine::Component {
public:
    Engine::Handle<InteractArea> m_area;
    Engine::Handle<Engine::GameObject> m_fillDisc;

    void Update() override;
};

} // namespace Tovel

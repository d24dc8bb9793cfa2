/*
 * Counts a popup timer down while the player stays in the volume and raises the show event when it
 * runs out. Entering rewinds the timer, each stay step takes off the delta time, and leaving
 * raises the hide event and rewinds again. Timer changes go through SetPopupTimer, which keeps the
 * marker in step.
 */
#include "game/world/upgradable_element.h"

#include "engine/core/time.h"
#include "game/app/application_manager.h"
#include "game/characters/character.h"
#include "game/world/player_trigger.h"

namespace Tovel {

namespace {

float TimeToOpen() {
    return ApplicationManager::config().idleArcade.timeToOpenUpgradePopup;
}

} // namespace

void UpgradableElement::SetPopupTimer(float value) {
    m_popupTimer = value;
    if (UI::InteractiveMarker* marker = m_interactiveMarker.Get()) {
        const float full = TimeToOpen();
        // With 2 seconds to wait and 0.5 left the fill is 0.75; a wait of zero shows a full marker
        // instead of dividing by zero.
        marker->SetLoadFill(full > 0.0f ? 1.0f - value / full : 1.0f, false);
    }
}

void UpgradableElement::TryShowPopup() {
    if (!CanShowPopup()) {
        SetPopupTimer(TimeToOpen());
        return;
    }
    // Once the timer has run out this guard fails, so the event is raised once until a rewind.
    if (m_popupTimer > 0.0f) {
        SetPopupTimer(m_popupTimer - GetTime().GetDeltaTime());
        if (m_popupTimer <= 0.0f) {
            onPopupShouldShow.Raise(*this);
        }
    }
}

void UpgradableElement::PlayerEntered(PlayerCharacter& /*player*/) {
    SetPopupTimer(TimeToOpen());
}

void UpgradableElement::PlayerExit(PlayerCharacter* /*player*/) {
    onPopupShouldHide.Raise();
    SetPopupTimer(TimeToOpen());
}

void UpgradableElement::OnVolumeEnter(Engine::Collider& other) {
    PlayerCharacter* player = CharacterOf<PlayerCharacter>(other);
    if (player == nullptr) {
        return;
    }
    m_player.Remember(*player);
    PlayerEntered(*player);
}

void UpgradableElement::OnVolumeStay(Engine::Collider& other) {
    PlayerCharacter* player = CharacterOf<PlayerCharacter>(other);
    if (player == nullptr) {
        return;
    }
    m_isTriggered = true;
    TryShowPopup();
    PlayerStay(*player);
}

void UpgradableElement::OnVolumeLeave(Engine::Collider* other) {
    PlayerCharacter* player = other != nullptr ? CharacterOf<PlayerCharacter>(*other) : nullptr;
    // A destroyed collider arrives as null, so the remembered player decides here, not the lookup
    // above.
    if (!m_player.Leaves(other)) {
        return;
    }
    PlayerExit(player);
    m_isTriggered = false;
    SetPopupTimer(TimeToOpen());
    PlayerLeft();
}

} // namespace Tovel

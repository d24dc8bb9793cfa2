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
        marker->SetLoadFill(full > 0.0f ? 1.0f - value / full : 1.0f, false);
    }
}

void UpgradableElement::TryShowPopup() {
    if (!CanShowPopup()) {
        SetPopupTimer(TimeToOpen());
        return;
    }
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
    m_player = player;
    m_playerInside = true;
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
    if (!m_playerInside) {
        return;
    }
    PlayerCharacter* player = other != nullptr ? CharacterOf<PlayerCharacter>(*other) : nullptr;
    const bool left = other != nullptr ? player != nullptr && player == m_player.Get()
                                       : m_player.Get() == nullptr;
    if (!left) {
        return;
    }
    m_playerInside = false;
    m_player.Reset();
    PlayerExit(player);
    m_isTriggered = false;
    SetPopupTimer(TimeToOpen());
    PlayerLeft();
}

} // namespace Tovel

/*
 * Turns a stretch without activity into an idle state, announced by two events and an animator
 * flag. Update feeds the timer, and SetAFKTimer is where its value decides the state: 0 ends
 * idling, reaching the threshold starts it. Moves, task progress and closing the last popup or
 * panel reset it, through the connections made in Start.
 */
#include "game/world/player_afk.h"

#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/characters/character_movement.h"
#include "game/screens/collection_panel.h"
#include "game/ui/a_ui_popup.h"
#include "game/world/task_behaviour.h"

#include <algorithm>

namespace Tovel {

float PlayerAFK::Threshold() {
    return ApplicationManager::isInitialized()
               ? ApplicationManager::config().game.timeBeforeAfkInSeconds
               : 10.0f;
}

void PlayerAFK::Start() {
    const Character* owner = character.Get();
    if (owner == nullptr) {
        owner = FindInParents<Character>();
    }
    if (owner != nullptr) {
        if (CharacterMovement* movement = owner->characterMovement()) {
            m_connections += movement->onCharacterMove.Connect([this] { ResetAFKTimer(); });
        }
    }
    // Working a task is not idling.
    m_connections += TaskBehaviour::onPlayerTaskProgress.Connect([this] { ResetAFKTimer(); });
    // Nor is reading a popup or the collection.
    m_connections +=
        UI::AUIPopup::onPopupOpened.Connect([this](UI::AUIPopup&) { OnPausingSurfaceOpened(); });
    m_connections +=
        UI::AUIPopup::onPopupClosed.Connect([this](UI::AUIPopup&) { OnPausingSurfaceClosed(); });
    m_connections +=
        CollectionPanel::onCollectionPanelOpened.Connect([this] { OnPausingSurfaceOpened(); });
    m_connections +=
        CollectionPanel::onCollectionPanelClosed.Connect([this] { OnPausingSurfaceClosed(); });
}

void PlayerAFK::OnDestroy() {
    m_connections.Clear();
}

void PlayerAFK::Update() {
    // Once idle, the timer rests at the threshold until a reset.
    if (!m_isAFK && m_incrementAFKTimer) {
        SetAFKTimer(m_afkTimer + GetTime().GetDeltaTime());
    }
}

void PlayerAFK::SetAFKTimer(float value) {
    const float threshold = Threshold();
    // Values in between leave the state alone. With a threshold of 10, a timer of 9.99 plus a 0.02
    // s frame starts idling and is stored as 10.
    if (value == 0.0f) {
        SetIsAFK(false);
    } else if (value >= threshold) {
        SetIsAFK(true);
    }
    m_afkTimer = Engine::Maths::Clamp(value, 0.0f, std::max(0.0f, threshold));
}

void PlayerAFK::SetIsAFK(bool value) {
    if (m_isAFK == value) {
        return;
    }
    // Set before the event so that listeners reading IsAFK() see the new state.
    m_isAFK = value;
    (value ? onPlayerStartAFK : onPlayerStopAFK).Raise();
    if (const Character* owner = character.Get()) {
        if (Engine::AnimatorComponent* animator = owner->animator()) {
            animator->SetBool("AFK", value);
        }
    }
}

void PlayerAFK::OnPausingSurfaceOpened() {
    ++m_openSurfaces;
    // Freezes the timer at its value; closing resets it.
    m_incrementAFKTimer = false;
}

void PlayerAFK::OnPausingSurfaceClosed() {
    // Only the last one to close restarts the count; a stray close changes nothing.
    if (m_openSurfaces == 0) {
        return;
    }
    if (--m_openSurfaces > 0) {
        return;
    }
    m_incrementAFKTimer = true;
    // Also ends an idle state that began before the surface opened.
    SetAFKTimer(0.0f);
}

} // namespace Tovel

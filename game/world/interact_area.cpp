/*
 * Runs the countdown of a floor pad and fires its action when the time is up. Entering an unlocked
 * pad remembers the player and fills the timer, each stay call takes the frame's time off it, and
 * leaving fills it again. SetPopupTimer is the single way the timer changes, which keeps the
 * marker's fill in step with it. The pad's type decides the wait, the action and whether the pad
 * starts unlocked.
 */
#include "game/world/interact_area.h"

#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/world/level.h"
#include "game/world/player_trigger.h"

namespace Tovel {

float InteractArea::WaitTime() const {
    return m_interactType == Type::WorldSwap
               ? nextWorldWaitTime
               : ApplicationManager::config().idleArcade.timeToOpenUpgradePopup;
}

float InteractArea::WaitProgress() const {
    const float full = WaitTime();
    // Written as a negated comparison so that a zero, negative or NaN wait gives 0 and never
    // reaches the division.
    if (!playerInside() || !(full > 0.0f)) {
        return 0.0f;
    }
    // With a wait of 1.5 and 0.6 left this is 1 - 0.4 = 0.6. The clamp matters after the last
    // tick, which can leave the timer below zero.
    return Engine::Maths::Clamp01(1.0f - m_popupTimer / full);
}

void InteractArea::SetPopupTimer(float value) {
    m_popupTimer = value;
    if (UI::InteractiveMarker* marker = m_interactiveMarker.Get()) {
        const float full = WaitTime();
        marker->SetLoadFill(full > 0.0f ? 1.0f - value / full : 1.0f, false);
    }
}

void InteractArea::SetIsUnlocked(bool unlocked) {
    m_isUnlocked = unlocked;
    // The two lists are opposites: one is shown exactly when the other is hidden. Handles whose
    // object is gone are skipped.
    for (const auto& object : m_lockedStateGO) {
        if (Engine::GameObject* o = object.Get()) {
            o->SetActive(!unlocked);
        }
    }
    for (const auto& object : m_unlockedStateGO) {
        if (Engine::GameObject* o = object.Get()) {
            o->SetActive(unlocked);
        }
    }
    if (unlocked) {
        if (UI::InteractiveMarker* marker = m_interactiveMarker.Get()) {
            marker->StartAnim();
        }
    }
}

void InteractArea::UnlockNextWorld() {
    SetIsUnlocked(true);
}

void InteractArea::Awake() {
    // An upgrade pad is open from the start and returns before connecting, so completing the world
    // does not concern it.
    if (m_interactType == Type::Upgrade) {
        SetIsUnlocked(true);
        return;
    }
    SetIsUnlocked(false);
    m_worldCompleteConnection = Level::onWorldComplete.Connect([this] { UnlockNextWorld(); });
}

void InteractArea::OnDestroy() {
    // The callback holds a bare pointer to this pad, so it must not outlive it.
    m_worldCompleteConnection.Disconnect();
}

void InteractArea::TryShowPopup() {
    if (m_interactType == Type::Upgrade) {
        AnalyticsManager::SendEvent("upgrade_popup_opened");
        const Level* level = Level::current();
        // The event takes a reference, so an empty list stands in when there is no level.
        static const std::vector<const UpgradeAsset*> none;
        onUpgradePopupShouldShow.Raise(level != nullptr ? level->upgradeAssets() : none);
        return;
    }
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !ApplicationManager::isInitialized()) {
        return;
    }
    // Read before travelling, so the analytics keep the world being left: from world 2 they report
    // 2 and 3. Without a manager or an initialized application nothing is sent either.
    const std::int32_t current = ApplicationManager::datas().currentWorldIndex();
    manager->GoToWorld(current + 1, false);
    AnalyticsManager::SendEvent(
        "next_world_triggered",
        {{"current_world_index", current}, {"next_world_index", current + 1}}, false);
}

void InteractArea::OnVolumeEnter(Engine::Collider& other) {
    PlayerCharacter* player = CharacterOf<PlayerCharacter>(other);
    // The player is remembered only past this check, so someone who stepped on while the pad was
    // locked starts no countdown until the next enter.
    if (player == nullptr || !m_isUnlocked) {
        return;
    }
    m_player.Remember(*player);
    SetPopupTimer(WaitTime());
}

void InteractArea::OnVolumeStay(Engine::Collider& other) {
    if (!m_isUnlocked || !m_player.IsRemembering() ||
        CharacterOf<PlayerCharacter>(other) == nullptr) {
        return;
    }
    // Fires once per wait: with 0.02 left and a frame of 0.03 the timer drops to -0.01 and the
    // action runs, then this test fails until an enter or leave fills the timer again.
    if (m_popupTimer > 0.0f) {
        SetPopupTimer(m_popupTimer - GetTime().GetDeltaTime());
        if (m_popupTimer <= 0.0f) {
            TryShowPopup();
        }
    }
}

void InteractArea::OnVolumeLeave(Engine::Collider* other) {
    if (!m_player.Leaves(other)) {
        return;
    }
    if (m_interactType == Type::Upgrade) {
        onUpgradePopupShouldHide.Raise();
    }
    // A full timer empties the marker: 1 - wait / wait = 0.
    SetPopupTimer(WaitTime());
}

// The events are static and outlive the pads, so their listeners have to be dropped explicitly.
void InteractArea::ResetClassState() {
    onUpgradePopupShouldShow.Clear();
    onUpgradePopupShouldHide.Clear();
}

void InteractAreaFill::Update() {
    const InteractArea* area = m_area.Get();
    Engine::GameObject* disc = m_fillDisc.Get();
    if (area == nullptr || disc == nullptr) {
        return;
    }
    const float progress = area->WaitProgress();
    disc->SetActive(progress > 0.0f);
    // Only the width and depth grow; the thickness stays at 1. Half the wait gives half the
    // diameter.
    disc->GetTransform().SetLocalScale({progress, 1.0f, progress});
}

} // namespace Tovel

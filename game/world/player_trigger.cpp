/*
 * Turns raw volume contacts into enter and exit events. PlayerTrigger remembers one player,
 * GroupTriggers lists its occupied member volumes, and CharacterGroupTriggers lists the characters
 * those members report. Each GroupTrigger forwards its contacts to its group through
 * OnGroupTriggerEnter and OnGroupTriggerExit. A body destroyed inside arrives as a null collider,
 * so players and characters are kept as handles, which read as null once their object is gone and
 * so show who left.
 */
#include "game/world/player_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character.h"

#include <algorithm>

namespace Tovel {

// With a body attached, only the body's object is searched; there is no fallback to the collider's
// own object when T is missing there.
template <typename T>
T* CharacterOf(const Engine::Collider& collider) {
    if (const Engine::Rigidbody* body = collider.GetAttachedRigidbody()) {
        return body->GetGameObject().GetComponent<T>();
    }
    return collider.GetGameObject().GetComponent<T>();
}

// The template's body lives in this source file, so a type without a line like these fails to link
// elsewhere.
template Character* CharacterOf<Character>(const Engine::Collider&);
template PlayerCharacter* CharacterOf<PlayerCharacter>(const Engine::Collider&);

// ---- RememberedPlayer ----

PlayerCharacter* RememberedPlayer::Get() const {
    return m_player.Get();
}

void RememberedPlayer::Remember(PlayerCharacter& player) {
    m_player = &player;
    // Kept apart from the handle, which is null both before any player came and after the
    // remembered one was destroyed.
    m_remembering = true;
}

bool RememberedPlayer::Leaves(const Engine::Collider* other) {
    if (!m_remembering) {
        return false;
    }
    const PlayerCharacter* remembered = m_player.Get();
    // A null collider while the remembered player is alive means some other body was destroyed, so
    // nothing leaves.
    const bool left = other != nullptr ? (remembered != nullptr &&
                                          CharacterOf<PlayerCharacter>(*other) == remembered)
                                       : remembered == nullptr;
    if (left) {
        m_player.Reset();
        m_remembering = false;
    }
    return left;
}

// ---- PlayerTrigger ----

PlayerCharacter* PlayerTrigger::playerCharacter() const {
    return m_activeCharacter.Get();
}

void PlayerTrigger::OnVolumeEnter(Engine::Collider& other) {
    PlayerCharacter* player = CharacterOf<PlayerCharacter>(other);
    if (player == nullptr) {
        return;
    }
    // A second player does not replace a living first one.
    if (m_activeCharacter.Get() == nullptr) {
        m_activeCharacter.Remember(*player);
    }
    onTriggerEnter.Raise();
}

void PlayerTrigger::OnVolumeLeave(Engine::Collider* other) {
    if (m_activeCharacter.Leaves(other)) {
        onTriggerExit.Raise();
    }
}

// ---- GroupTriggers ----

void GroupTriggers::OnGroupTriggerEnter(GroupTrigger& groupTrigger, Engine::Collider& /*other*/) {
    const Engine::Handle<GroupTrigger> member(groupTrigger);
    // A member is listed once, so entering A and then B raises one enter, and the exit comes when
    // both have been freed.
    if (std::find(m_groupTriggers.begin(), m_groupTriggers.end(), member) !=
        m_groupTriggers.end()) {
        return;
    }
    const bool wasEmpty = m_groupTriggers.empty();
    m_groupTriggers.push_back(member);
    if (wasEmpty) {
        onTriggerEnter.Raise();
    }
}

void GroupTriggers::OnGroupTriggerExit(GroupTrigger& groupTrigger, Engine::Collider* /*other*/) {
    const auto found = std::find(m_groupTriggers.begin(), m_groupTriggers.end(),
                                 Engine::Handle<GroupTrigger>(groupTrigger));
    if (found == m_groupTriggers.end()) {
        return;
    }
    m_groupTriggers.erase(found);
    if (m_groupTriggers.empty()) {
        onTriggerExit.Raise();
    }
}

void GroupTrigger::Awake() {
    if (!m_groupTriggers) {
        // The search starts at the parent, so a group on this same object is not found.
        if (Engine::GameObject* parent = GetGameObject().GetParent()) {
            m_groupTriggers = parent->FindInParents<GroupTriggers>(true);
        }
    }
}

void GroupTrigger::OnVolumeEnter(Engine::Collider& other) {
    if (GroupTriggers* group = m_groupTriggers.Get()) {
        group->OnGroupTriggerEnter(*this, other);
    }
}

void GroupTrigger::OnVolumeLeave(Engine::Collider* other) {
    if (GroupTriggers* group = m_groupTriggers.Get()) {
        group->OnGroupTriggerExit(*this, other);
    }
}

// ---- CharacterGroupTriggers ----

Character* CharacterGroupTriggers::CountedCharacter(const Engine::Collider& other) const {
    // Applied on both entry and exit, so playerOnly and openDoorInBuildings must not change while
    // a character is inside: an exit filtered out here would leave its entry listed.
    Character* character =
        playerOnly ? CharacterOf<PlayerCharacter>(other) : CharacterOf<Character>(other);
    return character != nullptr && character->openDoorInBuildings ? character : nullptr;
}

bool CharacterGroupTriggers::hasCharacterInside() const {
    return std::any_of(m_characters.begin(), m_characters.end(),
                       [](const Engine::Handle<Character>& c) { return c.Get() != nullptr; });
}

bool CharacterGroupTriggers::ForgetDestroyed() {
    const auto stale = std::remove_if(m_characters.begin(), m_characters.end(),
                                      [](const Engine::Handle<Character>& c) { return !c; });
    // Read before the erase, which invalidates stale.
    const bool forgot = stale != m_characters.end();
    m_characters.erase(stale, m_characters.end());
    return forgot;
}

void CharacterGroupTriggers::RefreshHasPlayer() {
    // Rebuilt from those left, as a dead handle no longer tells whether it was the player.
    m_hasPlayer = std::any_of(m_characters.begin(), m_characters.end(),
                              [](const Engine::Handle<Character>& c) {
                                  return dynamic_cast<PlayerCharacter*>(c.Get()) != nullptr;
                              });
}

void CharacterGroupTriggers::OnGroupTriggerEnter(GroupTrigger& /*groupTrigger*/,
                                                 Engine::Collider& other) {
    Character* character = CountedCharacter(other);
    if (character == nullptr) {
        return;
    }
    const Engine::Handle<Character> entry(character);
    const bool listed =
        std::find(m_characters.begin(), m_characters.end(), entry) != m_characters.end();
    // Added even when already listed: a character in two overlapping members has two entries, and
    // leaving one member removes one entry without an exit event.
    m_characters.push_back(entry);
    if (listed) {
        return;
    }
    if (dynamic_cast<PlayerCharacter*>(character) != nullptr) {
        m_hasPlayer = true;
    }
    onTriggerEnter.Raise();
}

void CharacterGroupTriggers::OnGroupTriggerExit(GroupTrigger& /*groupTrigger*/,
                                                Engine::Collider* other) {
    if (other == nullptr) {
        // A character destroyed inside has left for good.
        if (ForgetDestroyed()) {
            // All entries of the destroyed character went at once, so further null reports for it
            // raise nothing.
            RefreshHasPlayer();
            onTriggerExit.Raise();
        }
        return;
    }
    Character* character = CountedCharacter(*other);
    if (character == nullptr) {
        return;
    }
    const Engine::Handle<Character> entry(character);
    const auto found = std::find(m_characters.begin(), m_characters.end(), entry);
    if (found == m_characters.end()) {
        return;
    }
    m_characters.erase(found);
    if (std::find(m_characters.begin(), m_characters.end(), entry) != m_characters.end()) {
        return;
    }
    if (dynamic_cast<PlayerCharacter*>(character) != nullptr) {
        m_hasPlayer = false;
    }
    onTriggerExit.Raise();
}

} // namespace Tovel

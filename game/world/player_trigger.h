#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"

#include <vector>

namespace Tovel {

class Character;
class PlayerCharacter;

// The character whose body carries the collider (the body's object, else the collider's), or
// null.
template <typename T>
T* CharacterOf(const Engine::Collider& collider);

// The player a volume remembers as inside, so that a player destroyed inside still leaves.
class RememberedPlayer {
public:
    PlayerCharacter* Get() const;
    bool IsRemembering() const { return m_remembering; }
    void Remember(PlayerCharacter& player);
    // True, and forgotten, when the body leaving is the remembered player; `other` is null for
    // a body destroyed inside, which was the player when the player is gone.
    bool Leaves(const Engine::Collider* other);

private:
    Engine::Handle<PlayerCharacter> m_player;
    bool m_remembering = false;
};

// A trigger volume that tells when the player is inside. Every entering player body raises
// onTriggerEnter; the player remembered first raises onTriggerExit when it leaves (or is
// destroyed).
class PlayerTrigger : public Engine::Component, public Engine::ITriggerListener {
public:
    Engine::Event<> onTriggerEnter;
    Engine::Event<> onTriggerExit;

    PlayerCharacter* playerCharacter() const;
    bool isTriggered() const { return playerCharacter() != nullptr; }

    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;

private:
    RememberedPlayer m_activeCharacter;
};

class GroupTrigger;

// Several volumes acting as one: entered when the first member is occupied, left when the last
// one is freed.
class GroupTriggers : public Engine::Component {
public:
    Engine::Event<> onTriggerEnter;
    Engine::Event<> onTriggerExit;

    virtual void OnGroupTriggerEnter(GroupTrigger& groupTrigger, Engine::Collider& other);
    // `other` is null when the partner was destroyed.
    virtual void OnGroupTriggerExit(GroupTrigger& groupTrigger, Engine::Collider* other);

    std::size_t occupiedCount() const { return m_groupTriggers.size(); }

private:
    std::vector<Engine::Handle<GroupTrigger>> m_groupTriggers;
};

// One member volume; reports to its group (the nearest one among its ancestors unless set).
class GroupTrigger : public Engine::Component, public Engine::ITriggerListener {
public:
    Engine::Handle<GroupTriggers> m_groupTriggers;

    void Awake() override;
    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;
};

// A group that counts the characters inside (only those that open doors in buildings; with
// playerOnly, only the player).
class CharacterGroupTriggers : public GroupTriggers {
public:
    bool playerOnly = false;

    bool hasPlayer() const { return m_hasPlayer; }
    // A live character is listed.
    bool hasCharacterInside() const;

    void OnGroupTriggerEnter(GroupTrigger& groupTrigger, Engine::Collider& other) override;
    void OnGroupTriggerExit(GroupTrigger& groupTrigger, Engine::Collider* other) override;

private:
    Character* CountedCharacter(const Engine::Collider& other) const;
    // Forgets characters destroyed inside; true when one was.
    bool ForgetDestroyed();
    void RefreshHasPlayer();

    // One entry per report.
    std::vector<Engine::Handle<Character>> m_characters;
    bool m_hasPlayer = false;
};

} // namespace Tovel

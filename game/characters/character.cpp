#include "game/characters/character.h"

#include "engine/core/engine.h"
#include "game/characters/character_movement.h"
#include "game/data/game_datas.h"
#include "game/economy/inventory.h"
#include "game/world/player_afk.h"
#include "game/world/stack_manager.h"

namespace Tovel {

CharacterMovement* Character::characterMovement() const {
    return m_characterMovement.Get();
}

Inventory* Character::inventory() const {
    return m_characterInventory.Get();
}

StackManager* Character::stackManager() const {
    return m_stackManager.Get();
}

Engine::AnimatorComponent* Character::animator() const {
    const CharacterAnimation* animation = m_characterAnimation.Get();
    return animation != nullptr ? animation->animator.Get() : nullptr;
}

void Character::Awake() {
    // The callback may run after this character is gone.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<Character>(this)] {
        if (Character* character = self.Get()) {
            character->InitCharacter();
        }
    });
}

void Character::OnDisable() {
    Ride(false);
}

void Character::SetIsInTask(bool newState) {
    if (m_isInTask != newState) {
        m_isInTask = newState;
    }
}

void Character::Ride(bool /*ride*/) {}

void Character::InitCharacter() {
    if (m_isInitialized) {
        return;
    }
    m_isInitialized = true;
    if (CharacterAnimation* animation = m_characterAnimation.Get()) {
        animation->character = this;
    }
    if (StackManager* stack = m_stackManager.Get()) {
        stack->character = this;
    }
    if (CharacterMovement* movement = m_characterMovement.Get()) {
        movement->character = this;
    }
    LoadDefaultSkin();
}

void Character::LoadDefaultSkin() {
    LoadSkin(m_defaultSkin);
}

void Character::LoadSkin(const Engine::Template& newSkin) {
    if (Engine::GameObject* old = characterSkin.Get()) {
        Engine::Destroy(*old);
    }
    characterSkin.Reset();
    if (!newSkin) {
        return;
    }
    Engine::GameObject& skin = GetEngine().Instantiate(newSkin, &GetGameObject());
    characterSkin = skin;
    if (CharacterAnimation* animation = m_characterAnimation.Get()) {
        animation->animator = skin.FindInChildren<Engine::AnimatorComponent>();
    }
}

void PlayerCharacter::InitCharacter() {
    Character::InitCharacter();
    if (PlayerAFK* afk = m_characterAFK.Get()) {
        afk->character = this;
    }
}

} // namespace Tovel

/*
 * Sets characters up once the game data are ready and swaps the look they wear. Awake registers a
 * callback that leads to InitCharacter, which gives the helper components their link back and then
 * loads the default skin. Loading a skin replaces the old object and hands the new bones and
 * animator to the constraints, the animation holder and the event relay. The player's overrides
 * choose the equipped outfit, carry the hand and head targets over to it, and put the accessories
 * back on.
 */
#include "game/characters/character.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character_constraints.h"
#include "game/characters/character_movement.h"
#include "game/characters/character_skin.h"
#include "game/data/game_datas.h"
#include "game/economy/inventory.h"
#include "game/prefabs/skin_prefab.h"
#include "game/world/player_afk.h"
#include "game/world/stack_manager.h"

namespace Tovel {

CharacterSkin* Character::skin() const {
    return characterSkin.Get();
}

AnimationEventCallback* Character::animationEventCallback() const {
    return m_animationEventCallback.Get();
}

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
    // The call is virtual, so a subclass that gives Ride a meaning also dismounts here.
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
    // Set before the skin loads, so a second call returns early and does not build the skin twice.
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
    // Virtual: the player's override picks the equipped outfit here. It runs after the links
    // above, so the helpers already know their character when the skin arrives.
    LoadDefaultSkin();
}

void Character::LoadDefaultSkin() {
    LoadSkin(m_defaultSkin);
}

// The shown object is tracked apart from characterSkin, so a look whose template has no
// CharacterSkin is still removed at the next swap. An empty template removes the old look and
// leaves the character without one.
void Character::LoadSkin(const Engine::Template& newSkin) {
    if (Engine::GameObject* old = m_skinObject.Get()) {
        // The destroy waits for the end of the frame; the old look must not be drawn with the new.
        old->SetActive(false);
        Engine::Destroy(*old);
    }
    m_skinObject.Reset();
    Engine::GameObject* object =
        newSkin ? &GetEngine().Instantiate(newSkin, &GetGameObject()) : nullptr;
    m_skinObject = object;
    CharacterSkin* skin = object != nullptr ? object->GetComponent<CharacterSkin>() : nullptr;
    if (object != nullptr && skin == nullptr) {
        Engine::Log::Warning("Skin " + newSkin.GetName() +
                             " has no CharacterSkin: shown without bones, slots or hand and "
                             "head movement");
    }
    // Assigned before SetupConstraints, which reads the skin back through the character; in the
    // other order the constraints would be pointed at the old bones. It becomes null when the new
    // look has no CharacterSkin.
    characterSkin = skin;
    if (skin != nullptr) {
        skin->character = this;
    }
    if (CharacterConstraints* constraints = m_characterConstraints.Get()) {
        constraints->SetupConstraints();
    }
    // A CharacterSkin names its animator itself, and its answer stands even when null; the search
    // through the children is only for looks without that component.
    Engine::AnimatorComponent* skinAnimator =
        skin != nullptr     ? skin->animator.Get()
        : object != nullptr ? object->FindInChildren<Engine::AnimatorComponent>()
                            : nullptr;
    // Both holders are overwritten even with null, so neither goes on driving the animator of the
    // removed skin.
    if (CharacterAnimation* animation = m_characterAnimation.Get()) {
        animation->animator = skinAnimator;
    }
    if (AnimationEventCallback* relay = m_animationEventCallback.Get()) {
        relay->animator = skinAnimator;
    }
}

void PlayerCharacter::Awake() {
    Character::Awake();
    // The lambda holds a bare this, so the connection must not outlive the component; OnDestroy
    // clears it.
    m_connections += GameDatas::onEquipUnlockableContent.Connect(
        [this](const UnlockableContent& content) { OnEquip(content); });
}

void PlayerCharacter::OnDestroy() {
    m_connections.Clear();
}

void PlayerCharacter::OnEquip(const UnlockableContent& content) {
    // Nothing is worn yet at this point; InitCharacter later loads the outfit from the saved data.
    if (!isInitialized()) {
        return;
    }
    if (content.unlockableContentType == UnlockableContentType::CHARACTER_SKIN) {
        // The content only selects this branch. The outfit is read again from the saved data, so
        // those must already name the new one when the event is raised.
        LoadDefaultSkin();
        return;
    }
    CharacterSkin* shown = skin();
    if (shown == nullptr) {
        return;
    }
    // The first slot listing the accessory takes it and ends the search; content that no slot of
    // this skin lists changes nothing.
    for (const SkinAccessorySlot& slot : shown->accessorySlots) {
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            if (accessory.accessoryIdentifier == content.contentToLoad) {
                shown->ChangeAccessory(slot.accessorySlotIdentifier, content.contentToLoad);
                return;
            }
        }
    }
}

void PlayerCharacter::LoadDefaultSkin() {
    const UnlockableContent* outfit = ApplicationManager::isInitialized()
                                          ? ApplicationManager::datas().GetCurrentUnlockableContent(
                                                UnlockableContentType::CHARACTER_SKIN)
                                          : nullptr;
    // An outfit that is missing, not usable or without a content name falls back to the built-in
    // skin, so the player still gets a look.
    if (outfit == nullptr || !outfit->usable || outfit->contentToLoad.empty()) {
        Character::LoadDefaultSkin();
        return;
    }
    LoadSkin(Prefabs::SkinTemplate(outfit->contentToLoad));
}

void PlayerCharacter::LoadSkin(const Engine::Template& newSkin) {
    // A new outfit keeps gripping what the old one held (the hose nozzle, set at level load).
    const CharacterSkin* old = skin();
    // These values are copied out before the base call, because afterwards skin() returns the new
    // skin.
    const bool hadIK = old != nullptr && old->hasIK;
    const Engine::Handle<Engine::GameObject> rightHand =
        old != nullptr ? old->rightHandTarget : Engine::Handle<Engine::GameObject>{};
    const Engine::Handle<Engine::GameObject> leftHand =
        old != nullptr ? old->leftHandtarget : Engine::Handle<Engine::GameObject>{};
    const Engine::Handle<Engine::GameObject> look =
        old != nullptr ? old->headLookTarget : Engine::Handle<Engine::GameObject>{};
    Character::LoadSkin(newSkin);
    CharacterSkin* loaded = skin();
    // Targets are carried over only when the old skin used IK; otherwise the new skin keeps its
    // own settings.
    if (loaded != nullptr && hadIK) {
        loaded->hasIK = true;
        loaded->rightHandTarget = rightHand;
        loaded->leftHandtarget = leftHand;
        loaded->headLookTarget = look;
    }
    if (loaded == nullptr || !ApplicationManager::isInitialized()) {
        return;
    }
    // Accessories belong to the skin just built, so they have to be put on again after each swap.
    if (ApplicationManager::datas().unlockedSkinAccessories().Count() > 0) {
        loaded->LoadAccessoriesFromDatas();
    } else {
        loaded->LoadDefaultAccessories();
    }
}

void PlayerCharacter::InitCharacter() {
    // The base call comes first and already loads the skin, so the AFK helper gets its link only
    // after that.
    Character::InitCharacter();
    if (PlayerAFK* afk = m_characterAFK.Get()) {
        afk->character = this;
    }
}

} // namespace Tovel

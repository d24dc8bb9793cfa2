#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"

namespace Tovel {

class AnimationEventCallback;
class Character;
class CharacterConstraints;
class CharacterMovement;
class CharacterSkin;
class Inventory;
class PlayerAFK;
class StackManager;
struct UnlockableContent;

// Base of a character's helper components; `character` is set by Character::InitCharacter.
class CharacterBehaviour : public Engine::Component {
public:
    Engine::Handle<Character> character;
};

// Holds the animator of the character's current skin.
class CharacterAnimation : public CharacterBehaviour {
public:
    Engine::Handle<Engine::AnimatorComponent> animator;
};

// Every walking figure: a body with a collider, a movement component, an animation holder and
// a skin. It initialises once the saved data are ready.
class Character : public Engine::Component {
public:
    bool isInBuilding = false;
    // Built as a child by LoadDefaultSkin; its root carries a CharacterSkin.
    Engine::Template m_defaultSkin;
    Engine::Handle<CharacterSkin> characterSkin;
    Engine::Handle<CharacterConstraints> m_characterConstraints;
    Engine::Handle<AnimationEventCallback> m_animationEventCallback;
    Engine::Handle<CharacterMovement> m_characterMovement;
    Engine::Handle<Inventory> m_characterInventory;
    Engine::Handle<CharacterAnimation> m_characterAnimation;
    Engine::Handle<StackManager> m_stackManager;
    Engine::Handle<Engine::Collider> m_characterCollider;
    // Counted by character groups.
    bool openDoorInBuildings = true;

    CharacterSkin* skin() const;
    AnimationEventCallback* animationEventCallback() const;
    CharacterMovement* characterMovement() const;
    Inventory* inventory() const;
    CharacterAnimation* characterAnimation() const { return m_characterAnimation.Get(); }
    StackManager* stackManager() const;
    Engine::AnimatorComponent* animator() const;
    Engine::Collider* characterCollider() const { return m_characterCollider.Get(); }
    bool isInTask() const { return m_isInTask; }
    bool isInitialized() const { return m_isInitialized; }

    virtual void SetIsInTask(bool newState);
    // No effect in this game; called with false when disabled and before a teleport.
    virtual void Ride(bool ride);
    virtual void LoadDefaultSkin();
    // Replaces the shown skin by a new instance of `newSkin`, points the constraints at its
    // bones and hands its animator to the animation holder and the event relay.
    virtual void LoadSkin(const Engine::Template& newSkin);
    virtual void InitCharacter();

    // Registers InitCharacter with the game data's initialised callbacks.
    void Awake() override;
    void OnDisable() override;

private:
    bool m_isInTask = false;
    bool m_isInitialized = false;
    // The shown look's object, also when its template carries no CharacterSkin.
    Engine::Handle<Engine::GameObject> m_skinObject;
};

// The character the player steers.
class PlayerCharacter : public Character {
public:
    Engine::Handle<Engine::GameObject> m_headTransform;
    Engine::Handle<PlayerAFK> m_characterAFK;
    // Where the hose nozzle sits in the right hand.
    Engine::Handle<Engine::GameObject> hoseHandTransform;
    // This instance is the preview figure of the shop.
    bool inShopPreview = false;

    bool IsFighting() const { return m_isFighting; }
    // Also follows what the player equips: an outfit reloads the skin, a haircut or accessory
    // is worn in the skin's slot that holds it.
    void Awake() override;
    void OnDestroy() override;
    void InitCharacter() override;
    // The outfit equipped in the saved data (the built-in skin while there are none).
    void LoadDefaultSkin() override;
    // Then the accessories: the saved ones once any was ever unlocked, else the skin's defaults.
    void LoadSkin(const Engine::Template& newSkin) override;

private:
    void OnEquip(const UnlockableContent& content);

    bool m_isFighting = false;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel

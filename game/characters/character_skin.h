#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class Character;
class GameDatas;

// One accessory of a slot: its object on the skin is shown while it is the slot's choice.
struct SkinAccessory {
    std::string accessoryIdentifier;
    bool unlockedByDefault = false;
    Engine::Handle<Engine::GameObject> accessoryObject;
    std::string displayedSprite;
};

// A place on the skin (a hat, glasses, ...) showing one of its accessories, saved under
// accessorySlotIdentifier.
struct SkinAccessorySlot {
    std::string accessorySlotIdentifier;
    std::string displayedSprite;
    std::vector<SkinAccessory> skinAccessories;
};

// A character's look: the root of a skin template, with its animator, its bones by role and its
// accessory slots. It runs the hand and head inverse kinematics and forwards the animator's
// events to its character's relay.
class CharacterSkin : public Engine::Component {
public:
    enum class CharacterBodyPart {
        RightHand = 0,
        LeftHand = 1,
        Spine = 2,
        RightFoot = 3,
        LeftFoot = 4
    };

    std::map<CharacterBodyPart, Engine::Handle<Engine::GameObject>> bodypartsTransform;
    Engine::Handle<Engine::AnimatorComponent> animator;
    std::vector<SkinAccessorySlot> accessorySlots;
    bool hasIK = false;
    Engine::Handle<Engine::GameObject> rightHandTarget;
    Engine::Handle<Engine::GameObject> leftHandtarget;
    Engine::Handle<Engine::GameObject> headLookTarget;
    // The owner, set by Character::LoadSkin.
    Engine::Handle<Character> character;

    // The bone of a role, or null when the skin has none.
    Engine::GameObject* GetTransform(CharacterBodyPart characterBodyPart) const;
    // Takes the animator of its own object and maps each role to the first descendant, depth
    // first, whose name contains the role's name, compared without case.
    void SetupBodyparts();
    // Forwards an animation event to the owner's event relay.
    void OnEvent(const std::string& key) const;

    // The player's skin when no accessory was ever unlocked: shows the default accessories and
    // records them as unlocked and worn.
    void LoadDefaultAccessories();
    // Shows in each slot the saved choice, or nothing when the slot has no saved choice.
    void LoadAccessoriesFromDatas();
    // Unlocks and wears `item` in the first slot named `category`.
    void ChangeAccessory(std::string_view category, const std::string& item);
    // Wears a random accessory that differs from its slot's current one; the one worn, or null
    // when no slot has another accessory to offer.
    const SkinAccessory* ChangeRandomAccessory();

    // The hand and head goals, set on each inverse kinematics pass of the animator.
    void OnAnimatorIK(int layerIndex);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::ConnectionList m_connections;
};

} // namespace Tovel

/*
 * Finds a skin's bones, shows and saves its accessories, and passes its animator's events and
 * inverse kinematics passes on. SetupBodyparts fills the animator handle and the bone map. Awake
 * connects to the animator only if that handle is already set, so the handle must be filled first.
 * The accessory methods walk the slots, toggle the accessory objects and read or write the shared
 * game data, where a slot's identifier is the key to its unlocked list and its worn choice.
 * ChangeRandomAccessory only picks; the change itself goes through ChangeAccessory.
 */
#include "game/characters/character_skin.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character.h"
#include "game/data/game_datas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Tovel {

namespace {

using BodyPart = CharacterSkin::CharacterBodyPart;

// The array size must match the entries. A larger size would add a pair with role 0 (RightHand)
// and an empty name, and the search would then map RightHand to the first descendant that has a
// name.
constexpr std::array<std::pair<BodyPart, std::string_view>, 5> kBoneNames{{
    {BodyPart::RightHand, "RightHand"},
    {BodyPart::LeftHand, "LeftHand"},
    {BodyPart::Spine, "Spine"},
    {BodyPart::RightFoot, "RightFoot"},
    {BodyPart::LeftFoot, "LeftFoot"},
}};

// Finds "LeftHand" in "rig_lefthand_01". An empty part matches every text except an empty one.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    const auto lower = [](char c) {
        // The cast is needed because tolower is undefined for a negative char, which a non-ASCII
        // byte can be.
        return std::tolower(static_cast<unsigned char>(c));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// Each child, then that child's descendants, before the next child.
Engine::GameObject* FirstDescendantNamed(const Engine::GameObject& root, std::string_view part) {
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        Engine::GameObject& child = root.GetChild(i);
        // The child is tested before its own descendants, so a hand bone wins over finger bones
        // below it whose names also contain "RightHand". The root's own name is not tested.
        if (ContainsIgnoringCase(child.GetName(), part)) {
            return &child;
        }
        if (Engine::GameObject* found = FirstDescendantNamed(child, part)) {
            return found;
        }
    }
    return nullptr;
}

// An accessory without an object, or whose object is gone, is skipped, so callers need no check of
// their own.
void Show(const SkinAccessory& accessory, bool shown) {
    if (Engine::GameObject* object = accessory.accessoryObject.Get()) {
        object->SetActive(shown);
    }
}

// The saved data, once there are any: a skin shown before the data load (or in a test without
// them) still shows its accessories.
GameDatas* Datas() {
    return ApplicationManager::isInitialized() ? &ApplicationManager::datas() : nullptr;
}

// Keeps the slot's list free of repeats, so loading the defaults again does not make it grow.
void AddUnlocked(GameDatas& datas, const std::string& slot, const std::string& item) {
    std::vector<std::string>& unlocked = datas.unlockedSkinAccessories().GetOrAdd(slot).skins;
    if (std::find(unlocked.begin(), unlocked.end(), item) == unlocked.end()) {
        unlocked.push_back(item);
    }
}

} // namespace

// Null covers both a role that was never mapped and a bone that was not found or has since been
// destroyed.
Engine::GameObject* CharacterSkin::GetTransform(CharacterBodyPart characterBodyPart) const {
    const auto it = bodypartsTransform.find(characterBodyPart);
    return it != bodypartsTransform.end() ? it->second.Get() : nullptr;
}

void CharacterSkin::SetupBodyparts() {
    animator = GetGameObject().GetComponent<Engine::AnimatorComponent>();
    for (const auto& [part, name] : kBoneNames) {
        // A role without a matching bone is stored as a null handle, which also replaces a bone
        // found by an earlier call.
        bodypartsTransform[part] = FirstDescendantNamed(GetGameObject(), name);
    }
}

// Without an owner, or with an owner that has no relay, the event is dropped.
void CharacterSkin::OnEvent(const std::string& key) const {
    if (const Character* owner = character.Get()) {
        if (AnimationEventCallback* relay = owner->animationEventCallback()) {
            relay->OnEvent(key);
        }
    }
}

void CharacterSkin::Awake() {
    if (Engine::AnimatorComponent* skinAnimator = animator.Get()) {
        m_connections += skinAnimator->onAnimationEvent.Connect(
            [this](const std::string& key) { OnEvent(key); });
        m_connections +=
            skinAnimator->onAnimatorIK.Connect([this](int layer) { OnAnimatorIK(layer); });
    }
}

// Both handlers capture this, so they must be disconnected before the skin goes away.
void CharacterSkin::OnDestroy() {
    m_connections.Clear();
}

void CharacterSkin::LoadDefaultAccessories() {
    GameDatas* datas = Datas();
    for (const SkinAccessorySlot& slot : accessorySlots) {
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            // Runs for each accessory whether or not there are data, so one that is not a default
            // is hidden even if it was visible in the template.
            Show(accessory, accessory.unlockedByDefault);
            if (accessory.unlockedByDefault && datas != nullptr) {
                AddUnlocked(*datas, slot.accessorySlotIdentifier, accessory.accessoryIdentifier);
                datas->currentSkinAccessories().Set(slot.accessorySlotIdentifier,
                                                    accessory.accessoryIdentifier);
            }
        }
    }
    if (datas != nullptr) {
        datas->SetDirty(true);
    }
}

// Only changes what is visible and leaves the data as they are. A saved identifier that matches no
// accessory of the slot hides them all, as does the lack of data.
void CharacterSkin::LoadAccessoriesFromDatas() {
    const GameDatas* datas = Datas();
    for (const SkinAccessorySlot& slot : accessorySlots) {
        const std::string* worn =
            datas != nullptr ? datas->currentSkinAccessories().Find(slot.accessorySlotIdentifier)
                             : nullptr;
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            Show(accessory, worn != nullptr && accessory.accessoryIdentifier == *worn);
        }
    }
}

void CharacterSkin::ChangeAccessory(std::string_view category, const std::string& item) {
    if (category.empty()) {
        Engine::Log::Error("Null category");
        return;
    }
    const std::string slotName(category);
    GameDatas* datas = Datas();
    if (datas != nullptr) {
        // Unlike the default accessories, a change appends even an accessory already listed.
        datas->unlockedSkinAccessories().GetOrAdd(slotName).skins.push_back(item);
    }
    const auto slot =
        std::find_if(accessorySlots.begin(), accessorySlots.end(), [&](const auto& candidate) {
            return candidate.accessorySlotIdentifier == category;
        });
    // Without a slot of that name on this skin, the saved choice and the visible objects stay as
    // they are.
    if (slot == accessorySlots.end()) {
        return;
    }
    if (datas != nullptr) {
        datas->currentSkinAccessories().Set(slotName, item);
        // The player's choice must reach the file with the next save.
        datas->SetDirty(true);
    }
    for (const SkinAccessory& accessory : slot->skinAccessories) {
        Show(accessory, accessory.accessoryIdentifier == item);
    }
}

// Draws a slot first and an accessory second. With nothing worn in a slot every accessory counts
// as a change; with "a" worn out of "a" and "b", only "b" can be drawn.
const SkinAccessory* CharacterSkin::ChangeRandomAccessory() {
    const GameDatas* datas = Datas();
    const auto current = [&](const SkinAccessorySlot& slot) -> const std::string* {
        return datas != nullptr ? datas->currentSkinAccessories().Find(slot.accessorySlotIdentifier)
                                : nullptr;
    };
    const auto isChange = [](const SkinAccessory& accessory, const std::string* worn) {
        return worn == nullptr || accessory.accessoryIdentifier != *worn;
    };
    // Only slots that have something else to wear: drawing again and again in a slot whose only
    // accessory is already worn (or that has none) would never end.
    std::vector<const SkinAccessorySlot*> slots;
    for (const SkinAccessorySlot& slot : accessorySlots) {
        const std::string* worn = current(slot);
        if (std::any_of(slot.skinAccessories.begin(), slot.skinAccessories.end(),
                        [&](const SkinAccessory& a) { return isChange(a, worn); })) {
            slots.push_back(&slot);
        }
    }
    if (slots.empty()) {
        return nullptr;
    }
    Engine::Random& random = GetEngine().GetRandom();
    // Slots are drawn evenly whatever their size: given one slot with 1 choice and another with 3,
    // each slot has a chance of 1/2, so an accessory of the second has 1/6. The index relies on
    // Range leaving out its upper bound.
    const SkinAccessorySlot& slot =
        *slots[static_cast<std::size_t>(random.Range(0, static_cast<int>(slots.size())))];
    const std::string* worn = current(slot);
    std::vector<const SkinAccessory*> choices;
    for (const SkinAccessory& accessory : slot.skinAccessories) {
        if (isChange(accessory, worn)) {
            choices.push_back(&accessory);
        }
    }
    // The list cannot be empty here, since the slot was kept only because it has at least one
    // accessory that passes the same test.
    const SkinAccessory& chosen =
        *choices[static_cast<std::size_t>(random.Range(0, static_cast<int>(choices.size())))];
    ChangeAccessory(slot.accessorySlotIdentifier, chosen.accessoryIdentifier);
    // Points into accessorySlots, so it is valid only until that vector or the slot's own list is
    // changed.
    return &chosen;
}

void CharacterSkin::OnAnimatorIK(int /*layerIndex*/) {
    Engine::AnimatorComponent* skinAnimator = animator.Get();
    if (skinAnimator == nullptr || !hasIK) {
        return;
    }
    // A goal without a target gets weight 0 on each pass; otherwise the hand would keep reaching
    // for the last position after its target is gone.
    const auto reach = [skinAnimator](Engine::IKGoal goal, const Engine::GameObject* target) {
        if (target != nullptr) {
            skinAnimator->SetIKPositionWeight(goal, 1.0f);
            skinAnimator->SetIKPosition(goal, target->GetTransform().GetPosition());
        } else {
            skinAnimator->SetIKPositionWeight(goal, 0.0f);
            skinAnimator->SetIKRotationWeight(goal, 0.0f);
        }
    };
    reach(Engine::IKGoal::RightHand, rightHandTarget.Get());
    reach(Engine::IKGoal::LeftHand, leftHandtarget.Get());
    if (const Engine::GameObject* look = headLookTarget.Get()) {
        skinAnimator->SetLookAtPosition(look->GetTransform().GetPosition());
        skinAnimator->SetLookAtWeight(1.0f);
    } else {
        // Lets the head return to the animation once there is nothing to look at.
        skinAnimator->SetLookAtWeight(0.0f);
    }
}

} // namespace Tovel

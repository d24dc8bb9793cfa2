/*
 * Exercises a character's look in a booted game world, from bone lookup by name to the swap of one
 * look for another. Accessories sit in slots on the skin: a change switches their objects on or
 * off and records the result in the shared game data, as a list of unlocked identifiers and one
 * current identifier per slot. The tests therefore check both sides, the active flags on the
 * objects and the two maps behind ApplicationManager::datas(). Steps of the engine matter only for
 * the IK pass and for the removal of a replaced look; the other calls take effect at once.
 */
#include "engine/anim/parent_constraint.h"
#include "engine/physics/collider.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character_constraints.h"
#include "game/characters/character_skin.h"
#include "game/characters/ik_stare_at_player.h"
#include "game/prefabs/skin_prefab.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace Tovel {
namespace {

using BodyPart = CharacterSkin::CharacterBodyPart;
using Engine::GameObject;
using Engine::Vector3;

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling. The match is exact and case-sensitive, the root itself is not compared, and null
// means that no descendant has the name.
GameObject* Descendant(const GameObject& root, std::string_view name) {
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        GameObject& child = root.GetChild(i);
        if (child.GetName() == name) {
            return &child;
        }
        if (GameObject* found = Descendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

class CharacterSkinTest : public Testing::GameFixture {
protected:
    // The application manager is created before the boot, and Datas() goes through it, so a test
    // body can use the game data from its first line.
    void SetUp() override {
        CreateApplicationManager();
        Boot();
    }
    GameDatas& Datas() { return ApplicationManager::datas(); }
    // Every call instantiates another skin, but all of them share the one Datas(), which lets a
    // test save through one skin and load through another. The result is dereferenced unchecked,
    // so the template must carry a CharacterSkin on its root.
    CharacterSkin& Skin(std::string_view outfit = "outfit_gardener") {
        return *GetEngine()
                    .Instantiate(Prefabs::SkinTemplate(outfit))
                    .GetComponent<CharacterSkin>();
    }
    // Reads the object's own active flag, whatever its parents' state. An unknown identifier fails
    // the test as well as returning false; otherwise a misspelt name would satisfy an
    // EXPECT_FALSE.
    static bool Shown(const CharacterSkin& skin, std::string_view identifier) {
        for (const SkinAccessorySlot& slot : skin.accessorySlots) {
            for (const SkinAccessory& accessory : slot.skinAccessories) {
                if (accessory.accessoryIdentifier == identifier) {
                    return accessory.accessoryObject.Get()->IsActiveSelf();
                }
            }
        }
        ADD_FAILURE() << "no accessory " << identifier;
        return false;
    }
    // A slot without an entry gives an empty list, so the caller cannot tell it from a slot whose
    // list is empty.
    std::vector<std::string> Unlocked(const std::string& slot) {
        const SkinList* list = Datas().unlockedSkinAccessories().Find(slot);
        return list != nullptr ? list->skins : std::vector<std::string>{};
    }
    // Null means that the slot has no saved choice. Tests must establish that there is one before
    // they dereference the result.
    const std::string* Worn(const std::string& slot) {
        return Datas().currentSkinAccessories().Find(slot);
    }
};

TEST_F(CharacterSkinTest, BonesAreTheFirstDescendantsDepthFirstWhoseNameHoldsTheRole) {
    GameObject& root = GetEngine().CreateGameObject("Skin");
    GameObject& armature = root.CreateChild("Armature");
    // The role sits in the middle of this name, behind a prefix and before a suffix, so only a
    // substring match can find it. It is also two levels deeper than the later bone "Spine", which
    // a breadth-first search would return instead.
    GameObject& lower = armature.CreateChild("Hips").CreateChild("mixamorig:spine_lower");
    lower.CreateChild("LEFTHAND_end");
    root.CreateChild("Spine");
    GameObject& foot = root.CreateChild("Legs").CreateChild("RightFootIK");
    auto& animator = root.AddComponent<Engine::AnimatorComponent>();
    CharacterSkin& skin = root.AddComponent<CharacterSkin>();
    // Called by hand because no frame runs in this test; the lookups below read what it stores.
    skin.SetupBodyparts();

    EXPECT_EQ(skin.animator.Get(), &animator);
    EXPECT_EQ(skin.GetTransform(BodyPart::Spine), &lower)
        << "depth first and without case, before a later bone named exactly so";
    EXPECT_EQ(skin.GetTransform(BodyPart::LeftHand)->GetName(), "LEFTHAND_end");
    EXPECT_EQ(skin.GetTransform(BodyPart::RightFoot), &foot);
    EXPECT_EQ(skin.GetTransform(BodyPart::RightHand), nullptr);
    // No bone here matches the left foot anyway. Erasing its key checks that the lookup also
    // answers null when the map has no entry at all, rather than throwing.
    skin.bodypartsTransform.erase(BodyPart::LeftFoot);
    EXPECT_EQ(skin.GetTransform(BodyPart::LeftFoot), nullptr);
}

TEST_F(CharacterSkinTest, DefaultAccessoriesAreShownUnlockedAndWornOnce) {
    CharacterSkin& skin = Skin();
    skin.LoadDefaultAccessories();
    // The second load must leave the data as it was: the unlocked list for Hair still holds one
    // entry, not two.
    skin.LoadDefaultAccessories();
    EXPECT_TRUE(Shown(skin, "hair_short"));
    EXPECT_FALSE(Shown(skin, "hair_curly"));
    EXPECT_FALSE(Shown(skin, "acc_straw_hat"));
    EXPECT_EQ(Unlocked("Hair"), std::vector<std::string>{"hair_short"}) << "no duplicates";
    ASSERT_NE(Worn("Hair"), nullptr);
    EXPECT_EQ(*Worn("Hair"), "hair_short");
    // This outfit has no default in the Hat slot, so loading writes no choice for it instead of an
    // empty one.
    EXPECT_EQ(Worn("Hat"), nullptr);
    EXPECT_TRUE(Datas().dirty());
}

TEST_F(CharacterSkinTest, ChangingAnAccessoryShowsOnlyItInItsSlotAndIsSaved) {
    CharacterSkin& skin = Skin();
    skin.LoadDefaultAccessories();
    // Loading the defaults has already marked the data dirty. Without this reset the check after
    // the change would pass even if ChangeAccessory marked nothing.
    Datas().SetDirty(false);

    skin.ChangeAccessory("Hat", "acc_cap");
    EXPECT_TRUE(Shown(skin, "acc_cap"));
    EXPECT_TRUE(Shown(skin, "hair_short")) << "other slots keep theirs";
    EXPECT_TRUE(Datas().dirty());
    skin.ChangeAccessory("Hat", "acc_party_hat");
    EXPECT_TRUE(Shown(skin, "acc_party_hat"));
    EXPECT_FALSE(Shown(skin, "acc_cap"));
    skin.ChangeAccessory("Hat", "acc_party_hat");
    EXPECT_TRUE(Shown(skin, "acc_party_hat")) << "the current one again stays shown";
    // Each change appends to the unlocked list, even when the accessory is already in it: cap,
    // party hat and party hat again give three entries. Loading defaults differs, since it skips
    // an identifier that is already listed.
    EXPECT_EQ(Unlocked("Hat"),
              (std::vector<std::string>{"acc_cap", "acc_party_hat", "acc_party_hat"}));
    EXPECT_EQ(*Worn("Hat"), "acc_party_hat");

    // An empty slot name is logged as an error and changes nothing, although acc_cap does exist in
    // another slot.
    skin.ChangeAccessory("", "acc_cap");
    EXPECT_TRUE(GetLog().Contains("Null category", Engine::LogLevel::Error));
    EXPECT_TRUE(Shown(skin, "acc_party_hat"));

    // A second skin reads what the first saved; a slot without a saved choice is bare.
    CharacterSkin& other = Skin("outfit_raincoat");
    // Only the current choice is removed. The new skin must then leave hair_short hidden, which
    // shows that loading from the data does not fall back on a default.
    Datas().currentSkinAccessories().Remove("Hair");
    other.LoadAccessoriesFromDatas();
    EXPECT_TRUE(Shown(other, "acc_party_hat"));
    EXPECT_FALSE(Shown(other, "hair_short"));
    EXPECT_FALSE(Shown(other, "acc_sunglasses"));
}

// Slots of the skin (each a list of identifiers), the current choices, and what a random
// change may wear: none at all when no slot has anything else to offer.
TEST_F(CharacterSkinTest, ARandomAccessoryDiffersFromItsSlotsChoiceOrIsNone) {
    struct Case {
        const char* name;
        std::map<std::string, std::vector<std::string>> slots;
        std::map<std::string, std::string> worn;
        std::set<std::string> possible;
    };
    const std::vector<Case> cases = {
        {"no slots", {}, {}, {}},
        {"empty slot and a slot wearing its only choice",
         {{"Back", {}}, {"Hat", {"cap"}}},
         {{"Hat", "cap"}},
         {}},
        {"only choice not yet worn", {{"Back", {}}, {"Hat", {"cap"}}}, {}, {"cap"}},
        {"several choices",
         {{"Hat", {"cap", "crown", "straw"}}},
         {{"Hat", "crown"}},
         {"cap", "straw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& root = GetEngine().CreateGameObject("Skin");
        CharacterSkin& skin = root.AddComponent<CharacterSkin>();
        for (const auto& [slotName, items] : c.slots) {
            SkinAccessorySlot slot{slotName, "", {}};
            for (const std::string& item : items) {
                // Each accessory gets a child object of its own, because the test reads the active
                // flag of whichever one is chosen.
                slot.skinAccessories.push_back({item, false, root.CreateChild(item), ""});
            }
            skin.accessorySlots.push_back(slot);
        }
        std::set<std::string> drawn;
        // Sixty draws make a missed choice negligible: if cap and straw are equally likely, the
        // chance that one of them never appears is 2 in 2^60.
        for (int i = 0; i < 60; ++i) {
            // The current choices are restored before each draw, so that no earlier draw affects
            // the next. With crown worn only cap and straw may come up; if a drawn cap stayed
            // worn, crown would become possible too.
            Datas().currentSkinAccessories().Clear();
            for (const auto& [slot, item] : c.worn) {
                Datas().currentSkinAccessories().Set(slot, item);
            }
            if (const SkinAccessory* chosen = skin.ChangeRandomAccessory()) {
                drawn.insert(chosen->accessoryIdentifier);
                EXPECT_TRUE(chosen->accessoryObject.Get()->IsActiveSelf());
            } else {
                drawn.insert("<none>");
            }
        }
        // Equality of the sets checks both directions: nothing outside the possible choices was
        // drawn, and each of them came up at least once.
        EXPECT_EQ(drawn, c.possible.empty() ? std::set<std::string>{"<none>"} : c.possible);
    }
}

TEST_F(CharacterSkinTest, TheIKPassAimsTheHandsAndTheHeadAtTheirTargetsOnlyWithIK) {
    CharacterSkin& skin = Skin();
    GameObject& nozzle = GetEngine().CreateGameObject("Nozzle");
    nozzle.GetTransform().SetPosition({0.3f, 1.15f, 1.0f});
    GameObject& look = GetEngine().CreateGameObject("Look");
    look.GetTransform().SetPosition({3.0f, 1.6f, 3.0f});
    // The targets are set while hasIK is still off, so the first step shows that the flag alone
    // holds the IK back, not a missing target.
    skin.rightHandTarget = nozzle;
    skin.headLookTarget = look;
    GameObject& hand = *skin.GetTransform(BodyPart::RightHand);
    GameObject& leftHand = *skin.GetTransform(BodyPart::LeftHand);
    const Vector3 leftRest = leftHand.GetTransform().GetPosition();
    const Vector3 restHand = hand.GetTransform().GetPosition();
    Step();
    EXPECT_LT(Vector3::Distance(hand.GetTransform().GetPosition(), restHand), 1e-4f)
        << "without hasIK the hand follows the animation only";

    skin.hasIK = true;
    Step();
    // The hand's parent serves as the shoulder. Only directions are compared, so the arm need not
    // reach the nozzle; a dot product above 0.999 means that they differ by less than about 2.6
    // degrees.
    const Vector3 shoulder = hand.GetParent()->GetTransform().GetPosition();
    const Vector3 toHand = (hand.GetTransform().GetPosition() - shoulder).Normalized();
    const Vector3 toNozzle = (nozzle.GetTransform().GetPosition() - shoulder).Normalized();
    EXPECT_GT(Vector3::Dot(toHand, toNozzle), 0.999f);
    EXPECT_LT(Vector3::Distance(leftHand.GetTransform().GetPosition(), leftRest), 1e-4f)
        << "no left-hand target";
    const GameObject& head = *Descendant(skin.GetGameObject(), "Head");
    const Vector3 toLook =
        (look.GetTransform().GetPosition() - head.GetTransform().GetPosition()).Normalized();
    EXPECT_GT(Vector3::Dot(head.GetTransform().GetForward(), toLook), 0.999f);
    // Zero after the step means that the weight does not carry over, so the look-at has to be
    // requested again in each pass.
    EXPECT_FLOAT_EQ(skin.animator.Get()->GetLookAtWeight(), 0.0f) << "weights last one pass";
}

TEST_F(CharacterSkinTest, ALookWithoutSkinComponentIsStillShownAndReplacedWithAWarning) {
    GameObject& object = GetEngine().CreateGameObject("Figure");
    CharacterAnimation& animation = object.AddComponent<CharacterAnimation>();
    Character& character = object.AddComponent<Character>();
    character.m_characterAnimation = animation;
    // This look has an animator on a child but no CharacterSkin, so the character has to find the
    // animator by searching the children.
    character.LoadSkin(Engine::Template("Plain", [](GameObject& root) {
        root.CreateChild("Model").AddComponent<Engine::AnimatorComponent>();
    }));
    ASSERT_EQ(object.GetChildCount(), 1u);
    GameObject& plain = object.GetChild(0);
    EXPECT_EQ(character.skin(), nullptr);
    EXPECT_EQ(character.animator(), plain.FindInChildren<Engine::AnimatorComponent>());
    EXPECT_TRUE(GetLog().Contains("Skin Plain has no CharacterSkin", Engine::LogLevel::Warning));

    // The old object is switched off at once but stays valid until the next step, which is why its
    // flag can still be read through the reference here. After that step only the new look is left
    // as a child, and the reference must not be used.
    character.LoadSkin(Prefabs::SkinTemplate("outfit_overalls"));
    EXPECT_FALSE(plain.IsActiveSelf()) << "the plain look makes way";
    ASSERT_NE(character.skin(), nullptr);
    EXPECT_EQ(character.animator(), character.skin()->animator.Get());
    Step();
    EXPECT_EQ(object.GetChildCount(), 1u);
}

} // namespace
} // namespace Tovel

/*
 * Plays world 0 and checks what hangs on the player's skin: outfits, accessories, footsteps and
 * teleports. The outfit tests equip content through the shared game data and then read the effect
 * from the skin, its accessory slots and the constraint that carries the stack. The footstep and
 * teleport tests steer, let time pass, and read the recorded sounds, the events and the state of
 * the joystick. Timing matters throughout: some effects must show before another frame runs,
 * others only after a set delay.
 */
#include "engine/anim/parent_constraint.h"
#include "engine/canvas/canvas_system.h"
#include "game/app/fade_manager.h"
#include "game/app/logo_fade.h"
#include "game/audio/sound_player.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character_constraints.h"
#include "game/characters/character_skin.h"
#include "game/world/stack_manager.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/event_recorder.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using BodyPart = CharacterSkin::CharacterBodyPart;
using Engine::GameObject;
using Engine::Vector3;

class PlayerSkinTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        StartGame();
        LoadWorld(0);
        ASSERT_TRUE(Movement().ready());
    }
    // Asks the player each time, because equipping an outfit puts another object in place. A
    // reference taken before that still means the old skin.
    CharacterSkin& Skin() { return *Player().skin(); }
    Engine::ParentConstraint& Mount() {
        return *Player().stackManager()->GetGameObject().GetComponent<Engine::ParentConstraint>();
    }
    // The cast is unchecked: it holds only while the installed sound player is a
    // SilentSoundPlayer.
    SilentSoundPlayer& Sound() { return static_cast<SilentSoundPlayer&>(Sounds::Player()); }
};

TEST_F(PlayerSkinTest, AnEquippedOutfitReplacesTheSkinAndThePartsFollowItsBones) {
    CharacterSkin& first = Skin();
    // A handle reads as null once its object is destroyed, so it can still be asked at the end,
    // when the reference `first` can't.
    const Engine::Handle<CharacterSkin> firstHandle(&first);
    EXPECT_EQ(first.GetGameObject().GetName(), "outfit_gardener");
    EXPECT_EQ(Mount().GetSource(0).sourceTransform.Get(), first.GetTransform(BodyPart::Spine));

    // No frame runs between this call and the checks on both skins, so the swap has to be complete
    // when the call returns. The old skin is then only switched off, which is why `first` can
    // still be read.
    ApplicationManager::datas().SetCurrentUnlockableContent(UnlockableContentType::CHARACTER_SKIN,
                                                            2);
    CharacterSkin& second = Skin();
    ASSERT_NE(&second, &first);
    EXPECT_EQ(second.GetGameObject().GetName(), "outfit_raincoat");
    EXPECT_FALSE(first.GetGameObject().IsActiveSelf()) << "the old look is not drawn with the new";
    EXPECT_EQ(second.character.Get(), &Player());
    EXPECT_EQ(Player().animator(), second.animator.Get());
    EXPECT_EQ(Player().animationEventCallback()->animator.Get(), second.animator.Get());

    GameObject* spine = second.GetTransform(BodyPart::Spine);
    EXPECT_EQ(Mount().GetSource(0).sourceTransform.Get(), spine);
    EXPECT_FLOAT_EQ(Mount().GetSource(0).weight, 1.0f);
    const Vector3 before = Player().stackManager()->GetTransform().GetPosition();
    // Raises the bone by 0.3 in its parent's space. The stack rises by the same 0.3 in the world
    // only as long as the bones above are upright and unscaled.
    spine->GetTransform().SetLocalPosition(spine->GetTransform().GetLocalPosition() +
                                           Vector3{0.0f, 0.3f, 0.0f});
    Step();
    EXPECT_NEAR(Player().stackManager()->GetTransform().GetPosition().y - before.y, 0.3f, 1e-4f)
        << "the stack rides on the new skin's spine";
    Step();
    EXPECT_EQ(firstHandle.Get(), nullptr) << "the old skin is gone";
}

TEST_F(PlayerSkinTest, TheAccessoriesComeFromTheSaveOnceAnyWasUnlocked) {
    EXPECT_EQ(*ApplicationManager::datas().currentSkinAccessories().Find("Hair"), "hair_short")
        << "a first skin wears the defaults";
    // The hat is put on the current skin and the outfit changed afterwards, so the new skin can
    // know of the hat only through the saved accessories.
    Skin().ChangeAccessory("Hat", "acc_straw_hat");
    ApplicationManager::datas().SetCurrentUnlockableContent(UnlockableContentType::CHARACTER_SKIN,
                                                            3);
    // Counts over all the slots, so that an accessory shown too many fails the test as well as one
    // missing. Expected are the default hair and the hat, 2 in all.
    int shown = 0;
    for (const SkinAccessorySlot& slot : Skin().accessorySlots) {
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            if (accessory.accessoryObject.Get()->IsActiveSelf()) {
                ++shown;
                EXPECT_TRUE(accessory.accessoryIdentifier == "hair_short" ||
                            accessory.accessoryIdentifier == "acc_straw_hat")
                    << accessory.accessoryIdentifier;
            }
        }
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(PlayerSkinTest, EveryOutfitAndAccessoryOfTheContentsIsWornWhenEquipped) {
    GameDatas& datas = ApplicationManager::datas();
    // Outfits come first, so the haircuts and accessories are tried on the last outfit equipped.
    for (const auto type : {UnlockableContentType::CHARACTER_SKIN, UnlockableContentType::HAIRCUT,
                            UnlockableContentType::ACCESSORIES}) {
        for (const auto& content : datas.GetUnlockableContentArray(type)) {
            SCOPED_TRACE(content->name);
            // Without a name to load there is nothing to look for on the player.
            if (content->contentToLoad.empty()) {
                continue;
            }
            datas.SetCurrentUnlockableContent(*content);
            if (type == UnlockableContentType::CHARACTER_SKIN) {
                EXPECT_EQ(Skin().GetGameObject().GetName(), content->contentToLoad);
                continue;
            }
            // Stays false when no slot of the skin knows the identifier, so an accessory the
            // outfit lacks fails too.
            bool worn = false;
            for (const SkinAccessorySlot& slot : Skin().accessorySlots) {
                for (const SkinAccessory& accessory : slot.skinAccessories) {
                    if (accessory.accessoryIdentifier == content->contentToLoad) {
                        worn = accessory.accessoryObject.Get()->IsActiveSelf();
                        EXPECT_EQ(
                            *datas.currentSkinAccessories().Find(slot.accessorySlotIdentifier),
                            content->contentToLoad);
                    }
                }
            }
            EXPECT_TRUE(worn) << content->contentToLoad;
        }
    }
    // The loops above would pass on an empty list; this makes sure there were outfits to try.
    EXPECT_GE(datas.GetUnlockableContentArray(UnlockableContentType::CHARACTER_SKIN).size(), 4u);
}

TEST_F(PlayerSkinTest, WalkingPlaysFootstepsAtThePlayerNoCloserThanTheirInterval) {
    Steer({1.0f, 0.0f});
    Advance(2.0);
    Release();
    // Spots of the world play their own sounds too (a choice giver pops at load).
    auto steps = Sound().PlayedAtLocations();
    std::erase_if(steps, [](const auto& played) { return played.soundName != "Footstep"; });
    // Besides asking for enough steps, this keeps front() and back() below from being called on an
    // empty list.
    ASSERT_GE(steps.size(), 4u);
    for (const auto& step : steps) {
        EXPECT_EQ(step.source, steps.front().source) << "one source, reused";
        EXPECT_FLOAT_EQ(step.volumeMultiplier, 1.0f);
    }
    // No time has passed since the joystick was released, so the last footstep must lie close to
    // where the player is now.
    EXPECT_LT(Vector3::Distance(steps.back().location, Player().GetTransform().GetPosition()),
              0.5f);
    // Lets the player glide to a stop before the count is taken, as steps during the glide would
    // still add to it.
    Advance(2.0);
    const std::size_t still = Sound().PlayedAtLocations().size();
    Advance(1.0);
    EXPECT_EQ(Sound().PlayedAtLocations().size(), still) << "standing still makes no steps";
}

TEST_F(PlayerSkinTest, AFadedTeleportBlocksTouchesUntilTheSceneIsRevealedAndCutsTheCamera) {
    GetEngine().Instantiate(FadeManager::FadeManagerTemplate(true));
    Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({400.0f, 800.0f});
    Engine::GameObject* blocker =
        GetEngine().FindFirst<LogoFade>(true)->GetGameObject().FindChild("BlockModal");
    ASSERT_NE(blocker, nullptr);
    Advance(3.0);
    // The recorders are attached only after the three seconds above, so their counts of 1 cover
    // this teleport alone.
    Testing::EventRecorder<Vector3> warps(PlayerCharacterMovement::onFollowTargetWarped);
    Testing::EventRecorder<Vector3> teleports(PlayerCharacterMovement::onPlayerTeleport);

    Steer({1.0f, 0.0f});
    Advance(0.5);
    // Read just before the call, as the warp event is checked against the distance jumped.
    const Vector3 from = Player().GetTransform().GetPosition();
    const Vector3 to{-3.0f, 0.0f, 4.0f};
    bool black = false;
    Movement().Teleport(to, true, [&] { black = true; });
    EXPECT_TRUE(blocker->IsActiveInHierarchy());
    EXPECT_FALSE(InputManager::joystickIsMoving()) << "the joystick is let go at once";
    // The fade waits its delay (the configured duration), then runs for that duration.
    Advance(0.9);
    // Counted from the call: not yet black at 0.9 s, black and moved at 1.1 s, revealed at 2.3 s,
    // steering again at 2.5 s. Delay and fade each take the configured duration, so these times
    // fit one of about half a second and must change with it.
    EXPECT_FALSE(black);
    EXPECT_TRUE(blocker->IsActiveInHierarchy());
    Advance(0.2);
    EXPECT_TRUE(black);
    ASSERT_EQ(teleports.Count(), 1u);
    EXPECT_LT(Vector3::Distance(std::get<0>(teleports.Last()), to), 1e-4f);
    EXPECT_LT(Vector3::Distance(Player().GetTransform().GetPosition(), to), 0.5f)
        << "the joystick, let go at the arrival, steers on from there";
    ASSERT_EQ(warps.Count(), 1u);
    // The warp event carries the displacement, not the destination. The tolerance leaves room for
    // what the player still moves between the reading of `from` and the jump.
    EXPECT_LT(Vector3::Distance(std::get<0>(warps.Last()), to - from), 0.2f);
    EXPECT_TRUE(blocker->IsActiveInHierarchy()) << "still blocked while revealing";
    Advance(1.2);
    EXPECT_FALSE(blocker->IsActiveInHierarchy()) << "revealed, touches go through again";
    Advance(0.2);
    EXPECT_TRUE(InputManager::joystickIsMoving()) << "the held joystick steers again";
}

TEST_F(PlayerSkinTest, AnUnfadedTeleportMovesAtOnceAndLetsTheJoystickGoWhenDone) {
    bool black = false;
    Movement().Teleport({2.0f, 0.0f, 2.0f}, false, [&] { black = true; });
    // No frame has run since the call, so without a fade both the callback and the move happen
    // inside it.
    EXPECT_TRUE(black);
    EXPECT_LT(Vector3::Distance(Player().GetTransform().GetPosition(), {2.0f, 0.0f, 2.0f}), 1e-4f);
    EXPECT_EQ(Movement().cameraPositionOffset(), Vector3{});
    Steer({0.0f, 1.0f});
    Advance(0.3);
    EXPECT_TRUE(InputManager::joystickIsMoving());
}

} // namespace
} // namespace Tovel

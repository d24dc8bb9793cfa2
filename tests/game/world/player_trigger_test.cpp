/*
 * Checks that trigger volumes notice characters coming, going or being destroyed, and that the
 * player's idle timer runs, holds and restarts. The presence tests place bodies and colliders in
 * the world, set their positions and run steps, because enters and exits come out of the physics.
 * The idle tests need no bodies: they boot the application, advance time around the ten-second
 * delay and open or close screens through a UI manager.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character.h"
#include "game/screens/collection_panel.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/a_ui_manager.h"
#include "game/world/player_afk.h"
#include "game/world/player_trigger.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector3;

// Volumes and walkers at the world level: real colliders, real fixed steps.
class PresenceTest : public Testing::GameFixture {
protected:
    // The collider is a trigger, so it reports bodies without pushing them out. Callers add the
    // component under test to the returned object.
    Engine::GameObject& Volume(Vector3 at, float radius) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Volume");
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::SphereCollider>(radius).SetIsTrigger(true);
        return object;
    }
    // A body with a capsule and, optionally, a second collider on a child.
    template <typename C>
    C& Walker(Vector3 at, bool secondCollider = false) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Walker");
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::Rigidbody>();
        object.AddComponent<Engine::CapsuleCollider>(0.3f, 1.8f);
        // The child has no rigidbody of its own, so its collider belongs to the body on the root
        // and a volume meets two colliders with one owner.
        if (secondCollider) {
            Engine::GameObject& foot = object.CreateChild("Foot");
            foot.AddComponent<Engine::SphereCollider>(0.2f, Vector3{0.0f, -0.7f, 0.3f});
        }
        return object.AddComponent<C>();
    }
    // Jumps straight to the target, touching nothing on the way, then steps so that the physics
    // has reported the change before the caller checks it.
    void Move(Engine::Component& walker, Vector3 to) {
        walker.GetTransform().SetPosition(to);
        Step(2);
    }
};

TEST_F(PresenceTest, PlayerTriggerCountsEveryPlayerBodyInButOnlyTheRememberedOut) {
    PlayerTrigger& trigger = Volume({0, 0, 0}, 1.5f).AddComponent<PlayerTrigger>();
    int enters = 0;
    int exits = 0;
    auto a = trigger.onTriggerEnter.Connect([&] { ++enters; });
    auto b = trigger.onTriggerExit.Connect([&] { ++exits; });
    PlayerCharacter& player = Walker<PlayerCharacter>({10, 0, 0}, true);
    Character& other = Walker<Character>({0, 0, 10});
    // Runs with both walkers well outside the radius of 1.5, so the first move is a real entry.
    Step(2);
    Move(player, {0, 0, 0});
    EXPECT_EQ(enters, 2) << "two colliders of one player";
    EXPECT_TRUE(trigger.isTriggered());
    Move(other, {0.5f, 0, 0});
    EXPECT_EQ(enters, 2) << "a character that is not the player";
    Move(player, {10, 0, 0});
    // One exit answers two enters: when the first collider leaves, the remembered player is
    // cleared and the second goes unnoticed. Listeners must not expect the two counts to match.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(trigger.isTriggered());
}

TEST_F(PresenceTest, APlayerDestroyedInsideLeavesAndReadsAbsent) {
    PlayerTrigger& trigger = Volume({0, 0, 0}, 1.5f).AddComponent<PlayerTrigger>();
    int exits = 0;
    auto b = trigger.onTriggerExit.Connect([&] { ++exits; });
    PlayerCharacter& player = Walker<PlayerCharacter>({0, 0, 0});
    Step(2);
    ASSERT_TRUE(trigger.isTriggered());
    // The body never moves out, so the exit has to come from its destruction, and the trigger must
    // then read null instead of keeping a pointer to a destroyed player.
    Engine::Destroy(player.GetGameObject());
    Step(1);
    EXPECT_EQ(trigger.playerCharacter(), nullptr);
    EXPECT_EQ(exits, 1);
}

TEST_F(PresenceTest, GroupActsAsOneVolumeAcrossOverlappingMembers) {
    Engine::GameObject& groupObject = GetEngine().CreateGameObject("Group");
    CharacterGroupTriggers& group = groupObject.AddComponent<CharacterGroupTriggers>();
    // With a radius of 1.5 the members span -1.5 to 1.5 and 0.5 to 3.5 along x, so they overlap
    // between 0.5 and 1.5.
    for (float x : {0.0f, 2.0f}) {
        Engine::GameObject& member = groupObject.CreateChild("Member");
        member.GetTransform().SetPosition({x, 0, 0});
        member.AddComponent<Engine::SphereCollider>(1.5f).SetIsTrigger(true);
        member.AddComponent<GroupTrigger>();
    }
    int enters = 0;
    int exits = 0;
    auto a = group.onTriggerEnter.Connect([&] { ++enters; });
    auto b = group.onTriggerExit.Connect([&] { ++exits; });
    PlayerCharacter& player = Walker<PlayerCharacter>({-10, 0, 0});
    Character& shy = Walker<Character>({-10, 0, 5});
    shy.openDoorInBuildings = false;
    Step(2);
    // The three moves put the player in the first member only, then in both, then in the second
    // only. Counting per member would give extra enters and an exit on the way.
    Move(player, {-0.5f, 0, 0});
    Move(player, {1.0f, 0, 0});
    Move(player, {3.0f, 0, 0});
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(group.hasPlayer());
    Move(shy, {2.0f, 0, 0});
    EXPECT_EQ(enters, 1) << "a character that does not open doors is never counted";
    Move(player, {10, 0, 0});
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(group.hasPlayer());
    // The shy character still stands at x = 2, inside the second member, so it is left out of the
    // presence state as well as the signals.
    EXPECT_FALSE(group.hasCharacterInside());
}

class HomePanel final : public UI::AUIPanel {};
class NoticePopup final : public UI::AClosablePopup {};

// A screen authored inactive under the canvas.
template <typename T>
T& Screen(Engine::GameObject& canvas, const char* name) {
    // Switched off before the component is added, so the screen is not live until it is opened.
    Engine::GameObject& object = canvas.CreateChild(name);
    object.SetActive(false);
    Engine::EnsureRectTransform(object);
    return object.AddComponent<T>();
}

class IdleTest : public Testing::GameFixture {
protected:
    // The first call boots the application before it creates the component, and later calls return
    // the same one. The idle time therefore counts from the first call.
    PlayerAFK& Afk() {
        if (m_afk == nullptr) {
            CreateApplicationManager();
            Boot();
            m_afk = &GetEngine().CreateGameObject("Player").AddComponent<PlayerAFK>();
        }
        return *m_afk;
    }

private:
    PlayerAFK* m_afk = nullptr;
};

TEST_F(IdleTest, BecomesIdleOnceAfterTheDelayAndWakesOnReset) {
    PlayerAFK& afk = Afk();
    int starts = 0;
    int stops = 0;
    auto a = PlayerAFK::onPlayerStartAFK.Connect([&] { ++starts; });
    auto b = PlayerAFK::onPlayerStopAFK.Connect([&] { ++stops; });
    // The delay is 10 seconds: 9.9 stays short of it, and 0.2 more makes 10.1.
    Advance(9.9);
    EXPECT_FALSE(afk.IsAFK());
    Advance(0.2);
    EXPECT_TRUE(afk.IsAFK());
    Advance(5.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(afk.AFKTimer(), 10.0f) << "held at the threshold";
    afk.ResetAFKTimer();
    EXPECT_FALSE(afk.IsAFK());
    EXPECT_EQ(stops, 1);
}

// The timer holds while any popup or the collection is open and restarts from 0 when the last
// closes; the surfaces go through their UI manager as the game's screens do.
TEST_F(IdleTest, PausesWhileAPopupOrTheCollectionIsOpen) {
    PlayerAFK& afk = Afk();
    Engine::GameObject& canvas = GetEngine().CreateGameObject("UICanvas");
    // Inactive while it is put together, so the panels and the popup are registered before the
    // manager goes live.
    canvas.SetActive(false);
    canvas.AddComponent<Engine::Canvas>();
    Engine::EnsureRectTransform(canvas);
    UI::AUIManager& ui = canvas.AddComponent<UI::AUIManager>();
    ui.AddPanel(Screen<HomePanel>(canvas, "Home"));
    ui.AddPanel(Screen<CollectionPanel>(canvas, "Collection"));
    ui.AddPopup(Screen<NoticePopup>(canvas, "Notice"));
    canvas.SetActive(true);
    ui.OpenPanel<HomePanel>(0.0f, false, true, false, false, true);
    // Gives the timer something to lose: if closing the popup merely resumed it, it would read
    // well above 3 afterwards, not below 1.
    Advance(3.0);

    ui.OpenPopup<NoticePopup>(0.0f, false);
    Advance(20.0);
    EXPECT_FALSE(afk.IsAFK()) << "a popup is open";
    ui.CloseActivePopup(false);
    Advance(1.0);
    EXPECT_FALSE(ui.GetPopup<NoticePopup>()->GetGameObject().IsActiveSelf());
    EXPECT_LT(afk.AFKTimer(), 1.0f) << "counts again from 0";
    // The timer reads under 1 after a full second, so part of that second still counted as open.
    // At least 0.5 must have been counted for 9.5 more to reach the delay.
    Advance(9.5);
    EXPECT_TRUE(afk.IsAFK());

    afk.ResetAFKTimer();
    ui.OpenPanel<CollectionPanel>(0.0f, false, true, false, false, true);
    ui.OpenPopup<NoticePopup>(0.0f, false);
    Advance(1.0);
    // The popup closes first and leaves the collection open, so closing one surface must not
    // restart the timer while the other remains.
    ui.CloseActivePopup(false);
    Advance(20.0);
    EXPECT_FALSE(afk.IsAFK()) << "the collection is still open";
    // Going back closes the collection, the last open surface, and only now may the timer count
    // again.
    ui.Back(false);
    Advance(1.0);
    EXPECT_LT(afk.AFKTimer(), 1.0f);
    Advance(9.5);
    EXPECT_TRUE(afk.IsAFK());
}

} // namespace
} // namespace Tovel

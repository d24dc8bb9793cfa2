/*
 * Drives a hand-built CameraManager, with one game camera, one upgrade camera, a pivot and a
 * player, and checks which object is followed, at what zoom and with which priority. With no extra
 * target the game camera follows the player; adding a target switches it to the pivot, which
 * glides to a blend of the two and hands back to the player after removal. Most calls are static
 * and reach the manager made by the fixture. Results that ease in need steps before they can be
 * read, while counts, events and priorities change during the call.
 */
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera_component.h"
#include "game/camera/camera_manager.h"
#include "game/characters/character_movement.h"
#include "tests/support/event_recorder.h"
#include "tests/support/game_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector3;

class CameraManagerTest : public Testing::GameFixture {
protected:
    // The references are filled in before the first Step, so the manager's first update finds its
    // cameras, pivot and player. The upgrade camera is not in m_vCamList; here the manager knows
    // it through m_upgradeCamera alone.
    CameraManagerTest() {
        Engine::GameObject& root = GetEngine().CreateGameObject("Cameras");
        player = &GetEngine().CreateGameObject("CameraTarget");
        manager = &root.AddComponent<CameraManager>();
        game = &root.CreateChild("Game").AddComponent<Engine::VirtualCamera>();
        game->followOffset = offset;
        game->fieldOfView = 50.0f;
        game->SetPriority(10);
        custom = &root.CreateChild("Upgrade").AddComponent<Engine::VirtualCamera>();
        custom->fieldOfView = 30.0f;
        manager->m_vCamList.push_back(
            {"Game", true, CameraType::Game, Engine::Handle<Engine::VirtualCamera>(*game), {}, 0});
        manager->m_showedCamera = *game;
        manager->m_upgradeCamera = *custom;
        manager->m_dynamicTarget = root.CreateChild("Pivot");
        manager->m_defaultTarget = *player;
        Step();
    }
    Vector3 Pivot() const { return manager->m_dynamicTarget->GetTransform().GetPosition(); }

    // The offset is 15 long, since 144 + 81 = 225, which keeps the distances below easy to work
    // out.
    const Vector3 offset{0, 12, -9};
    Engine::GameObject* player = nullptr;
    CameraManager* manager = nullptr;
    Engine::VirtualCamera* game = nullptr;
    Engine::VirtualCamera* custom = nullptr;
};

TEST_F(CameraManagerTest, ATargetAndThePlayerShareThePivotAndTheZoom) {
    EXPECT_EQ(game->GetFollow(), player) << "the game camera follows the player at start";
    Engine::GameObject& post = GetEngine().CreateGameObject("Post");
    post.GetTransform().SetPosition({8, 0, 4});
    const CameraTarget target(post, 0.5f, 0.5f, 2.0f);
    CameraManager::AddTarget(target);
    // Targets are compared by value, so the second add changes nothing and the single RemoveTarget
    // below is enough to empty the list.
    CameraManager::AddTarget(target);
    EXPECT_EQ(manager->targetCount(), 1u) << "the same value twice is one target";
    EXPECT_EQ(game->GetFollow(), manager->m_dynamicTarget.Get());
    EXPECT_FLOAT_EQ(manager->zoom(), 1.5f);
    // Half-way between the player and the post, moved back by a third of the offset; the pivot
    // takes an eighth of the way each update.
    const Vector3 goal = Vector3{4, 0, 2} - offset / 3.0f;
    // The goal is (4, 0, 2) - (0, 4, -3) = (4, -4, 5). With the camera's own offset added, the
    // camera ends 10 from the midpoint instead of 15, which is the zoom of 1.5. Each update leaves
    // 7/8 of the way, so after 120 about a ten-millionth remains.
    Step(120);
    EXPECT_LT((Pivot() - goal).Magnitude(), 1e-3f);

    CameraManager::RemoveTarget(target);
    EXPECT_EQ(manager->targetCount(), 0u);
    // Samples the glide half-way through its 1.5 s; the further 0.8 s then ends just past it, at
    // 1.55 s. The zoom is already back at 1 while the pivot is still being followed.
    Advance(0.75);
    EXPECT_EQ(game->GetFollow(), manager->m_dynamicTarget.Get()) << "still gliding back";
    EXPECT_LT((Pivot() - Vector3{}).Magnitude(), (goal - Vector3{}).Magnitude());
    EXPECT_FLOAT_EQ(manager->zoom(), 1.0f);
    Advance(0.8);
    EXPECT_EQ(game->GetFollow(), player) << "after 1.5 s the player is followed directly";
}

TEST_F(CameraManagerTest, FarWidensTheFieldOfViewByATenthGradually) {
    CameraManager::SetFOV(FOVType::Far);
    EXPECT_FLOAT_EQ(CameraManager::GetTargetFOV(), 55.0f);
    // The target is 50 * 1.1 = 55, and the first update covers 5/16 of a degree, to about 50.31.
    // The long runs after it let the remainder shrink until the values compare equal as floats.
    Step();
    EXPECT_GT(game->fieldOfView, 50.0f);
    EXPECT_LT(game->fieldOfView, 51.0f) << "a sixteenth of the way per update";
    Step(200);
    EXPECT_FLOAT_EQ(game->fieldOfView, 55.0f);
    CameraManager::SetFOV(FOVType::Default);
    Step(200);
    EXPECT_FLOAT_EQ(game->fieldOfView, 50.0f);
}

TEST_F(CameraManagerTest, CustomCamerasTakeThePriorityAndGiveItBack) {
    // Showing the custom camera swaps the priorities: it takes the game camera's 10 and the game
    // camera drops to 0.
    manager->ShowUpgradeCamera();
    EXPECT_EQ(CameraManager::currentCamera(), CameraType::Custom);
    EXPECT_EQ(custom->GetPriority(), 10);
    EXPECT_EQ(game->GetPriority(), 0);
    // The request is dropped, not kept for later: the current setting stays Default, and the
    // target reported is the custom camera's own 30.
    CameraManager::SetFOV(FOVType::Far);
    EXPECT_EQ(CameraManager::currentFOV(), FOVType::Default) << "ignored with the custom camera";
    EXPECT_FLOAT_EQ(CameraManager::GetTargetFOV(), 30.0f);
    CameraManager::ReturnToGameCamera(true);
    EXPECT_EQ(CameraManager::currentCamera(), CameraType::Game);
    EXPECT_EQ(game->GetPriority(), 10);
    EXPECT_EQ(custom->GetPriority(), 0);
    EXPECT_EQ(game->GetFollow(), player) << "the follow target is kept";
}

TEST_F(CameraManagerTest, ShowTargetAddsItForItsTimeBetweenTwoEvents) {
    // The recorders must exist before ShowTarget, because the start event is raised inside that
    // call.
    Testing::EventRecorder<> started(CameraManager::onCameraShowTargetStart);
    Testing::EventRecorder<> ended(CameraManager::onCameraShowTargetEnd);
    CameraManager::ShowTarget(CameraTarget(Vector3{0, 0, 10}, 1.0f, 0.0f, 1.0f), 2.0f);
    EXPECT_EQ(started.Count(), 1u);
    EXPECT_EQ(manager->targetCount(), 1u);
    // The two samples, at 1.9 s and 2.1 s, bracket the 2 s show, so an end that comes early or
    // late fails.
    Advance(1.9);
    EXPECT_EQ(ended.Count(), 0u);
    EXPECT_GT(Pivot().z, 5.0f) << "the pivot moves to the shown point";
    Advance(0.2);
    EXPECT_EQ(ended.Count(), 1u);
    EXPECT_EQ(manager->targetCount(), 0u);
}

// Asked directly, or by the player's teleport.
TEST_F(CameraManagerTest, ACutPutsTheViewOnThePlayerAtOnce) {
    // Both ways of asking for a cut go through the same steps in the loop below and must give the
    // same result.
    const std::function<void()> cuts[] = {
        [] { CameraManager::CutToTarget(); },
        [] {
            PlayerCharacterMovement::onFollowTargetWarped.Raise(Vector3{30, 0, 30});
        },
    };
    Engine::GameObject& main = GetEngine().CreateGameObject("Main");
    main.AddComponent<Engine::CameraComponent>();
    main.AddComponent<Engine::CameraBrain>();
    // A soft follow leaves the camera well behind after one step, so arriving at once can be put
    // down to the cut.
    game->followSharpness = 2.0f;
    for (const std::function<void()>& cut : cuts) {
        player->GetTransform().SetPosition({});
        // Lets the slow camera settle at the origin again, so the second cut also starts from a
        // full jump of about 42 units.
        Step(600);
        player->GetTransform().SetPosition({30, 0, 30});
        Step();
        const Vector3 wanted = Vector3{30, 0, 30} + offset;
        // Checks that the jump alone has not brought the camera there; without this the check
        // after the cut could pass for nothing.
        EXPECT_GT((main.GetTransform().GetPosition() - wanted).Magnitude(), 5.0f);
        cut();
        Step();
        EXPECT_LT((main.GetTransform().GetPosition() - wanted).Magnitude(), 0.5f);
    }
}

} // namespace
} // namespace Tovel

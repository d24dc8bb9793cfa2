/*
 * Tests the fallback camera rig through the picture it produces: the view is read from the last
 * rendered frame, not from the rig's transform. The rig sits at its offset from a focus point,
 * which is the origin or a player found by searching, and glides when that point moves. A static
 * Level event lengthens the offset until it is raised again with false.
 */
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/camera/default_game_camera.h"
#include "game/world/level.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class DefaultGameCameraTest : public Testing::GameFixture {
protected:
    // The object is a reference and has to be bound in the initialiser list. Rendering is switched
    // on because View reads the last frame, so a Step is needed before it shows a change.
    DefaultGameCameraTest() : object(DefaultGameCamera::Create(GetEngine())) {
        GetEngine().SetRenderingEnabled(true);
    }
    DefaultGameCamera& Rig() { return *object.GetComponent<DefaultGameCamera>(); }
    Engine::Camera View() { return Engine::RenderSystem::Of(GetEngine()).LastFrame().camera; }

    Engine::GameObject& object;
};

TEST_F(DefaultGameCameraTest, LooksAtTheOriginWithoutAPlayerThenGlidesAfterOne) {
    Step();
    EXPECT_EQ(View().position, Rig().offset);
    const Engine::Vector3 forward = View().Forward();
    // Aims from the offset to a point lookHeight above the origin; 0.999 allows about 2.6 degrees
    // of error.
    const Engine::Vector3 toFocus = (Engine::Vector3{0, Rig().lookHeight, 0} - Rig().offset);
    EXPECT_GT(Engine::Vector3::Dot(forward, toFocus.Normalized()), 0.999f);
    EXPECT_EQ(Engine::RenderSystem::Of(GetEngine()).MainCamera(),
              object.GetComponent<Engine::CameraComponent>());

    // The player appears after the camera is already running, so the rig has to keep searching. A
    // bare object with this name is enough to be found.
    Engine::GameObject& player = GetEngine().CreateGameObject("Player");
    player.GetTransform().SetPosition({10, 0, 5});
    Advance(1.0); // found within the search interval, then glides
    const Engine::Vector3 goal = Engine::Vector3{10, 0, 5} + Rig().offset;
    // The start is about 11.2 units from the goal. After 1 s, search included, under 1 may remain,
    // but not exactly 0.
    EXPECT_LT((View().position - goal).Magnitude(), 1.0f);
    EXPECT_GT((View().position - goal).Magnitude(), 0.0f) << "glides, does not jump";
    Advance(2.0);
    EXPECT_LT((View().position - goal).Magnitude(), 0.01f);
    // The limit is looser than before because this direction leaves lookHeight out.
    EXPECT_GT(Engine::Vector3::Dot(View().Forward(), (-Rig().offset).Normalized()), 0.99f);

    // Gone: back to the origin.
    Engine::Destroy(player);
    Advance(3.0);
    EXPECT_LT((View().position - Rig().offset).Magnitude(), 0.01f);
}

// The new-world view pulls the camera back along its offset and lets it come back after.
TEST_F(DefaultGameCameraTest, TheNewWorldViewPullsBackUntilItEnds) {
    Advance(1.0);
    // Makes sure the camera is at rest first, so the movement that follows comes from the event.
    ASSERT_LT((View().position - Rig().offset).Magnitude(), 0.01f);
    Level::onNewWorldCamera.Raise(true);
    Advance(3.0);
    // Scaling the offset moves the camera along the line through the focus, so the distance
    // changes but the direction hardly does.
    EXPECT_LT((View().position - Rig().offset * Rig().newWorldOffsetScale).Magnitude(), 0.01f);
    EXPECT_GT(Engine::Vector3::Dot(View().Forward(), (-Rig().offset).Normalized()), 0.99f)
        << "still looking at the same point";
    Level::onNewWorldCamera.Raise(false);
    Advance(3.0);
    EXPECT_LT((View().position - Rig().offset).Magnitude(), 0.01f);
}

} // namespace
} // namespace Tovel

/*
 * Checks how lenses and follow distances adapt to the shape of the screen, first as plain
 * calculations and then on live components. FitToScreen turns an aspect ratio and two modes into a
 * lens size and a viewport, and FactorFor gives a distance factor. The component tests change the
 * backend's size, step the engine and read the camera that the resizer has written to.
 */
#include "engine/render/camera_component.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/follow_distance_fit.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

TEST(FitToScreen, CropsOrZoomsForWiderAndNarrowerScreens) {
    // With r as the smaller aspect divided by the larger, a wide screen crops to a width of r,
    // centred at (1 - 0.75) / 2 = 0.125, or zooms to 60 * 0.75 = 45. A narrow one crops to a
    // height of r or zooms to 60 / 0.8205 = 73.125. The third row shows that the narrow mode has
    // no effect on a wide screen. A matching aspect and an aspect of zero leave the lens and
    // viewport alone.
    const struct {
        float current;
        ResizeMode largest;
        ResizeMode narrow;
        Engine::ViewportRect viewport;
        float size;
    } cases[] = {
        // 3:4 is wider than 9:16: r = 0.75, a pillar box.
        {0.75f, ResizeMode::Crop, ResizeMode::None, {0.125f, 0.0f, 0.75f, 1.0f}, 60.0f},
        {0.75f, ResizeMode::Zoom, ResizeMode::None, {}, 45.0f},
        {0.75f, ResizeMode::None, ResizeMode::Zoom, {}, 60.0f},
        // 9:19.5 is narrower: r = 0.8205.
        {9.0f / 19.5f, ResizeMode::None, ResizeMode::Zoom, {}, 73.125f},
        {9.0f / 19.5f, ResizeMode::None, ResizeMode::Crop, {0.0f, 0.0897f, 1.0f, 0.8205f}, 60.0f},
        {0.5625f, ResizeMode::Crop, ResizeMode::Crop, {}, 60.0f},
        {0.0f, ResizeMode::Crop, ResizeMode::Zoom, {}, 60.0f},
    };
    for (const auto& c : cases) {
        const ResizeFit fit = FitToScreen(c.current, 9.0f / 16.0f, 60.0f, c.largest, c.narrow);
        EXPECT_NEAR(fit.size, c.size, 0.01f) << c.current;
        EXPECT_NEAR(fit.viewport.x, c.viewport.x, 1e-3f) << c.current;
        EXPECT_NEAR(fit.viewport.y, c.viewport.y, 1e-3f) << c.current;
        EXPECT_NEAR(fit.viewport.width, c.viewport.width, 1e-3f) << c.current;
        EXPECT_NEAR(fit.viewport.height, c.viewport.height, 1e-3f) << c.current;
    }
}

TEST(FollowDistanceFit, WiderScreensBringTheCameraCloserDownToAFloor) {
    // The factors match 0.5625 * 1.05 / aspect, held between 0.5 and 1. At 0.75 that is 0.7875; at
    // 16:9 it would be 0.332, so the floor of 0.5 applies; at 0.5625 it would be 1.05, so it stays
    // 1. An aspect of zero also gives 1.
    const struct {
        float current;
        float factor;
    } cases[] = {
        {9.0f / 21.0f, 1.0f}, {0.5625f, 1.0f},      {0.75f, 0.7875f},
        {1.0f, 0.590625f},    {16.0f / 9.0f, 0.5f}, {0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FollowDistanceFit::FactorFor(c.current, 0.5625f, 0.5f, 1.05f), c.factor, 1e-5f)
            << c.current;
    }
}

// The backend belongs to this class and is destroyed before the base fixture that owns the engine,
// so the destructor must detach it first. Its starting size of 900x1950 is the 9:19.5 of the table
// above.
class ResizerTest : public Testing::GameFixture {
protected:
    ResizerTest() { Engine::RenderSystem::Of(GetEngine()).SetBackend(&backend); }
    ~ResizerTest() override { Engine::RenderSystem::Of(GetEngine()).SetBackend(nullptr); }
    Engine::NullRenderBackend backend{{900.0f, 1950.0f}};
};

TEST_F(ResizerTest, RefitsWhenTheScreenChangesAndGivesTheLensBackWhenGone) {
    // Authored before it wakes, as in a scene.
    Engine::GameObject& o = GetEngine().CreateGameObject("Camera");
    // While the object is inactive the modes can be set before the resizer first runs. Activating
    // it fits the lens at once, which is why the next check needs no Step.
    o.SetActive(false);
    auto& camera = o.AddComponent<Engine::CameraComponent>();
    auto& resizer = o.AddComponent<Camera3DResizer>();
    resizer.largestResizeMode = ResizeMode::Crop;
    resizer.narrowResizeMode = ResizeMode::Zoom;
    o.SetActive(true);
    EXPECT_NEAR(camera.fieldOfView, 73.125f, 0.01f);
    EXPECT_EQ(resizer.ScreenWidth(), 900);
    // 1200x1600 is 3:4, so the crop applies. The lens returns to 60 and not to a multiple of
    // 73.125, because each fit starts from the target size and not from the previous result.
    backend.SetScreenSize({1200.0f, 1600.0f});
    Step();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_EQ(camera.viewport, (Engine::ViewportRect{0.125f, 0.0f, 0.75f, 1.0f}));
    resizer.SetFOV(40.0f);
    Step();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f) << "a new target size is fitted";
    // The narrow screen zooms the new target of 40 to 48.75. Only from there does reading 40 after
    // the resizer is destroyed prove that the lens was given back.
    backend.SetScreenSize({900.0f, 1950.0f});
    Step();
    Engine::Destroy(resizer);
    Step();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
}

TEST_F(ResizerTest, VirtualCameraKindsOnlyZoomTheirLens) {
    Engine::GameObject& o = GetEngine().CreateGameObject("VCam");
    auto& camera = o.AddComponent<Engine::VirtualCamera>();
    auto& resizer = o.AddComponent<VCamera3DResizer>();
    // 1242 / 2208 is 0.5625, the same 9:16 as in the table, so the expected numbers carry over.
    EXPECT_EQ(resizer.targetAspectRatio, (Engine::Vector2{1242.0f, 2208.0f}));
    Step();
    EXPECT_NEAR(camera.fieldOfView, 73.125f, 0.01f) << "narrow screens zoom by default";
    EXPECT_NEAR(resizer.FittedSize(), 73.125f, 0.01f);
    backend.SetScreenSize({1920.0f, 1080.0f});
    Step();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f) << "wide screens keep it by default";

    auto& flat = GetEngine().CreateGameObject("Flat").AddComponent<Engine::VirtualCamera>();
    auto& flatResizer = flat.GetGameObject().AddComponent<VCamera2DResizer>();
    // Asks for a crop on a wide screen. A zoom by the same ratio would shrink the size from 5 to
    // about 1.19, so an unchanged 5 shows that the crop is not replaced by a zoom.
    flatResizer.largestResizeMode = ResizeMode::Crop;
    flatResizer.SetOrtographicSize(5.0f);
    backend.SetScreenSize({2560.0f, 1080.0f});
    Step();
    EXPECT_FLOAT_EQ(flat.orthographicSize, 5.0f) << "no crop for a virtual camera";
}

} // namespace
} // namespace Tovel

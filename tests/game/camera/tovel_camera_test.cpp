/*
 * Checks how TovelCamera turns the camera's angles into a scroll of the sky texture. The first
 * test works the offset formulas with hand-picked numbers; the later ones run the engine on a null
 * backend and read the results from the sky material, the camera component and the last frame. The
 * fixture hands the render system its backend and creates the sky material before it adds the
 * component, because the tests expect the component to hold its own copy at once. The last test
 * looks at the pixels of the generated cloud texture.
 */
#include "engine/render/camera_component.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/app/application_manager.h"
#include "game/camera/tovel_camera.h"
#include "game/data/game_datas.h"
#include "tests/support/game_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

// The x offset is yaw * tiling / field of view: 180 * 2 / 90 = 4, and -90 is read as 270, so 270 *
// 1 / 90 = 3. A yaw of 360 wraps to 0, and a field of view of 0 must give 0 where the division has
// no result.
TEST(TovelCameraSkyMaths, OffsetsFollowYawPitchAndFieldOfView) {
    struct Case {
        float angle, tiling, fieldOfView, expected;
    };
    // x: a field of view's turn moves the sky by one tiling of tiles; yaw reads as 0 to 360.
    for (const Case& c : {Case{180, 2, 90, 4}, Case{90, 1, 60, 1.5f}, Case{-90, 1, 90, 3},
                          Case{360, 2, 90, 0}, Case{45, 2, 0, 0}}) {
        EXPECT_NEAR(TovelCamera::SkyXOffset(c.angle, c.tiling, c.fieldOfView), c.expected, 1e-4f)
            << "yaw " << c.angle << " tiling " << c.tiling << " fov " << c.fieldOfView;
    }
    // y: looking down moves the texture the other way; pitch reads as -180 to 180.
    for (const Case& c : {Case{30, 2, 60, -1}, Case{350, 3, 60, 0.5f}, Case{-15, 1, 60, 0.25f}}) {
        // The y offset is -pitch * tiling / field of view: 30 * 2 / 60 becomes -1, while 350 is
        // read as -10, so the result is 10 * 3 / 60 = 0.5.
        EXPECT_NEAR(TovelCamera::SkyYOffset(c.angle, c.tiling, c.fieldOfView), c.expected, 1e-4f)
            << "pitch " << c.angle;
    }
    EXPECT_NEAR(TovelCamera::HorizontalFieldOfView(90, 1), 90, 1e-3f);
    // The horizontal angle is 2 * atan(tan(vertical / 2) * aspect). For 60 degrees at 16:9,
    // tan(30) * 1.778 is about 1.026, whose arctangent is about 45.75, doubled to 91.49. An aspect
    // of 1 leaves the angle as it is.
    EXPECT_NEAR(TovelCamera::HorizontalFieldOfView(60, 16.0f / 9.0f), 91.4928f, 1e-3f);
    EXPECT_NEAR(TovelCamera::HorizontalFieldOfView(60, 9.0f / 16.0f), 35.9834f, 1e-3f);
}

class TovelCameraTest : public Testing::GameFixture {
protected:
    TovelCameraTest() : backend(Engine::Vector2{800.0f, 800.0f}) {
        Render().SetBackend(&backend);
        GetEngine().SetRenderingEnabled(true);
    }
    // The backend is a member of this class and is destroyed before the base fixture, so the
    // pointer is withdrawn here while the backend still exists.
    ~TovelCameraTest() override { Render().SetBackend(nullptr); }

    Engine::RenderSystem& Render() { return Engine::RenderSystem::Of(GetEngine()); }
    // A square screen and a 90 degree lens: the horizontal field of view is 90 too.
    Engine::GameObject& MakeCamera(bool waterfall = false) {
        Engine::GameObject& object = GetEngine().CreateGameObject("MainCamera");
        object.AddComponent<Engine::CameraComponent>().fieldOfView = 90.0f;
        object.GetTransform().SetEulerAngles({20.0f, 180.0f, 0.0f});
        // Must come before TovelCamera is added: the tests read the component's copy without a
        // step in between and compare it with this original.
        original = CreateCloudSky(Render(), {0.45f, 0.68f, 0.86f, 1.0f}, {2.0f, 2.0f});
        TovelCamera& sky = object.AddComponent<TovelCamera>();
        // Written after AddComponent has returned, so whatever the component does while it is
        // being added still sees its default settings.
        sky.m_waterfall = waterfall;
        sky.m_waterfallSpeed = 0.25f;
        return object;
    }

    Engine::NullRenderBackend backend;
    std::shared_ptr<Engine::ShaderMaterial> original;
};

TEST_F(TovelCameraTest, ScrollsItsOwnCopyOfTheSkyAndDrawsItBehindTheWorld) {
    Engine::GameObject& object = MakeCamera();
    const TovelCamera& sky = *object.GetComponent<TovelCamera>();
    ASSERT_NE(sky.SkyboxMaterial(), nullptr);
    EXPECT_NE(sky.SkyboxMaterial(), original) << "a copy, not the scene's original";
    EXPECT_EQ(Render().SkyMaterial(), sky.SkyboxMaterial());
    EXPECT_EQ(sky.SkyboxTextureTiling(), (Engine::Vector2{2.0f, 2.0f}));

    Step();
    EXPECT_NEAR(sky.XOffset(), 4.0f, 1e-3f);
    EXPECT_NEAR(sky.YOffset(), -(20.0f * 2.0f) / 90.0f, 1e-3f);
    Step();
    const auto& frameSky = Render().LastFrame().sky;
    ASSERT_TRUE(frameSky.has_value());
    EXPECT_EQ(frameSky->texture, original->GetTexture("_MainTex"));
    EXPECT_EQ(frameSky->tiling, (Engine::Vector2{2.0f, 2.0f}));
    EXPECT_NEAR(frameSky->offset.x, 4.0f, 1e-3f);
    EXPECT_NEAR(frameSky->offset.y, -(40.0f / 90.0f), 1e-3f);
    // The copy's x is about 4 by now, so a 0 here shows that the scroll did not reach the original
    // material.
    EXPECT_EQ(original->GetValues().GetVector("_Offset")->x, 0.0f) << "the original is untouched";

    // Turning scrolls the sky; a wider screen widens the view, so the same turn scrolls less.
    object.GetTransform().SetEulerAngles({20.0f, 90.0f, 0.0f});
    Step();
    EXPECT_NEAR(sky.XOffset(), 2.0f, 1e-3f);
    backend.SetScreenSize({1600.0f, 800.0f});
    Step();
    // At twice the width the horizontal view is 2 * atan(2), about 126.87 degrees, so the offset
    // drops from 2 to 180 / 126.87, about 1.42.
    EXPECT_NEAR(sky.XOffset(), 90.0f * 2.0f / TovelCamera::HorizontalFieldOfView(90, 2), 1e-3f);

    // Gone: the scene's own sky comes back.
    Engine::Destroy(object);
    Step();
    EXPECT_EQ(Render().SkyMaterial(), original);
}

TEST_F(TovelCameraTest, OffsetPropertiesWriteTheMaterialAndTheWaterfallFalls) {
    Engine::GameObject& object = MakeCamera(true);
    TovelCamera& sky = *object.GetComponent<TovelCamera>();
    sky.m_offsetSkyboxTexture = false; // only what is set by hand below
    // No step runs between these writes and the read below, so the setters must reach the material
    // directly.
    sky.XOffset(0.75f);
    sky.YOffset(-0.5f);
    const auto offset = sky.SkyboxMaterial()->GetValues().GetVector("_Offset");
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(offset->x, 0.75f);
    EXPECT_EQ(offset->y, -0.5f);

    sky.m_offsetSkyboxTexture = true;
    // A non-zero x is planted so that the check below can tell a write to y from one that replaces
    // the whole vector.
    sky.SkyboxMaterial()->GetValues().SetVector("_PreOffset", {0.3f, 0.0f, 0.0f, 0.0f});
    Advance(2.0);
    const auto pre = sky.SkyboxMaterial()->GetValues().GetVector("_PreOffset");
    ASSERT_TRUE(pre.has_value());
    EXPECT_EQ(pre->x, 0.3f) << "x kept";
    // The fall is checked against total game time: at 2 seconds it is 2 * 0.25 = 0.5. The lower
    // bound of 0.4 rules out a pass with both sides near 0.
    EXPECT_NEAR(pre->y, static_cast<float>(GetTime().GetTime()) * 0.25f, 1e-4f);
    EXPECT_GT(pre->y, 0.4f);
}

TEST_F(TovelCameraTest, DepthFlagFollowsTheSettingAndKeepsTheOthers) {
    Engine::GameObject& object = MakeCamera();
    Engine::CameraComponent& camera = *object.GetComponent<Engine::CameraComponent>();
    TovelCamera& sky = *object.GetComponent<TovelCamera>();
    EXPECT_EQ(camera.depthTextureMode, Engine::DepthTextureFlags::Depth) << "on by default";
    // Normals plays the part of a flag set elsewhere: SetCameraDepth may change the Depth bit but
    // must leave this one alone.
    camera.depthTextureMode |= Engine::DepthTextureFlags::Normals;
    sky.m_renderDepth = false;
    sky.SetCameraDepth();
    EXPECT_EQ(camera.depthTextureMode, Engine::DepthTextureFlags::Normals);
    sky.m_renderDepth = true;
    sky.SetCameraDepth();
    EXPECT_EQ(camera.depthTextureMode,
              Engine::DepthTextureFlags::Depth | Engine::DepthTextureFlags::Normals);
    Step();
    EXPECT_EQ(Render().LastFrame().camera.depthTextureMode, camera.depthTextureMode);
}

TEST_F(TovelCameraTest, ShadowsFollowTheSavedSetting) {
    // Shadows start off, so finding them on after Boot shows that the saved setting was applied.
    // The camera is made before the application manager, so it has to cope with data that become
    // ready later.
    Render().SetShadowsEnabled(false);
    MakeCamera();
    CreateApplicationManager();
    Boot();
    EXPECT_TRUE(Render().ShadowsEnabled()) << "the saved setting (on) applied once data are ready";
    ApplicationManager::datas().SetEnableShadow(false);
    EXPECT_FALSE(Render().ShadowsEnabled());
    ApplicationManager::datas().SetEnableShadow(true);
    EXPECT_TRUE(Render().ShadowsEnabled());
}

// The texture repeats across the screen: its opposite edges must meet without a seam, and it
// must hold clouds on the sky colour, not one flat colour.
TEST_F(TovelCameraTest, CloudTextureTilesAndHoldsClouds) {
    const auto material = CreateCloudSky(Render(), {0.45f, 0.68f, 0.86f, 1.0f}, {2.0f, 2.0f});
    // The colour and tiling differ from the first call, yet the same pointer must come back.
    EXPECT_EQ(CreateCloudSky(Render(), {}, {1.0f, 1.0f}), material) << "made once";
    const Engine::SpriteAsset* sprite =
        Render().Assets().FindSprite(material->GetTexture("_MainTex"));
    ASSERT_NE(sprite, nullptr);
    const Engine::Image& image = sprite->image;
    // Colour distance is the sum of the red, green and blue differences, with alpha left out: (10,
    // 20, 30) against (12, 15, 30) gives 2 + 5 + 0 = 7.
    const auto step = [](Engine::Color32 a, Engine::Color32 b) {
        return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) +
               std::abs(int(a.b) - int(b.b));
    };
    int worstSeam = 0;
    // One index walks the left and right edges as a row and the top and bottom edges as a column,
    // which relies on the image being square.
    for (int i = 0; i < image.width; ++i) {
        worstSeam = std::max(worstSeam, step(image.At(0, i), image.At(image.width - 1, i)));
        worstSeam = std::max(worstSeam, step(image.At(i, 0), image.At(i, image.height - 1)));
    }
    EXPECT_LT(worstSeam, 24);
    int skyPixels = 0;
    int cloudPixels = 0;
    for (const Engine::Color32 p : image.pixels) {
        // Red alone separates the two: the sky's 0.45 is about 115 of 255, below 125, while white
        // clouds lie above 190. Blended pixels in between count as neither.
        skyPixels += p.r < 125 ? 1 : 0;
        cloudPixels += p.r > 190 ? 1 : 0;
    }
    EXPECT_GT(skyPixels, static_cast<int>(image.pixels.size()) / 4);
    EXPECT_GT(cloudPixels, static_cast<int>(image.pixels.size()) / 20);
}

} // namespace
} // namespace Tovel

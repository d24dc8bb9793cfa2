/*
 * Checks how full-screen camera effects hand their settings to their shader materials, and how a
 * render frame collects them. The tests put effects on game objects, set public fields, then run
 * SetParameters, OnRenderImage or a whole BuildFrame. Results are read back from the material's
 * property block or from the frame's postEffects. The fields have to be set before the call that
 * writes them. The expected 1000 x 500 screen also fixes the aspect of 2 used for the projection.
 */
#include "engine/core/game_object.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/ui/camera_contrast_debug.h"
#include "game/ui/camera_grayscale_debug.h"
#include "game/ui/outline_effect.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::Color;
using Engine::Vector4;

class ScreenEffectTest : public Testing::CanvasFixture {};

TEST_F(ScreenEffectTest, OutlineWritesItsParametersAndAsksForDepthWithACamera) {
    Engine::GameObject& o = GetEngine().CreateGameObject("camera");
    o.SetActive(false);
    auto& outline = o.AddComponent<OutlineEffect>();
    EXPECT_EQ(outline.material.GetShader(), "Hidden/OutlineDepth");
    o.SetActive(true);
    EXPECT_FALSE(outline.RequiresDepthNormals()) << "no camera, no depth";

    outline.m_width = 8;
    outline.m_color = Color::Red();
    const Engine::ShaderMaterial* drawn = outline.OnRenderImage();
    ASSERT_EQ(drawn, &outline.material);
    const Engine::MaterialPropertyBlock& v = drawn->GetValues();
    EXPECT_EQ(v.GetFloat("_Width"), 8.0f);
    // This threshold and the scale below are not set by the test, so they pin the component's
    // defaults.
    EXPECT_EQ(v.GetFloat("_DepthThreshold"), 1.0f);
    EXPECT_EQ(v.GetFloat("_ThresholdScale"), 4.0f);
    EXPECT_EQ(v.GetColor("_Color"), Color::Red());
    EXPECT_EQ(v.GetVector("_ScreenRes"), (Vector4{1000, 500, 0, 0}));
    EXPECT_FALSE(v.Has("_ClipToView"));

    Engine::Camera camera;
    camera.fieldOfView = 40.0f;
    outline.m_camera = camera;
    // Starting from Depth shows that SetCameraDepth adds its flag to the mode: the result 3 still
    // contains the earlier bit, which a plain assignment would drop.
    outline.depthTextureMode = static_cast<std::uint8_t>(DepthTextureMode::Depth);
    outline.SetCameraDepth();
    EXPECT_TRUE(outline.RequiresDepthNormals());
    EXPECT_EQ(outline.depthTextureMode, 3u) << "other modes kept";
    outline.SetParameters();
    // v still refers to the material's own block, so it shows what the second SetParameters wrote,
    // including the matrix that was absent before a camera was set.
    const Engine::Matrix4 clipToView = *v.GetMatrix("_ClipToView");
    // The projection times its inverse must give the identity; 2.0 is the aspect 1000 / 500.
    const Engine::Matrix4 identity = camera.ProjectionMatrix(2.0f) * clipToView;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(identity(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
        }
    }
}

TEST_F(ScreenEffectTest, ArtCheckViewsWriteTheirShadersParameters) {
    Engine::GameObject& o = GetEngine().CreateGameObject("camera");
    auto& contrast = o.AddComponent<Camera_ContrastDebug>();
    contrast.m_threshold = 0.2f;
    contrast.m_width = 3;
    contrast.m_color = Color::Blue();
    contrast.SetParameters();
    EXPECT_EQ(contrast.material.GetShader(), "Hidden/ContrastDebugger");
    EXPECT_EQ(contrast.material.GetValues().GetFloat("_Threshold"), 0.2f);
    EXPECT_EQ(contrast.material.GetValues().GetFloat("_Width"), 3.0f);
    EXPECT_EQ(contrast.material.GetValues().GetColor("_Color"), Color::Blue());
    EXPECT_EQ(contrast.material.GetValues().GetVector("_ScreenRes"), (Vector4{1000, 500, 0, 0}));

    auto& grey = o.AddComponent<Camera_GrayscaleDebug>();
    grey.m_threshold = 0.4f;
    grey.m_debug = 1.0f;
    grey.OnRenderImage();
    EXPECT_EQ(grey.material.GetShader(), "Hidden/GrayscaleDebugger");
    // This shader's property is spelt _Treshold, unlike the contrast shader's _Threshold, and the
    // two names are not interchangeable.
    EXPECT_EQ(grey.material.GetValues().GetFloat("_Treshold"), 0.4f);
    EXPECT_EQ(grey.material.GetValues().GetFloat("_Debug"), 1.0f);
    EXPECT_TRUE(grey.material.HasProperty("_Treshold"));
}

TEST_F(ScreenEffectTest, EffectsOnTheMainCameraJoinTheFrameInTheOrderTheyWereEnabled) {
    Engine::RenderSystem& render = Engine::RenderSystem::Of(GetEngine());
    Engine::GameObject& other = GetEngine().CreateGameObject("Other");
    // The lower priority leaves Main as the main camera, so the contrast effect here must stay out
    // of the frame; otherwise three passes would be listed.
    other.AddComponent<Engine::CameraComponent>().priority = -5;
    other.AddComponent<Camera_ContrastDebug>();
    Engine::GameObject& main = GetEngine().CreateGameObject("Main");
    main.AddComponent<Engine::CameraComponent>().fieldOfView = 35.0f;
    auto& outline = main.AddComponent<OutlineEffect>();
    auto& grey = main.AddComponent<Camera_GrayscaleDebug>();
    grey.m_debug = 1.0f;
    render.BuildFrame();
    const auto& passes = render.LastFrame().postEffects;
    ASSERT_EQ(passes.size(), 2u) << "only the main camera's effects";
    EXPECT_EQ(passes[0].shader, "Hidden/OutlineDepth");
    EXPECT_EQ(passes[1].shader, "Hidden/GrayscaleDebugger");
    EXPECT_EQ(passes[1].values.GetFloat("_Debug"), 1.0f);
    // The test never assigns m_camera or calls SetCameraDepth, so both results must come from
    // BuildFrame.
    ASSERT_TRUE(outline.m_camera.has_value()) << "the outline takes the frame's camera";
    EXPECT_EQ(outline.m_camera->fieldOfView, 35.0f);
    EXPECT_TRUE(outline.RequiresDepthNormals());
    EXPECT_TRUE(passes[0].values.Has("_ClipToView"));

    grey.SetEnabled(false);
    // The pass list belongs to the last built frame, so a disabled effect leaves it at the next
    // build.
    render.BuildFrame();
    EXPECT_EQ(render.LastFrame().postEffects.size(), 1u);
}

} // namespace
} // namespace Tovel::UI

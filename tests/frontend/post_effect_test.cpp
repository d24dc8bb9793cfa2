/*
 * Renders one small scene under different lists of post effects and checks single pixels of what
 * is read back. The scene, camera and overlay stay fixed while the effect list is replaced before
 * each draw, so a changed pixel is the work of the passes. World points are projected through the
 * frame's own camera to find their pixels, and a first draw without effects supplies the overlay
 * colour to compare with.
 */
#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"
#include "frontend/gles_renderer.h"
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Tovel::Frontend {
namespace {

using namespace Engine;

using PostEffects = Smoke::SmallScreenTest;

// From straight above: a red box standing on green ground. The passes are drawn over the world,
// the overlay over them.
TEST_F(PostEffects, GreyOutlineAndContrastPassesChangeTheWorldButNotTheOverlay) {
    // Outside the child the body ends here, before the renderer is asked for.
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();
    RenderAssets assets;
    const MeshId ground = assets.RegisterMesh(Primitives::Plane(40.0f, 40.0f));
    const MeshId box = assets.RegisterMesh(Primitives::Box({2.0f, 2.0f, 2.0f}));
    Material green;
    green.baseColor = {0.1f, 0.8f, 0.1f, 1.0f};
    // Unlit, so the base colours reach the screen without shading and the thresholds below can be
    // set from them; red copies this setting.
    green.lit = false;
    Material red = green;
    red.baseColor = {0.9f, 0.1f, 0.1f, 1.0f};

    RenderFrame frame;
    frame.camera.position = {0.0f, 12.0f, 0.0f};
    frame.camera.rotation = Quaternion::LookRotation(Vector3::Down(), Vector3::Forward());
    frame.camera.fieldOfView = 40.0f;
    frame.light.shadows = false;
    frame.meshes.push_back({ground, green, Matrix4::Identity(), {}, false});
    // The box is 2 high and centred at height 1, so it stands on the ground with its top at height
    // 2, where the checks sample it.
    frame.meshes.push_back({box, red, Matrix4::Translate({0.0f, 1.0f, 0.0f}), {}, false});
    OverlayQuad corner;
    corner.rect = {0.0f, 0.0f, 20.0f, 20.0f};
    corner.color = {0.0f, 0.0f, 1.0f, 1.0f};
    frame.AddOverlay(corner);

    const Vector2 size = renderer->ScreenSize();
    // Captures the frame by reference, so each call renders whatever effects are set at that
    // moment. The pixels are read before the frame is ended.
    const auto draw = [&] {
        renderer->BeginFrame();
        renderer->Submit(frame, assets);
        Image picture;
        EXPECT_TRUE(renderer->ReadPixels(picture));
        renderer->EndFrame();
        return picture;
    };
    const auto at = [&](const Image& picture, Vector3 world) {
        const Vector3 p = frame.camera.WorldToScreen(world, size);
        // Screen y counts from the bottom and picture rows from the top, hence the flip: in a
        // picture 100 high, y = 30 is row 69.
        return picture.At(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))
            .ToColor();
    };
    // Taken before any effect is set. The corner quad covers 20 x 20 pixels at the bottom left, so
    // a point 5 in from both edges is well inside it.
    const Color overlayPixel = draw().At(5, static_cast<int>(size.y) - 5).ToColor();

    PostEffect grey{"Hidden/GrayscaleDebugger", {}};
    grey.values.SetFloat("_Treshold", 0.0f);
    grey.values.SetFloat("_Debug", 0.0f);
    frame.postEffects = {grey};
    const Image greyed = draw();
    const Color boxGrey = at(greyed, {0.0f, 2.0f, 0.0f});
    // Ungreyed, red and green would be 0.8 apart here.
    EXPECT_NEAR(boxGrey.r, boxGrey.g, 2.0f / 255.0f) << "the red box in grey";
    EXPECT_NEAR(boxGrey.g, boxGrey.b, 2.0f / 255.0f);
    EXPECT_EQ(greyed.At(5, static_cast<int>(size.y) - 5).ToColor(), overlayPixel)
        << "the overlay is drawn over the passes, untouched";

    PostEffect outline{"Hidden/OutlineDepth", {}};
    outline.values.SetFloat("_Width", 16.0f);
    outline.values.SetFloat("_DepthThreshold", 1.0f);
    outline.values.SetFloat("_ThresholdScale", 4.0f);
    outline.values.SetColor("_Color", Color::Black());
    outline.values.SetVector("_ScreenRes", {size.x, size.y, 0.0f, 0.0f});
    // Inverts the projection for the same aspect ratio the scene is drawn with; another ratio
    // would not match the depths on screen.
    outline.values.SetMatrix("_ClipToView",
                             frame.camera.ProjectionMatrix(size.x / size.y).Inverse());
    frame.postEffects = {outline};
    const Image outlined = draw();
    // This point is on the rim of the box's top. Seen from height 12, the depth jumps there from
    // 10 on the box to 12 on the ground.
    const Color edge = at(outlined, {1.0f, 2.0f, 0.0f});
    EXPECT_LT(edge.r + edge.g + edge.b, 0.1f) << "a black line where the box top meets the ground";
    EXPECT_GT(at(outlined, {0.0f, 2.0f, 0.0f}).r, 0.8f) << "the box's middle keeps its colour";
    EXPECT_GT(at(outlined, {5.0f, 0.0f, 3.0f}).g, 0.7f) << "the open ground too";

    // Both, one over the other: flat areas marked in blue, then all of it in grey.
    PostEffect contrast{"Hidden/ContrastDebugger", {}};
    contrast.values.SetFloat("_Width", 2.0f);
    contrast.values.SetFloat("_Threshold", 0.05f);
    contrast.values.SetColor("_Color", {0.0f, 0.0f, 1.0f, 1.0f});
    contrast.values.SetVector("_ScreenRes", {size.x, size.y, 0.0f, 0.0f});
    // The order matters: pure blue turned grey is 0.114, the weight of blue in the usual luma
    // formula, while the green ground greyed alone would be about 0.51.
    frame.postEffects = {contrast, grey};
    const Color flatGround = at(draw(), {5.0f, 0.0f, 3.0f});
    EXPECT_NEAR(flatGround.b, 0.114f, 3.0f / 255.0f) << "blue, then grey";
}

} // namespace
} // namespace Tovel::Frontend

/*
 * Draws the same scene with shadows off and on and compares the brightness of chosen ground points
 * with values worked out by hand from the light. Points that no shadow may change are checked in
 * both pictures; the rest show one shadow, two overlapping ones and the ground beyond them. The
 * posts' positions, their height and the sun's angle fix where the shadows end, so changing one of
 * these means choosing the sample points again.
 */
#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"
#include "frontend/gles_renderer.h"
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <gtest/gtest.h>
#include <string>

namespace Tovel::Frontend {
namespace {

using namespace Engine;

using Shadows = Smoke::SmallScreenTest;

// Seen from straight above with the sun at 45 degrees from the left: two tall posts whose
// shadows overlap on the ground to their right, and an unlit patch in the nearer post's
// shadow.
TEST_F(Shadows, FallOnTheGroundOnceAndKeepOffUnlitSurfaces) {
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();

    RenderAssets assets;
    const MeshId ground = assets.RegisterMesh(Primitives::Plane(40.0f, 40.0f));
    const MeshId post = assets.RegisterMesh(Primitives::Box({0.5f, 3.0f, 0.5f}));
    const MeshId patch = assets.RegisterMesh(Primitives::Plane(0.6f, 0.6f));
    Material grey;
    grey.baseColor = {0.6f, 0.6f, 0.6f, 1.0f};
    Material unlit;
    unlit.baseColor = {0.5f, 0.5f, 0.5f, 1.0f};
    unlit.lit = false;

    RenderFrame frame;
    frame.camera.position = {0.0f, 12.0f, 0.0f};
    frame.camera.rotation = Quaternion::LookRotation(Vector3::Down(), Vector3::Forward());
    // Parallel view rays straight down make each post hide just its own footprint, so the sides of
    // the posts never cover the ground points sampled.
    frame.camera.projection = CameraProjection::Orthographic;
    frame.camera.orthographicSize = 4.0f;
    // Normalised, the downward part is 0.70711, which is the sun's share on flat ground in the
    // expected value below.
    frame.light.direction = Vector3{1.0f, -1.0f, 0.0f}.Normalized();
    frame.light.ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    frame.meshes.push_back({ground, grey, Matrix4::Identity(), {}, false});
    // Shadows from x = -2.25 to 1.25 and from -1.25 to 2.25 (3 high, sun at 45 degrees).
    for (const float x : {-2.0f, -1.0f}) {
        frame.meshes.push_back({post, grey, Matrix4::Translate({x, 1.5f, 0.0f}), {}, true});
    }
    // Raised by 0.01 so that it does not lie in the same plane as the ground. It spans x from 0.2
    // to 0.8.
    frame.meshes.push_back({patch, unlit, Matrix4::Translate({0.5f, 0.01f, 1.0f}), {}, false});
    // Reaches the patch's row too.
    frame.meshes.push_back({post, grey, Matrix4::Translate({-2.0f, 1.5f, 1.0f}), {}, true});

    const auto draw = [&](bool shadows) {
        frame.light.shadows = shadows;
        renderer->BeginFrame();
        renderer->Submit(frame, assets);
        Image picture;
        EXPECT_TRUE(renderer->ReadPixels(picture));
        renderer->EndFrame();
        return picture;
    };
    const Vector2 size = renderer->ScreenSize();
    const auto brightness = [&](const Image& picture, Vector3 world) {
        const Vector3 p = frame.camera.WorldToScreen(world, size);
        const int x = static_cast<int>(p.x), y = picture.height - 1 - static_cast<int>(p.y);
        // Reading red is enough, as every surface here is grey.
        return picture.At(x, y).ToColor().r;
    };
    const Image lit = draw(false), shaded = draw(true);
    // About 0.664 in the sun and 0.24 in shadow, where the ambient light alone remains.
    const float sunlit = 0.6f * (0.4f + 0.70711f), inShadow = 0.6f * 0.4f;
    // Three steps of an 8-bit channel, to allow for rounding.
    constexpr float tolerance = 3.0f / 255.0f;
    for (const Image* picture : {&lit, &shaded}) {
        EXPECT_NEAR(brightness(*picture, {3.0f, 0.0f, 0.0f}), sunlit, tolerance) << "open ground";
        EXPECT_NEAR(brightness(*picture, {0.5f, 0.0f, 1.0f}), 0.5f, tolerance) << "unlit patch";
    }
    EXPECT_NEAR(brightness(lit, {0.5f, 0.0f, 0.0f}), sunlit, tolerance) << "shadows off";
    // The left post's shadow ends at 1.25, so at 1.75 just the one from the post at -1 is left.
    EXPECT_NEAR(brightness(shaded, {1.75f, 0.0f, 0.0f}), inShadow, tolerance)
        << "one post's shadow";
    // The same value as under a single shadow: overlapping must not darken the ground twice.
    EXPECT_NEAR(brightness(shaded, {0.5f, 0.0f, 0.0f}), inShadow, tolerance)
        << "two shadows overlap";
    EXPECT_NEAR(brightness(shaded, {2.75f, 0.0f, 0.0f}), sunlit, tolerance) << "past the shadows";
}

} // namespace
} // namespace Tovel::Frontend

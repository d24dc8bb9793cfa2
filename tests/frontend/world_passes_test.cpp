#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"
#include "frontend/gles_renderer.h"
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <gtest/gtest.h>

namespace Tovel::Frontend {
namespace {

using namespace Engine;

using WorldPasses = Smoke::SmallScreenTest;

// Seen from straight above: ground over the left half of the view, a pale glass pane over the
// middle. The sky fills only what nothing covers, and the glass blends over the sky too.
TEST_F(WorldPasses, SkyFillsOnlyTheUncoveredViewBehindTransparentSurfaces) {
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();
    RenderAssets assets;
    const MeshId plane = assets.RegisterMesh(Primitives::Plane(1.0f, 1.0f));
    const Color skyColor{1.0f, 0.0f, 1.0f, 1.0f};
    const SpriteId skyTexture = assets.RegisterSprite(Image(2, 2, skyColor.ToColor32()));
    Material ground{{0.2f, 0.6f, 0.2f, 1.0f}, {}, false, false};
    Material glass{{1.0f, 1.0f, 1.0f, 0.5f}, {}, false, true};

    RenderFrame frame;
    frame.camera.position = {0.0f, 12.0f, 0.0f};
    frame.camera.rotation = Quaternion::LookRotation(Vector3::Down(), Vector3::Forward());
    frame.camera.projection = CameraProjection::Orthographic;
    frame.camera.orthographicSize = 4.0f;
    frame.camera.clearColor = Color::Black();
    frame.light.shadows = false;
    frame.sky = SkyDraw{skyTexture, {2.0f, 2.0f}, {}, {}};
    frame.meshes.push_back({plane,
                            ground,
                            Matrix4::Translate({-5.0f, 0.0f, 0.0f}) * Matrix4::Scale({10, 1, 20}),
                            {},
                            false});
    frame.meshes.push_back({plane,
                            glass,
                            Matrix4::Translate({0.0f, 1.0f, 0.0f}) * Matrix4::Scale({2, 1, 2}),
                            {},
                            false});

    renderer->BeginFrame();
    renderer->Submit(frame, assets);
    Image picture;
    ASSERT_TRUE(renderer->ReadPixels(picture));
    renderer->EndFrame();
    const Vector2 size = renderer->ScreenSize();
    const auto at = [&](Vector3 world) {
        const Vector3 p = frame.camera.WorldToScreen(world, size);
        return picture.At(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y))
            .ToColor();
    };
    constexpr float tolerance = 2.0f / 255.0f;
    const auto expectNear = [&](Color got, Color want, const char* where) {
        EXPECT_NEAR(got.r, want.r, tolerance) << where;
        EXPECT_NEAR(got.g, want.g, tolerance) << where;
        EXPECT_NEAR(got.b, want.b, tolerance) << where;
    };
    expectNear(at({-3.0f, 0.0f, 0.0f}), ground.baseColor, "the ground hides the sky");
    expectNear(at({3.0f, 0.0f, 0.0f}), skyColor, "open view");
    expectNear(at({0.5f, 1.0f, 0.0f}), Color{1.0f, 0.5f, 1.0f, 1.0f}, "glass over the sky");
    expectNear(at({-0.5f, 1.0f, 0.0f}), Color{0.6f, 0.8f, 0.6f, 1.0f}, "glass over the ground");
}

} // namespace
} // namespace Tovel::Frontend

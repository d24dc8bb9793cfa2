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
    RenderAssets assets;
    const MeshId plane = assets.RegisterMesh(Primitives::Plane(1.0f, 1.0f));
    const Color skyColor{1.0f, 0.0f, 1.0f, 1.0f};
    const SpriteId skyTexture = assets.RegisterSprite(Image(2, 2, skyColor.ToColor32()));
    Material ground{{0.2f, 0.6f, 0.2f, 1.0f}, {}, false, false};
    Material glass{{1.0f, 1.0f, 1.0f, 0.5f}, {}, false, true};

    RenderFrame frame;
    frame.camera = TopDownCamera(4.0f);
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

    const Image picture = DrawFrame(frame, assets);
    const auto at = [&](Vector3 world) {
        return ColorAt(picture, frame, world);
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

// Under a full-screen panel the frame shows the clear colour and the overlay only: no world,
// no world text, no pass over the world; a camera's view into a texture is still drawn.
TEST_F(WorldPasses, ACoveredWorldDrawsOnlyTheOverlayAndTheViewsIntoTextures) {
    if (!IsChild()) {
        return;
    }
    RenderAssets assets;
    const MeshId plane = assets.RegisterMesh(Primitives::Plane(1.0f, 1.0f));
    const SpriteId target = assets.RegisterRenderTarget(8, 8);
    Material ground{{0.2f, 0.6f, 0.2f, 1.0f}, {}, false, false};

    RenderFrame frame;
    frame.camera = TopDownCamera(4.0f);
    frame.camera.clearColor = Color::Black();
    frame.light.shadows = false;
    frame.meshes.push_back({plane, ground, Matrix4::Scale({20, 1, 20}), {}, false});
    frame.worldTexts.push_back({{0.0f, 0.0f, 0.0f}, "+5", Color::White(), 24.0f, {}});
    frame.postEffects.push_back({"Hidden/GrayscaleDebugger", {}});
    OffscreenView view{target, 8, 8, TopDownCamera(4.0f), {}};
    view.meshes = frame.meshes;
    frame.offscreenViews.push_back(view);
    OverlayQuad corner;
    corner.rect = {0.0f, 0.0f, 20.0f, 20.0f};
    corner.color = {0.0f, 0.0f, 1.0f, 1.0f};
    frame.AddOverlay(corner);

    const auto expectNear = [](Color got, Color want, const char* where) {
        EXPECT_NEAR(got.r, want.r, 2.0f / 255.0f) << where;
        EXPECT_NEAR(got.g, want.g, 2.0f / 255.0f) << where;
        EXPECT_NEAR(got.b, want.b, 2.0f / 255.0f) << where;
    };
    const Image open = DrawFrame(frame, assets);
    const RenderStats openStats = Renderer()->Stats();
    const Color grey = ColorAt(open, frame, {3.0f, 0.0f, 3.0f});
    EXPECT_NEAR(grey.r, grey.g, 2.0f / 255.0f) << "uncovered, the world is drawn in grey";
    EXPECT_GT(grey.g, 0.3f);
    frame.worldCovered = true;
    const Image covered = DrawFrame(frame, assets);
    const RenderStats stats = Renderer()->Stats();
    expectNear(ColorAt(covered, frame, {0.0f, 0.0f, 0.0f}), Color::Black(), "no world, no text");
    expectNear(covered.At(5, covered.height - 5).ToColor(), Color::Blue(), "the overlay");
    EXPECT_EQ(stats.offscreenViews, 1);
    EXPECT_EQ(stats.worldTexts, 0);
    EXPECT_LT(stats.drawCalls, openStats.drawCalls);
    EXPECT_EQ(stats.drawCalls, 2) << "the view into the texture and the overlay";
}

// A white plane at the middle of the view, sunless, so only the ambient light and the rim show:
// facing up it takes the sky's ambient, facing down the ground's, tilted a blend of the two and,
// seen at a slant, a rim of sky light growing with the cube of how edge-on it is to the view,
// evenly over the whole face however large it is.
TEST_F(WorldPasses, AmbientLightIsAHemisphereWithARimOnSlantedFaces) {
    if (!IsChild()) {
        return;
    }
    RenderAssets assets;
    const MeshId plane = assets.RegisterMesh(Primitives::Plane(20.0f, 20.0f));
    const Color sky{0.5f, 0.6f, 0.7f, 1.0f}, ground{0.3f, 0.2f, 0.1f, 1.0f};
    struct Case {
        const char* name;
        float tiltDegrees; // about the z axis; 180 faces down
        bool fromBelow;    // the camera looks straight at the plane from above, or below
        float rim;
        Color want;
    };
    // Tilted 60 degrees the normal is (-0.866, 0.5, 0): it looks three quarters up, and towards
    // the camera above half way, so the rim counts (1 - 0.5) cubed.
    const Color tilted = Color::Lerp(ground, sky, 0.75f);
    const Case cases[] = {
        {"facing up", 0.0f, false, 1.0f, sky},
        {"facing down", 180.0f, true, 1.0f, ground},
        {"tilted, no rim", 60.0f, false, 0.0f, tilted},
        {"tilted, rim",
         60.0f,
         false,
         1.0f,
         {tilted.r + sky.r * 0.125f, tilted.g + sky.g * 0.125f, tilted.b + sky.b * 0.125f, 1}},
    };
    for (const Case& c : cases) {
        RenderFrame frame;
        frame.camera = TopDownCamera(2.0f);
        if (c.fromBelow) {
            frame.camera.position.y = -frame.camera.position.y;
            frame.camera.rotation = Quaternion::LookRotation(Vector3::Up(), Vector3::Forward());
        }
        frame.light.shadows = false;
        frame.light.intensity = 0.0f;
        frame.light.ambient = sky;
        frame.light.groundAmbient = ground;
        frame.light.rim = c.rim;
        frame.meshes.push_back(
            {plane, {}, Matrix4::Rotate(Quaternion::Euler(0.0f, 0.0f, c.tiltDegrees)), {}, false});
        const Color got = ColorAt(DrawFrame(frame, assets), frame, Vector3::Zero());
        EXPECT_NEAR(got.r, c.want.r, 3.0f / 255.0f) << c.name;
        EXPECT_NEAR(got.g, c.want.g, 3.0f / 255.0f) << c.name;
        EXPECT_NEAR(got.b, c.want.b, 3.0f / 255.0f) << c.name;
    }
}

// From straight above: contact patches on lit ground darken it most at their middle and not at
// all past their radius; one over an unlit patch leaves it alone; without shadows none is drawn.
TEST_F(WorldPasses, ContactShadowsDarkenLitGroundSoftlyUnderTheirMiddle) {
    if (!IsChild()) {
        return;
    }
    RenderAssets assets;
    const MeshId plane = assets.RegisterMesh(Primitives::Plane(1.0f, 1.0f));
    Material ground{{0.8f, 0.8f, 0.8f, 1.0f}, {}, false, false};
    ground.lit = true;
    Material unlit{{0.5f, 0.5f, 0.5f, 1.0f}, {}, false, false};

    RenderFrame frame;
    frame.camera = TopDownCamera(4.0f);
    frame.light.intensity = 0.0f;
    frame.light.ambient = Color::White();
    frame.light.rim = 0.0f;
    frame.light.shadowHeight = 0.03f;
    frame.meshes.push_back({plane, ground, Matrix4::Scale({20, 1, 20}), {}, false});
    frame.meshes.push_back({plane,
                            unlit,
                            Matrix4::Translate({3.0f, 0.01f, 0.0f}) * Matrix4::Scale({2, 1, 2}),
                            {},
                            false});
    frame.contactShadows = {{{-2.0f, 0.03f, 0.0f}, 1.0f, 0.5f}, {{3.0f, 0.03f, 0.0f}, 1.0f, 0.5f}};

    const auto draw = [&](bool shadows) {
        frame.light.shadows = shadows;
        return DrawFrame(frame, assets);
    };
    const auto red = [&](const Image& picture, Vector3 world) {
        return ColorAt(picture, frame, world).r;
    };
    const Image with = draw(true), without = draw(false);
    constexpr float tolerance = 3.0f / 255.0f;
    EXPECT_NEAR(red(without, {-2.0f, 0.0f, 0.0f}), 0.8f, tolerance) << "shadows off";
    const float middle = red(with, {-2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(middle, 0.8f * 0.5f, 0.04f) << "half as bright at the middle";
    const float halfway = red(with, {-1.5f, 0.0f, 0.0f});
    EXPECT_GT(halfway, middle + tolerance) << "softer towards the edge";
    EXPECT_LT(halfway, 0.8f - tolerance);
    EXPECT_NEAR(red(with, {-0.8f, 0.0f, 0.0f}), 0.8f, tolerance) << "past the radius";
    EXPECT_NEAR(red(with, {3.0f, 0.0f, 0.0f}), 0.5f, tolerance) << "the unlit patch";
}

// Four flat triangles round the middle of a square, each its own colour, as the faceted models
// are built: drawn with their corners shared, every one still shows its own colour to its edges.
TEST_F(WorldPasses, FacetsSharingCornersKeepTheirOwnColours) {
    if (!IsChild()) {
        return;
    }
    const Color colours[] = {{1.0f, 0.0f, 0.0f, 1.0f},
                             {0.0f, 1.0f, 0.0f, 1.0f},
                             {0.0f, 0.0f, 1.0f, 1.0f},
                             {1.0f, 1.0f, 0.0f, 1.0f}};
    const Vector3 square[] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    Mesh fan;
    for (std::size_t i = 0; i < 4; ++i) {
        for (const Vector3 p : {Vector3{}, square[(i + 1) % 4], square[i]}) {
            fan.triangles.push_back(static_cast<std::int32_t>(fan.vertices.size()));
            fan.vertices.push_back(p);
            fan.normals.push_back(Vector3::Up());
            fan.uv.push_back({});
            fan.colors.push_back(colours[i]);
        }
    }
    RenderAssets assets;
    const MeshId mesh = assets.RegisterMesh(fan);
    RenderFrame frame;
    frame.camera = TopDownCamera(4.0f);
    frame.light.shadows = false;
    frame.meshes.push_back(
        {mesh, Material{Color::White(), {}, false, false}, Matrix4::Identity(), {}, false});

    const Image picture = DrawFrame(frame, assets);
    constexpr float tolerance = 2.0f / 255.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        // Near the shared middle corner and near the outer edge of each triangle.
        const Vector3 edge = (square[i] + square[(i + 1) % 4]) * 0.5f;
        for (const float along : {0.15f, 0.9f}) {
            const Color got = ColorAt(picture, frame, edge * along);
            EXPECT_NEAR(got.r, colours[i].r, tolerance) << "triangle " << i << " at " << along;
            EXPECT_NEAR(got.g, colours[i].g, tolerance) << "triangle " << i << " at " << along;
            EXPECT_NEAR(got.b, colours[i].b, tolerance) << "triangle " << i << " at " << along;
        }
    }
}

} // namespace
} // namespace Tovel::Frontend

/*
 * Checks the store of meshes and sprites, then the step that groups a frame's mesh draws, and last
 * the backend that only counts. Assets are registered for an id and looked up by it; damaged input
 * is repaired with a log entry, and a change raises the asset's version. BuildMeshBatches takes a
 * RenderFrame and those assets and fills a reusable list of opaque and transparent batches. The
 * null backend reports its counts once a frame has ended.
 */
#include "engine/core/log.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"

#include <gtest/gtest.h>
#include <tuple>

namespace Tovel::Engine {
namespace {

TEST(RenderAssets, DamagedMeshIsMendedNotRejected) {
    LogCapture log;
    RenderAssets assets;
    Mesh bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bad.normals = {{0, 0, 1}}; // wrong length
    // Read in threes: 0 1 2 is good, 0 2 7 points past the three vertices, -1 0 1 is negative, and
    // the last 2 has no partners. The two bad triples are the "2 dropped" in the log.
    bad.triangles = {0, 1, 2, 0, 2, 7, -1, 0, 1, 2};
    const MeshId id = assets.RegisterMesh(bad);
    const MeshAsset* a = assets.FindMesh(id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mesh.triangles, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(a->mesh.normals.size(), 3u);
    EXPECT_EQ(a->mesh.colors, std::vector<Color>(3, Color::White()));
    EXPECT_EQ(a->mesh.uv.size(), 3u);
    // The bounds are taken per axis over all vertices, so this corner need not be a vertex itself.
    EXPECT_EQ(a->boundsMax, (Vector3{1, 1, 0}));
    EXPECT_TRUE(log.Contains("2 dropped", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("normals", LogLevel::Warning));

    // An update keeps the id and raises the version from 1 to 2, so a holder of the id can tell
    // that the contents changed.
    assets.UpdateMesh(id, Primitives::Box());
    EXPECT_EQ(assets.FindMesh(id)->version, 2u);
    EXPECT_EQ(assets.FindMesh(id)->mesh.TriangleCount(), 12u);
    assets.UpdateMesh(MeshId{99}, Primitives::Box());
    EXPECT_TRUE(log.Contains("unknown mesh id 99", LogLevel::Error));
    EXPECT_EQ(assets.FindMesh(MeshId{}), nullptr);
    EXPECT_EQ(assets.FindMesh(MeshId{2}), nullptr);
}

TEST(RenderAssets, DamagedSpriteBecomesWhitePixelAndBordersAreClamped) {
    LogCapture log;
    RenderAssets assets;
    Image broken;
    broken.width = 10;
    broken.height = 10;
    // The size promises 100 pixels but only 3 are there. Registration still hands out a usable id,
    // with a single white pixel behind it.
    broken.pixels.resize(3);
    const SpriteAsset* s = assets.FindSprite(assets.RegisterSprite(broken, {1, 1, 1, 1}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->image.width, 1);
    EXPECT_EQ(s->image.pixels.front(), (Color32{255, 255, 255, 255}));
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));

    const SpriteAsset* b =
        assets.FindSprite(assets.RegisterSprite(Image(20, 10), {15, -3, 15, 30}, -1.0f));
    // Opposite borders share one side of the image. Across the width of 20 the first takes 15 and
    // leaves 5 for the third; down the height of 10, -3 becomes 0 and 30 is cut to 10. The
    // negative scale falls back to 100 pixels per unit.
    EXPECT_EQ(b->border, (SpriteBorder{15, 0, 5, 10}));
    EXPECT_EQ(b->pixelsPerUnit, 100.0f);
    EXPECT_EQ(assets.SpriteCount(), 2u);
}

TEST(RenderAssets, PaintingIntoASpriteCopiesWhatFitsAndAsksForAnUpload) {
    RenderAssets assets;
    const SpriteId page = assets.RegisterSprite(Image(4, 3));
    const Color32 red{255, 0, 0, 255};
    // The 2 x 2 part lands on columns 1 and 2 of rows 0 and 1; pixels outside it keep their blank
    // alpha.
    assets.PaintSprite(page, Image(2, 2, red), 1, 0);
    const SpriteAsset& painted = *assets.FindSprite(page);
    EXPECT_EQ(painted.version, 2u);
    EXPECT_EQ(painted.image.At(1, 0), red);
    EXPECT_EQ(painted.image.At(2, 1), red);
    EXPECT_EQ(painted.image.At(0, 0).a, 0) << "left of the part";
    EXPECT_EQ(painted.image.At(1, 2).a, 0) << "under it";

    // Past the right and bottom edges, and before the left one, the part is cut.
    assets.PaintSprite(page, Image(3, 3, red), 3, 2);
    assets.PaintSprite(page, Image(2, 1, red), -1, 2);
    const SpriteAsset& cut = *assets.FindSprite(page);
    // Of the 3 x 3 part at (3, 2) just one pixel fits the 4 x 3 page. Of the part at x = -1, its
    // second column lands on column 0.
    EXPECT_EQ(cut.image.At(3, 2), red);
    EXPECT_EQ(cut.image.At(0, 2), red);
    EXPECT_EQ(cut.image.At(1, 2).a, 0);
    EXPECT_EQ(cut.version, 4u);

    // A part wholly outside, an empty image and an unknown id must each leave the version alone,
    // since a higher one would ask for a needless upload.
    const std::uint32_t before = cut.version;
    assets.PaintSprite(page, Image(2, 2, red), 10, 10);
    assets.PaintSprite(page, Image(), 0, 0);
    assets.PaintSprite(SpriteId{99}, Image(1, 1, red), 0, 0);
    EXPECT_EQ(assets.FindSprite(page)->version, before) << "nothing painted, nothing to upload";
    const SpriteId target = assets.RegisterRenderTarget(2, 2);
    assets.PaintSprite(target, Image(1, 1, red), 0, 0);
    EXPECT_EQ(assets.FindSprite(target)->image.At(0, 0).a, 0) << "a camera draws that one";
}

// The order of the members matters: assets must come first, because box and plant are initialised
// by registering meshes in it.
class Batching : public testing::Test {
protected:
    RenderAssets assets;
    MeshId box = assets.RegisterMesh(Primitives::Box());
    MeshId plant = assets.RegisterMesh(Primitives::Plant());
    Material green{Color::Green(), {}, true, false};
    Material red{Color::Red(), {}, true, false};
    RenderFrame frame;
    MeshBatchList list;

    void Draw(MeshId mesh, Material m, Vector3 at) {
        // The final true is the cast-shadows flag; tests that need a draw without a shadow push it
        // to the frame themselves.
        frame.meshes.push_back({mesh, m, Matrix4::Translate(at), {}, true});
    }
};

TEST_F(Batching, SameMeshAndMaterialMergeAcrossDrawsAndBatches) {
    Draw(box, green, {0, 0, 0});
    Draw(box, red, {1, 0, 0});
    Draw(box, green, {2, 0, 0});
    Draw(MeshId{42}, green, {3, 0, 0}); // unknown: skipped
    InstancedBatch field{plant, green, {Matrix4::Identity(), Matrix4::Identity()}, {}, true};
    frame.batches.push_back(field);
    field.mesh = box;
    // One entry for two transforms cannot be matched up, so the whole batch is drawn with default
    // properties.
    field.properties = {RendererProperties{Color::Blue(), 0.25f}}; // wrong length: defaults
    frame.batches.push_back(field);

    BuildMeshBatches(frame, assets, list);
    ASSERT_EQ(list.opaque.size(), 3u);
    EXPECT_EQ(list.opaque[0].mesh, box);
    EXPECT_EQ(list.opaque[0].material, green);
    // Two single green boxes plus the two placements of the second batch. Groups stand in the
    // order in which their mesh and material first appeared, single draws before batches.
    EXPECT_EQ(list.opaque[0].instances.size(), 4u);
    EXPECT_EQ(list.opaque[0].instances[3].properties, RendererProperties{});
    EXPECT_EQ(list.opaque[1].material, red);
    EXPECT_EQ(list.opaque[2].mesh, plant);

    // Storage is reused: a quieter frame leaves no stale batch behind.
    frame.Clear();
    Draw(box, red, {0, 0, 0});
    BuildMeshBatches(frame, assets, list);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].instances.size(), 1u);
}

TEST_F(Batching, ShadowCastersComeBeforeTheSurfacesTheyStandOn) {
    frame.meshes.push_back({box, green, Matrix4::Identity(), {}, false}); // the ground
    Draw(box, red, {0, 1, 0});
    frame.meshes.push_back({plant, green, Matrix4::Identity(), {}, false}); // a bed
    Draw(plant, red, {1, 1, 0});
    BuildMeshBatches(frame, assets, list);
    ASSERT_EQ(list.opaque.size(), 4u);
    // Casters come first, and within each half the groups keep the order of the frame: box, then
    // plant.
    const std::pair<MeshId, bool> want[] = {
        {box, true}, {plant, true}, {box, false}, {plant, false}};
    for (std::size_t i = 0; i < list.opaque.size(); ++i) {
        EXPECT_EQ(list.opaque[i].mesh, want[i].first) << i;
        EXPECT_EQ(list.opaque[i].castShadows, want[i].second) << i;
    }
}

TEST_F(Batching, TransparentDrawsStaySeparateFarthestFirst) {
    Material glass{Color::White(), {}, true, true};
    frame.camera.position = {0, 0, 0};
    Draw(box, glass, {0, 0, 2});
    Draw(box, glass, {0, 0, 9});
    Draw(box, glass, {0, 0, 5});
    BuildMeshBatches(frame, assets, list);
    EXPECT_TRUE(list.opaque.empty());
    ASSERT_EQ(list.transparent.size(), 3u);
    // Distances 2, 9 and 5 from the camera must come out as 9, 5, 2, because blending needs what
    // lies behind to be drawn first. The draws share mesh and material yet stay apart, and cast no
    // shadow although Draw asked for one.
    EXPECT_EQ(list.transparent[0].instances[0].world.GetTranslation().z, 9.0f);
    EXPECT_EQ(list.transparent[2].instances[0].world.GetTranslation().z, 2.0f);
    EXPECT_FALSE(list.transparent[0].castShadows);
}

TEST_F(Batching, NullBackendCountsAFrame) {
    NullRenderBackend backend;
    Draw(box, green, {0, 0, 0});
    Draw(box, green, {1, 0, 0});
    Draw(plant, green, {1, 0, 0});
    frame.particles.push_back({{}, false, {ParticleQuad{}, ParticleQuad{}, ParticleQuad{}}});
    frame.ropes.push_back({{{0, 0, 0}, {1, 0, 0}}, 0.1f, Color::Green()});
    frame.worldTexts.push_back({{0, 1, 0}, "+5", Color::White(), 24.0f, {}});
    frame.AddOverlay(OverlayQuad{});
    frame.AddOverlay(OverlayQuad{});
    frame.AddOverlay(OverlayText{{10, 10}, 20, Color::White(), "100"});

    backend.BeginFrame();
    backend.Submit(frame, assets);
    EXPECT_EQ(backend.Stats().meshBatches, 0) << "stats describe the last finished frame";
    backend.EndFrame();
    const RenderStats s = backend.Stats();
    // The two green boxes merge and the plant stands alone: two batches, three instances.
    // Triangles count per instance, so the box's 12 enter twice. No draw calls are counted, as
    // nothing reaches a screen.
    EXPECT_EQ(s.meshBatches, 2);
    EXPECT_EQ(s.meshInstances, 3);
    EXPECT_EQ(s.triangles, 2 * 12 + assets.FindMesh(plant)->mesh.TriangleCount());
    EXPECT_EQ(s.particles, 3);
    EXPECT_EQ(s.ropes, 1);
    EXPECT_EQ(s.worldTexts, 1);
    EXPECT_EQ(s.overlayQuads, 2);
    EXPECT_EQ(s.overlayTexts, 1);
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_EQ(backend.FramesPresented(), 1);
    Image pixels;
    EXPECT_FALSE(backend.ReadPixels(pixels));

    // Under a full-screen panel only the overlay would be drawn.
    frame.worldCovered = true;
    backend.BeginFrame();
    backend.Submit(frame, assets);
    backend.EndFrame();
    const RenderStats c = backend.Stats();
    EXPECT_EQ(std::tuple(c.meshBatches, c.particles, c.ropes, c.worldTexts), std::tuple(0, 0, 0, 0))
        << "no world";
    EXPECT_EQ(std::tuple(c.overlayQuads, c.overlayTexts), std::tuple(2, 1)) << "the overlay";

    // A frame without a Submit must end with empty counts rather than repeat older ones.
    backend.BeginFrame();
    backend.EndFrame();
    EXPECT_EQ(backend.Stats().meshInstances, 0);
}

} // namespace
} // namespace Tovel::Engine

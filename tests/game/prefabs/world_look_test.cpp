/*
 * Checks what the world hands to the renderer: which meshes are drawn, how many times, and in how
 * few batches. Frame builds a render frame on demand and Drawn counts one mesh in it, so a test
 * can change an object and see the effect without stepping the engine. The plant tests switch
 * between seedling, growing model and blossoms and compare the enabled renderers, draw counts and
 * sizes. The last two tests cover the floor generator, with and without the components it needs.
 */
#include "engine/render/light_component.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/util/plane_generator.h"
#include "tests/game/world/world_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

class WorldLookTest : public Testing::WorldFixture {
protected:
    Engine::RenderSystem& Render() { return Engine::RenderSystem::Of(GetEngine()); }
    // The frame the renderer would be handed now.
    const Engine::RenderFrame& Frame() {
        Render().BuildFrame();
        return Render().LastFrame();
    }
    // Placements of a mesh drawn this frame, single draws and batch members alike.
    std::size_t Drawn(Engine::MeshId mesh) {
        // A single draw counts as one placement and a batch as one per transform, so the result
        // does not depend on how the renderer chose to group the objects.
        std::size_t count = 0;
        for (const Engine::MeshDraw& d : Frame().meshes) {
            count += d.mesh == mesh ? 1 : 0;
        }
        for (const Engine::InstancedBatch& b : Frame().batches) {
            count += b.mesh == mesh ? b.transforms.size() : 0;
        }
        return count;
    }
    static Engine::MeshId MeshOf(const Engine::Component& renderer) {
        const auto* filter = renderer.GetComponent<Engine::MeshFilter>();
        // A component without a mesh filter gives a default id, so callers need no null check of
        // their own.
        return filter != nullptr ? filter->GetMesh() : Engine::MeshId{};
    }
};

TEST_F(WorldLookTest, EqualShapesShareOneMeshAndColoursDoNotSplitTheBatch) {
    Engine::GameObject& a = GetEngine().CreateGameObject("A");
    Engine::GameObject& b = GetEngine().CreateGameObject("B");
    Engine::GameObject& c = GetEngine().CreateGameObject("C");
    Engine::MeshRenderer& red = AddMesh(a, PrimitiveShape::Box, {1, 2, 1}, {1, 0, 0, 1});
    Engine::MeshRenderer& blue = AddMesh(b, PrimitiveShape::Box, {1, 2, 1}, {0, 0, 1, 1});
    AddMesh(c, PrimitiveShape::Box, {1, 2, 1.5f}, {0, 0, 1, 1});

    EXPECT_EQ(MeshOf(red), MeshOf(blue));
    EXPECT_EQ(MeshOf(red), MeshOf(*c.GetComponent<Engine::MeshRenderer>()))
        << "boxes of every size share the unit box";
    EXPECT_EQ(red.GetProperties().tint, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(red.GetMaterial(), blue.GetMaterial());
    ASSERT_EQ(Frame().batches.size(), 1u) << "the three boxes draw together";
    const Engine::InstancedBatch& batch = Frame().batches.front();
    ASSERT_EQ(batch.properties.size(), 3u);
    EXPECT_TRUE(Frame().meshes.empty());
    // Each box keeps its own size: the unit box is stretched to it before its transform.
    const Engine::Vector3 corner{0.5f, 0.5f, 0.5f};
    // The corner of the unit box at 0.5 is stretched by each box's size: 0.5 x 2 = 1 for the
    // height of the first, 0.5 x 1.5 = 0.75 for the depth of the third. The indices rely on the
    // batch keeping the order in which the boxes were created.
    EXPECT_NEAR(batch.transforms[0].MultiplyPoint3x4(corner).y, 1.0f, 1e-5f);
    EXPECT_NEAR(batch.transforms[2].MultiplyPoint3x4(corner).z, 0.75f, 1e-5f);

    red.SetEnabled(false);
    EXPECT_EQ(Drawn(MeshOf(blue)), 2u) << "a disabled look hides its object";
}

TEST_F(WorldLookTest, AWorldDrawsEveryPartInFewBatchesAndBloomsShowTheirBlossoms) {
    StartGame();
    LoadWorld(0);
    const Engine::RenderFrame& frame = Frame();
    std::size_t placements = frame.meshes.size();
    for (const Engine::InstancedBatch& batch : frame.batches) {
        placements += batch.transforms.size();
    }
    // Ground, water, walls, obstacles, decor, the tap and tank, the player, a plant per spot.
    EXPECT_GE(placements, Plants().size() + 10);
    // Two draw calls a batch at most (the shadow pass and the view): well under a hundred.
    EXPECT_LT(frame.meshes.size() + frame.batches.size(), 45u);
    // The light is compared by direction with a default DirectionalLight, so the two must stay in
    // step.
    EXPECT_GT(Engine::Vector3::Dot(Engine::DirectionalLight{}.direction, frame.light.direction),
              0.999f)
        << "the world's sun lights the frame";

    const PlaneGenerator* floor = CurrentLevel().GetGameObject().FindInChildren<PlaneGenerator>();
    ASSERT_NE(floor, nullptr);
    EXPECT_FLOAT_EQ(floor->GetTransform().GetPosition().y, 0.0f) << "the top of the ground box";
    EXPECT_EQ(Drawn(MeshOf(*floor->meshRenderer())), 1u);

    Plant& plant = *Plants().front();
    PlantVisual& visual = *plant.plantVisual();
    ASSERT_FALSE(visual.m_bloomRendererArray.empty());
    const Engine::MeshId blossom = MeshOf(*visual.m_bloomRendererArray.front().Get());
    // Measured as a difference, because other plants may already be drawing the same blossom mesh.
    const std::size_t before = Drawn(blossom);
    plant.Bloom(false);
    EXPECT_EQ(Drawn(blossom), before + visual.m_bloomRendererArray.size());
}

TEST_F(WorldLookTest, APlantShowsASeedlingThenItsGrowingModelThenItsBlossoms) {
    StartGame();
    LoadWorld(0);
    Plant& plant = *Plants().front();
    PlantVisual& visual = *plant.plantVisual();
    ASSERT_NE(visual.m_sproutRenderer.Get(), nullptr);
    const Engine::MeshId sprout = MeshOf(*visual.m_sproutRenderer.Get());
    const Engine::MeshId growth = MeshOf(*visual.m_growthSkinnedMeshRenderer.Get());
    const Engine::MeshId blossom = MeshOf(*visual.m_bloomRendererArray.front().Get());
    // If both stages used one mesh, the draw counts below could not tell them apart.
    ASSERT_NE(sprout, growth);

    visual.Init();
    // At least one, since other plants may show the same seedling. The enabled flags that follow
    // settle it for this plant.
    EXPECT_GE(Drawn(sprout), 1u);
    EXPECT_TRUE(visual.m_sproutRenderer->IsEnabled()) << "a seed shows its seedling";
    EXPECT_FALSE(visual.m_growthSkinnedMeshRenderer->IsEnabled());

    struct Stage {
        float growth;
        bool seedling;
    };
    // SproutStageEnd itself already belongs to the growing model. The last entry goes back from
    // 0.8 to 0.2 and expects the seedling again, so the choice depends on the value given and not
    // on the stages passed before.
    for (const Stage stage : {Stage{0.1f, true}, Stage{PlantVisual::SproutStageEnd, false},
                              Stage{0.8f, false}, Stage{0.2f, true}}) {
        visual.Growth(stage.growth);
        EXPECT_EQ(visual.m_sproutRenderer->IsEnabled(), stage.seedling) << stage.growth;
        EXPECT_EQ(visual.m_growthSkinnedMeshRenderer->IsEnabled(), !stage.seedling) << stage.growth;
    }

    // A bloom always stands on the grown model, even when restored without its growth.
    visual.Init();
    const std::size_t blossoms = Drawn(blossom);
    visual.Bloom();
    EXPECT_FALSE(visual.m_sproutRenderer->IsEnabled());
    EXPECT_TRUE(visual.m_growthSkinnedMeshRenderer->IsEnabled());
    EXPECT_EQ(Drawn(blossom), blossoms + visual.m_bloomRendererArray.size());
    EXPECT_GE(Drawn(growth), 1u);
}

TEST_F(WorldLookTest, EachSeedlingGrowsIntoItsGrowingModelWithoutAJump) {
    StartGame();
    LoadWorld(0);
    // The size the plant shows now: the longest side of whichever stage model is enabled, at
    // its world scale.
    const auto shownSize = [this](const PlantVisual& visual) {
        for (const Engine::MeshRenderer* renderer :
             {visual.m_sproutRenderer.Get(), visual.m_growthSkinnedMeshRenderer.Get()}) {
            if (renderer != nullptr && renderer->IsEnabled()) {
                const Engine::MeshAsset* asset = Render().Assets().FindMesh(MeshOf(*renderer));
                const Engine::Vector3 size = Engine::Vector3::Scale(
                    asset->boundsMax - asset->boundsMin,
                    renderer->GetComponent<Engine::MeshFilter>()->GetStretch());
                return std::max({size.x, size.y, size.z}) *
                       renderer->GetTransform().GetLossyScale().y;
            }
        }
        return 0.0f;
    };
    for (Plant* plant : Plants()) {
        PlantVisual& visual = *plant->plantVisual();
        visual.Init();
        float previous = shownSize(visual);
        EXPECT_GT(previous, 0.3f) << "a seed's seedling reads from the camera";
        // The value 0.001 before the end of the sprout stage is there so that the next step
        // compares the seedling at its largest with the growing model at its smallest, without
        // real growth in between. That step may differ by 3 percent at most.
        for (const float growth : {0.1f, 0.2f, 0.3f, PlantVisual::SproutStageEnd - 0.001f,
                                   PlantVisual::SproutStageEnd, 0.5f, 0.75f, 1.0f}) {
            visual.Growth(growth);
            const float size = shownSize(visual);
            // Growing may pause but must not shrink; the small allowance is for rounding.
            EXPECT_GE(size, previous - 1e-4f) << "growth " << growth;
            if (growth == PlantVisual::SproutStageEnd) {
                EXPECT_NEAR(size, previous, previous * 0.03f) << "no jump at the handover";
            }
            previous = size;
        }
    }
}

TEST_F(WorldLookTest, EveryPlantModelOfAFieldGrowsFromOneMesh) {
    StartGame();
    LoadWorld(0);
    // With a single plant the loop would compare a mesh with itself and prove nothing.
    ASSERT_GT(Plants().size(), 1u);
    const Engine::MeshId first =
        MeshOf(*Plants().front()->plantVisual()->m_growthSkinnedMeshRenderer.Get());
    for (Plant* plant : Plants()) {
        EXPECT_EQ(MeshOf(*plant->plantVisual()->m_growthSkinnedMeshRenderer.Get()), first)
            << "plants of every height batch together";
    }
}

TEST_F(WorldLookTest, ThePlaneGeneratorBuildsItsFloorAtItsHeight) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Floor");
    object.GetTransform().SetPosition({3, 7, -2});
    // Filter and renderer go on before the generator, which fills them and does not add them
    // itself.
    object.AddComponent<Engine::MeshFilter>();
    object.AddComponent<Engine::MeshRenderer>();
    PlaneGenerator& plane = object.AddComponent<PlaneGenerator>();
    // Set before generating, because GenerateMesh hands the material on to the renderer, as the
    // check further down confirms.
    plane.mat.baseColor = {0.2f, 0.8f, 0.2f, 1};
    plane.Reset();
    plane.GenerateMesh();

    // Only the height is replaced, 7 becoming the default -1, while x and z stay where the object
    // was placed.
    EXPECT_EQ(object.GetTransform().GetPosition(), (Engine::Vector3{3, -1, -2}));
    const Engine::MeshId mesh = object.GetComponent<Engine::MeshFilter>()->GetMesh();
    const Engine::MeshAsset* asset = Render().Assets().FindMesh(mesh);
    ASSERT_NE(asset, nullptr);
    // Nine vertices are a grid of 3 x 3, so two cells along each side, and the bounds from -5 make
    // the floor 10 wide.
    EXPECT_EQ(asset->mesh.vertices.size(), 9u);
    EXPECT_EQ(asset->boundsMin, (Engine::Vector3{-5, 0, -5}));
    EXPECT_EQ(plane.meshRenderer()->GetMaterial(), plane.mat);

    // Rebuilding (a world loaded again) reuses the mesh instead of adding another.
    const std::size_t meshes = Render().Assets().MeshCount();
    // The same size of 10 and the same two divisions with another height. Height is applied to the
    // object's position and not to the vertices, so the existing mesh still fits and the count
    // must not grow.
    plane.GenerateMesh(10, 2, 0.5f);
    EXPECT_EQ(Render().Assets().MeshCount(), meshes);
    EXPECT_EQ(object.GetComponent<Engine::MeshFilter>()->GetMesh(), mesh);
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().y, 0.5f);
}

TEST_F(WorldLookTest, APlaneGeneratorWithoutItsRendererSaysSo) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Bare");
    // Neither filter nor renderer this time. One call must log a single error and return before
    // any mesh is added to the store.
    PlaneGenerator& plane = object.AddComponent<PlaneGenerator>();
    plane.Reset();
    plane.GenerateMesh();
    EXPECT_EQ(GetLog().Count(Engine::LogLevel::Error), 1u);
    EXPECT_EQ(Render().Assets().MeshCount(), 0u);
}

} // namespace
} // namespace Tovel

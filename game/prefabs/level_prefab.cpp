#include "game/prefabs/level_prefab.h"

#include "engine/anim/floating_text_spawner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/walk_area.h"
#include "engine/particles/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light_component.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/rope/hose_rope.h"
#include "game/app/application_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/data/upgrade_asset.h"
#include "game/prefabs/interact_area_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/prefabs/work_spot_prefab.h"
#include "game/prefabs/worker_prefab.h"
#include "game/util/plane_generator.h"
#include "game/world/level.h"
#include "game/world/plant.h"
#include "game/world/player_trigger.h"
#include "game/world/water_source.h"
#include "game/world/world_feedback.h"

#include <bit>
#include <string>

namespace Tovel::Prefabs {

namespace {

const Engine::Color kStoneColor{0.55f, 0.55f, 0.58f, 1.0f};
const Engine::Color kWaterColor{0.24f, 0.52f, 0.86f, 1.0f};
// The part of the sky's colour that reaches the world as ambient light.
constexpr float SkyAmbientShare = 0.6f;
const Engine::Color kHoseColor{0.2f, 0.6f, 0.25f, 1.0f};
const Engine::Color kSprayColor{0.62f, 0.82f, 1.0f, 0.85f};

std::string ColourKey(Engine::Color color) {
    return Engine::RenderSystem::SharedMeshKey("", {color.r, color.g, color.b});
}

// A wall blocks as its box and shows as a fence along its longer side.
void BuildWall(Engine::GameObject& object, const LayoutBox& box, const LayoutPalette& palette) {
    object.GetTransform().SetLocalPosition(box.center);
    object.SetLayer(WallLayer);
    object.AddComponent<Engine::BoxCollider>(box.size);
    const bool alongZ = box.size.z > box.size.x;
    const float length = alongZ ? box.size.z : box.size.x;
    Engine::GameObject& fence = object.CreateChild("Fence");
    fence.GetTransform().SetLocalPosition({0.0f, -box.size.y * 0.5f, 0.0f});
    fence.GetTransform().SetLocalRotation(
        Engine::Quaternion::Euler(0.0f, alongZ ? 90.0f : 0.0f, 0.0f));
    const Engine::MeshId mesh =
        LowPoly::Shared(object.GetEngine(),
                        Engine::RenderSystem::SharedMeshKey("fence", {length, box.size.y}) +
                            ColourKey(palette.fence),
                        [&] { return LowPoly::Fence(length, box.size.y, palette.fence); });
    // Thin rails throw little shade: a shadow would double the fences' draws for it.
    LowPoly::AddModel(fence, mesh, false);
}

float TopOf(const LayoutBox& box) {
    return box.center.y + box.size.y * 0.5f;
}

// The walkable top of the ground box as a generated floor; a box that is not square stretches
// the square plane along z.
void BuildGround(Engine::GameObject& ground, const LayoutBox& box, Engine::Color color) {
    ground.GetTransform().SetLocalPosition(box.center);
    ground.SetLayer(GroundLayer);
    ground.AddComponent<Engine::BoxCollider>(box.size);

    Engine::GameObject& floor = ground.CreateChild("Floor");
    const float side = box.size.x;
    if (side > 0.0f) {
        floor.GetTransform().SetLocalScale({1.0f, 1.0f, box.size.z / side});
    }
    floor.AddComponent<Engine::MeshFilter>();
    // The ground receives shadows; it casts none of its own.
    floor.AddComponent<Engine::MeshRenderer>(Engine::Material{}, false).SetColor(color);
    PlaneGenerator& plane = floor.AddComponent<PlaneGenerator>();
    plane.Reset();
    plane.m_size = side;
    plane.m_subdivisions = 4;
    plane.m_height = TopOf(box);
    plane.GenerateMesh();
}

// The sea around the ground, out to three times its size: four strips framing it, reaching a
// little under its edges, where the view passes the edge down to the water. None lies under the
// ground's middle, where every pixel of it would be hidden and still cost its depth test.
void BuildWater(Engine::GameObject& water, const LayoutBox& ground, Engine::Color color) {
    constexpr float underEdge = 1.0f;
    water.GetTransform().SetLocalPosition({ground.center.x, -0.3f, ground.center.z});
    const float w = ground.size.x, d = ground.size.z;
    const float endDepth = d + underEdge, sideWidth = w + underEdge;
    for (const float side : {-1.0f, 1.0f}) {
        Engine::GameObject& end = water.CreateChild("End");
        end.GetTransform().SetLocalPosition({0.0f, 0.0f, side * (d * 1.5f - endDepth * 0.5f)});
        AddMesh(end, PrimitiveShape::Plane, {w * 3.0f, 0.0f, endDepth}, color, false);
        Engine::GameObject& flank = water.CreateChild("Side");
        flank.GetTransform().SetLocalPosition({side * (w * 1.5f - sideWidth * 0.5f), 0.0f, 0.0f});
        AddMesh(flank, PrimitiveShape::Plane, {sideWidth, 0.0f, d}, color, false);
    }
}

// The one sun, high and from the front left, so shadows fall to the back right of the view, on
// the ground and on the pads and beds laid just above it. The world's sky lights it from above
// and gives the edges their rim.
void BuildSun(Engine::GameObject& sun, float groundHeight, Engine::Color sky) {
    sun.GetTransform().SetRotation(
        Engine::Quaternion::LookRotation(Engine::DirectionalLight{}.direction));
    Engine::LightComponent& light = sun.AddComponent<Engine::LightComponent>();
    light.shadowHeight = groundHeight + 0.03f;
    const float k = SkyAmbientShare;
    light.ambient = {sky.r * k, sky.g * k, sky.b * k, 1.0f};
}

// One boulder for the whole world, turned and sized per place: one mesh, one batch.
Engine::MeshId RockMesh(Engine::Engine& engine, Engine::Color color) {
    return LowPoly::Shared(engine, "rock" + ColourKey(color),
                           [&] { return LowPoly::Rock(1.0f, color, 1); });
}

void BuildObstacle(Engine::GameObject& object, const LayoutObstacle& obstacle,
                   const LayoutPalette& palette) {
    object.GetTransform().SetLocalPosition(obstacle.center);
    object.SetLayer(WallLayer);
    // A cylinder blocks as its bounding box: the player never needs to hug a round rock.
    object.AddComponent<Engine::BoxCollider>(obstacle.size);
    if (obstacle.shape == ObstacleShape::Cylinder) {
        // A boulder filling the cylinder, standing on the ground under it.
        Engine::GameObject& rock = object.CreateChild("Rock");
        rock.GetTransform().SetLocalPosition({0.0f, -obstacle.size.y * 0.5f, 0.0f});
        rock.GetTransform().SetLocalScale(
            {obstacle.size.x, obstacle.size.y / 0.62f, obstacle.size.x});
        LowPoly::AddModel(rock, RockMesh(object.GetEngine(), palette.stone));
    } else {
        // One shed stretched to each block, so every one of them draws in one batch.
        Engine::GameObject& shed = object.CreateChild("Shed");
        shed.GetTransform().SetLocalPosition({0.0f, -obstacle.size.y * 0.5f, 0.0f});
        LowPoly::AddModel(
            shed, LowPoly::Shared(object.GetEngine(), "shed" + ColourKey(palette.fence), [&] {
                return LowPoly::Shed(Engine::Vector3::One(), palette.fence, LowPoly::Palette::Red);
            }));
        shed.GetComponent<Engine::MeshFilter>()->SetStretch(obstacle.size);
    }
}

Engine::MeshId DecorMesh(Engine::Engine& engine, const LayoutDecor& decor,
                         const LayoutPalette& palette) {
    if (decor.model == "rock") {
        return RockMesh(engine, palette.stone);
    }
    if (decor.model == "tree") {
        return LowPoly::Shared(engine,
                               "tree" + ColourKey(palette.foliage) + ColourKey(palette.trunk),
                               [&] { return LowPoly::Tree(3.0f, palette.foliage, palette.trunk); });
    }
    if (decor.model == "fence") {
        return LowPoly::Shared(engine,
                               Engine::RenderSystem::SharedMeshKey("fence", {decor.length, 1.0f}) +
                                   ColourKey(palette.fence),
                               [&] { return LowPoly::Fence(decor.length, 1.0f, palette.fence); });
    }
    if (decor.model == "path") {
        return LowPoly::Shared(engine,
                               Engine::RenderSystem::SharedMeshKey("path", {decor.length}) +
                                   ColourKey(palette.path),
                               [&] { return LowPoly::StonePath(decor.length, palette.path); });
    }
    return {};
}

void BuildPlants(Engine::GameObject& field, const std::vector<LayoutPlantSpot>& spots) {
    field.AddComponent<PlantManager>();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const LayoutPlantSpot& spot = spots[i];
        Engine::GameObject& object = field.CreateChild("Plant (" + std::to_string(i) + ")");
        object.GetTransform().SetLocalPosition(spot.position);
        object.SetLayer(PlantLayer);
        auto& collider =
            object.AddComponent<Engine::SphereCollider>(0.45f, Engine::Vector3{0.0f, 0.4f, 0.0f});
        collider.SetIsTrigger(true);
        Plant& plant = object.AddComponent<Plant>();
        plant.m_collider = collider;
        plant.plantVisualCategory = spot.category;
        plant.m_timeToGrowthMultiplier = spot.timeToGrowthMultiplier;
        plant.m_plantVisualIndex = spot.plantVisualIndex;
    }
}

void BuildWaterSource(Engine::GameObject& object, const LayoutWaterSource& layout,
                      float groundHeight) {
    WaterSource& source = object.AddComponent<WaterSource>();

    Engine::GameObject& tap = object.CreateChild("Tap");
    tap.GetTransform().SetLocalPosition(
        {layout.ropeStart.x, layout.ropeStart.y * 0.5f, layout.ropeStart.z});
    AddMesh(tap, PrimitiveShape::Cylinder, {0.3f, layout.ropeStart.y, 0.3f}, kStoneColor);

    Engine::GameObject& ropeStart = object.CreateChild("RopeStart");
    ropeStart.GetTransform().SetLocalPosition(layout.ropeStart);
    source.ropeStartTransform = ropeStart;

    // The nozzle follows the player's hand; its own kinematic body carries the watering volume.
    Engine::GameObject& nozzle = object.CreateChild("Nozzle");
    nozzle.SetLayer(TriggerLayer);
    nozzle.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& watering =
        nozzle.AddComponent<Engine::SphereCollider>(1.0f, Engine::Vector3{0.0f, -0.6f, 1.0f});
    watering.SetIsTrigger(true);
    nozzle.AddComponent<WateringVolume>().waterSource = source;
    source.m_wateringCollider = watering;
    source.m_rightHandIKTarget = nozzle;

    // The jet's speed is negative (the water source tunes it so), so its emitter faces back and
    // up: the water arcs forward and down onto the plants in front of the player.
    Engine::GameObject& jet = nozzle.CreateChild("Jet");
    jet.GetTransform().SetLocalRotation(Engine::Quaternion::LookRotation({0.0f, 0.35f, -1.0f}));
    auto& jetParticles = jet.AddComponent<Engine::ParticleSystemComponent>(false);
    Engine::ParticleMainModule& jetMain = jetParticles.GetParticleSystem().main;
    jetMain.gravityModifier = 1.0f;
    jetMain.startLifetime = 0.5f;
    jetMain.startSize = 0.18f;
    jetMain.startColor = kSprayColor;
    source.m_waterPS = jetParticles;
    Engine::GameObject& drip = nozzle.CreateChild("Drip");
    auto& dripParticles = drip.AddComponent<Engine::ParticleSystemComponent>(false);
    dripParticles.GetParticleSystem().main.startColor = kSprayColor;
    source.m_waterDripPS = dripParticles;

    // The hose lies on the ground when slack instead of hanging through it.
    Engine::RopeSettings hoseSettings;
    hoseSettings.groundCollision = true;
    hoseSettings.groundHeight = groundHeight;
    Engine::GameObject& hose = object.CreateChild("Hose");
    auto& rope = hose.AddComponent<Engine::HoseRope>(hoseSettings);
    rope.color = kHoseColor;
    source.m_hose = rope;

    Engine::GameObject& zone = object.CreateChild("RefillZone");
    zone.GetTransform().SetLocalPosition(layout.refillCenter);
    zone.SetLayer(PlayerTriggerLayer);
    source.m_refillZone = zone;
    zone.AddComponent<Engine::SphereCollider>(layout.refillRadius).SetIsTrigger(true);
    PlayerTrigger& trigger = zone.AddComponent<PlayerTrigger>();
    zone.AddComponent<RefillWaterBehaviour>().m_playerTrigger = trigger;
    Engine::GameObject& pad = zone.CreateChild("Pad");
    pad.GetTransform().SetLocalPosition({0.0f, -layout.refillCenter.y + 0.01f, 0.0f});
    AddMesh(pad, PrimitiveShape::Cylinder,
            {layout.refillRadius * 2.0f, 0.02f, layout.refillRadius * 2.0f}, kWaterColor, false);

    Engine::GameObject& tank = object.CreateChild("WaterTank");
    tank.GetTransform().SetLocalPosition(layout.ropeStart + Engine::Vector3{0.6f, -0.4f, 0.0f});
    Engine::GameObject& level = tank.CreateChild("WaterLevel");
    AddMesh(level, PrimitiveShape::Box, {0.4f, 0.4f, 0.8f}, kWaterColor);
    WaterDisplay& display = tank.AddComponent<WaterDisplay>();
    display.m_waterTransform = level;
}

// Spots whose layout names something unknown are left out (their builders say why).
template <typename Spot, typename Build>
void BuildSpots(Engine::GameObject& parent, const std::string& kind, const std::vector<Spot>& spots,
                Build&& build) {
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Engine::GameObject& object = parent.CreateChild(kind + " (" + std::to_string(i) + ")");
        if (!build(object, spots[i])) {
            Engine::Destroy(object);
        }
    }
}

void BuildFeedbacks(Engine::GameObject& parent) {
    using WorldFeedback::Kind;
    for (Kind kind : {Kind::Currency, Kind::NewWorld, Kind::Plus, Kind::OutOfWater}) {
        const std::string_view name = WorldFeedback::ObjectName(kind);
        if (!name.empty() && parent.FindChild(name) == nullptr) {
            parent.CreateChild(std::string(name)).AddComponent<Engine::FloatingTextSpawner>();
        }
    }
}

} // namespace

void BuildDecor(Engine::GameObject& object, const LayoutDecor& decor, const LayoutPalette& palette,
                std::size_t index) {
    object.GetTransform().SetLocalPosition(decor.position);
    // Rocks share one mesh; each place turns it its own way.
    const float turn = decor.model == "rock" ? 137.0f * static_cast<float>(index) : 0.0f;
    object.GetTransform().SetLocalRotation(
        Engine::Quaternion::Euler(0.0f, decor.rotation + turn, 0.0f));
    object.GetTransform().SetLocalScale(Engine::Vector3::One() * decor.scale);
    const Engine::MeshId mesh = DecorMesh(object.GetEngine(), decor, palette);
    if (mesh.Valid()) {
        // Paths lie flat on the ground and cast nothing; fences draw as the walls' do.
        LowPoly::AddModel(object, mesh, decor.model != "path" && decor.model != "fence");
        return;
    }
    // A bed of soil just above the ground, so the two never fight over the same depth.
    object.GetTransform().SetLocalPosition(decor.position + Engine::Vector3{0.0f, 0.02f, 0.0f});
    AddMesh(object, PrimitiveShape::Plane, {2.0f, 0.0f, 1.0f}, palette.soil, false);
}

LevelLayout LoadLayoutOf(const LevelAsset& levelAsset, const std::filesystem::path& contentDir,
                         const GameAssets* registry) {
    const std::filesystem::path file = LevelLayoutPath(contentDir, levelAsset.layout);
    // A usable level always has its three hose upgrades; the loader marks one without them
    // unusable.
    std::optional<float> hoseReach;
    if (levelAsset.upgradeAssets.size() > LevelAsset::PipeSizeIndex) {
        hoseReach =
            levelAsset.upgradeAssets[LevelAsset::PipeSizeIndex]->GetUpgradeTotalValueFromProgress(
                0);
    }
    if (std::optional<LevelLayout> layout = LoadLevelLayout(file, hoseReach, registry)) {
        return std::move(*layout);
    }
    Engine::Log::Error((contentDir / GameAssetsLoader::LevelsFile).string() + ": level \"" +
                       levelAsset.name + "\": its layout " + file.string() +
                       " cannot be used; the world is a bare ground without plants");
    return FallbackLevelLayout(levelAsset.layout);
}

Engine::Template LevelTemplate(const LevelAsset& levelAsset,
                               const std::filesystem::path& contentDir) {
    return LevelTemplate(levelAsset, LoadLayoutOf(levelAsset, contentDir));
}

Engine::Template LevelTemplate(const LevelAsset& levelAsset, LevelLayout layout) {
    return Engine::Template(levelAsset.name, [&levelAsset, layout = std::move(layout)](
                                                 Engine::GameObject& root) {
        Level& level = root.AddComponent<Level>();
        level.currencyKeys = levelAsset.currencyKeys;
        level.m_upgradeAssets = levelAsset.upgradeAssets;
        level.completionRatioToNextWorld = levelAsset.completionRatioToNextWorld;
        level.globalTimeToGrowthMultiplier = levelAsset.globalTimeToGrowthMultiplier;
        level.bloomCurrencyGain = levelAsset.bloomCurrencyGain;
        level.bonusBloomCurrencyGain = levelAsset.bonusBloomCurrencyGain;

        Engine::GameObject& start = root.CreateChild("StartPosition");
        start.GetTransform().SetLocalPosition(layout.startPosition);
        level.m_startPositionTransform = start;

        BuildSun(root.CreateChild("Sun"), TopOf(layout.ground), layout.skyColor);
        BuildGround(root.CreateChild("Ground"), layout.ground, layout.palette.ground);
        BuildWater(root.CreateChild("Water"), layout.ground, layout.palette.water);

        Engine::GameObject& walls = root.CreateChild("Walls");
        for (const LayoutBox& wall : layout.walls) {
            BuildWall(walls.CreateChild("Wall"), wall, layout.palette);
        }
        for (const LayoutObstacle& obstacle : layout.obstacles) {
            BuildObstacle(walls.CreateChild("Obstacle"), obstacle, layout.palette);
        }
        Engine::GameObject& decor = root.CreateChild("Decor");
        for (std::size_t i = 0; i < layout.decor.size(); ++i) {
            BuildDecor(decor.CreateChild(layout.decor[i].model), layout.decor[i], layout.palette,
                       i);
        }
        BuildPlants(root.CreateChild("Plants"), layout.plantSpots);
        BuildWaterSource(root.CreateChild("WaterSource"), layout.waterSource, TopOf(layout.ground));
        Engine::GameObject& tasks = root.CreateChild("Tasks");
        BuildSpots(tasks, "TaskSpot", layout.taskSpots, BuildTaskSpot);
        BuildSpots(root.CreateChild("TradingPosts"), "TradingPost", layout.tradingPosts,
                   BuildTradingPost);
        BuildSpots(root.CreateChild("InteractAreas"), "InteractArea", layout.interactAreas,
                   [](Engine::GameObject& object, const LayoutInteractArea& area) {
                       BuildInteractArea(object, area);
                       return true;
                   });
        BuildSpots(root.CreateChild("InteractSpots"), "InteractSpot", layout.interactSpots,
                   [](Engine::GameObject& object, const LayoutInteractSpot& spot) {
                       BuildInteractSpot(object, spot);
                       return true;
                   });
        if (layout.truck) {
            BuildTruck(root.CreateChild("Truck"), *layout.truck);
        }
        BuildFeedbacks(root.CreateChild("Feedbacks"));
        BuildWorkers(root.CreateChild("Workers"), layout.workers, tasks);
        // The workers' walk mesh, from the ground and what stands on it, built as the level
        // wakes.
        Engine::WalkArea& walkArea = root.AddComponent<Engine::WalkArea>();
        walkArea.walkableLayers = Engine::LayerMask::FromLayer(GroundLayer);
        walkArea.obstacleLayers = Engine::LayerMask::FromLayer(WallLayer);
    });
}

} // namespace Tovel::Prefabs

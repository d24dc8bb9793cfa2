// Walk meshes and the agents on them: the build of each world's mesh at its load, path queries
// between random points of the largest world, and the frame of a stress world where a hundred
// agents walk from random point to random point around its obstacles.
#include "engine/core/engine.h"
#include "engine/nav/walk_agent.h"
#include "engine/nav/walk_area.h"
#include "engine/physics/collider.h"
#include "game/data/game_assets_loader.h"
#include "game/world/level_layout.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Tovel;
using Engine::Vector3;

// Lays out a level as box colliders on two layers, bakes a walk mesh from them, and times three
// things on it: the bake, single path searches and whole engine frames with walking agents. Each
// benchmark owns its engine, and the mesh references it takes belong to the walk area in that
// engine, so they are used only while the engine lives. The random points come from fixed seeds,
// which lets runs on the same mesh be compared.
constexpr int kGround = 7;
constexpr int kWall = 8;

// Worlds count from 0 here but from 1 in the file names, so world 2 reads "world_3". When no
// layout can be loaded, the fallback is measured instead of the benchmark stopping.
LevelLayout Layout(int world) {
    const auto file =
        LevelLayoutPath(DefaultContentDirectory(), "world_" + std::to_string(world + 1));
    return LoadLevelLayout(file).value_or(FallbackLevelLayout("fallback"));
}

// The world's ground, walls and obstacles as the level builds them, under one walk area.
Engine::WalkArea& BuildWorld(Engine::Engine& engine, const LevelLayout& layout) {
    Engine::GameObject& root = engine.CreateGameObject("Level");
    const auto solid = [&](Vector3 center, Vector3 size, int layer) {
        Engine::GameObject& object = root.CreateChild("Solid");
        object.SetLayer(layer);
        object.GetTransform().SetLocalPosition(center);
        object.AddComponent<Engine::BoxCollider>(size);
    };
    solid(layout.ground.center, layout.ground.size, kGround);
    for (const LayoutBox& wall : layout.walls) {
        solid(wall.center, wall.size, kWall);
    }
    for (const LayoutObstacle& obstacle : layout.obstacles) {
        solid(obstacle.center, obstacle.size, kWall);
    }
    Engine::WalkArea& area = root.AddComponent<Engine::WalkArea>();
    // The layer masks must be set before Build, since they tell it which solids are floor and
    // which are in the way; walls and obstacles share one layer.
    area.walkableLayers = Engine::LayerMask::FromLayer(kGround);
    area.obstacleLayers = Engine::LayerMask::FromLayer(kWall);
    area.Build();
    return area;
}

// Random points of the mesh inside the ground.
std::vector<Vector3> MeshPoints(const Engine::WalkMesh& mesh, const LevelLayout& layout,
                                std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const float halfX = layout.ground.size.x * 0.5f, halfZ = layout.ground.size.z * 0.5f;
    std::uniform_real_distribution<float> x(-halfX, halfX), z(-halfZ, halfZ);
    std::vector<Vector3> points;
    while (points.size() < count) {
        // A draw that finds no mesh nearby is dropped and drawn again, so the result has exactly
        // count points. The braces fix the order of the two draws, x before z, which keeps the
        // sequence the same for a given seed.
        if (auto point = mesh.SamplePosition({x(random), 0.0f, z(random)}, 1.0f)) {
            points.push_back(point->position);
        }
    }
    return points;
}

void BM_BuildWorldWalkMesh(benchmark::State& state) {
    const LevelLayout layout = Layout(static_cast<int>(state.range(0)));
    Engine::Engine engine;
    Engine::WalkArea& area = BuildWorld(engine, layout);
    // BuildWorld has already baked the mesh once, so the loop times rebuilds over colliders that
    // are in place; creating the objects is not counted.
    for (auto _ : state) {
        benchmark::DoNotOptimize(area.Build());
    }
    state.counters["polygons"] = static_cast<double>(area.GetMesh()->PolygonCount());
}
BENCHMARK(BM_BuildWorldWalkMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
    const LevelLayout layout = Layout(2);
    Engine::Engine engine;
    const Engine::WalkMesh& mesh = *BuildWorld(engine, layout).GetMesh();
    const std::vector<Vector3> points = MeshPoints(mesh, layout, 512, 7);
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Query 0 goes from point 0 to 3, query 100 from point 100 to 191 (703 % 512). The two
        // indices never match, because their difference, 6i + 3, is odd and 512 is even. Both 512s
        // must equal the count asked of MeshPoints.
        const Engine::WalkPath path = mesh.FindPath(points[i % 512], points[(i * 7 + 3) % 512]);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        benchmark::DoNotOptimize(path.corners.data());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    // Sorted times are read by rank: with 1000 queries the median is entry 500 and the 99th
    // percentile entry 990.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_PathQuery);

// Gives its agent a new random destination whenever it arrives.
class Roamer : public Engine::Component {
public:
    const std::vector<Vector3>* points = nullptr;
    std::size_t next = 0;
    void Update() override {
        Engine::WalkAgent* agent = GetGameObject().GetComponent<Engine::WalkAgent>();
        if (!agent->hasPath()) {
            agent->SetDestination((*points)[next++ % points->size()]);
        }
    }
};

void BM_HundredAgentsFrame(benchmark::State& state) {
    const LevelLayout layout = Layout(2);
    Engine::Engine engine;
    const Engine::WalkMesh& mesh = *BuildWorld(engine, layout).GetMesh();
    const std::vector<Vector3> points = MeshPoints(mesh, layout, 1024, 11);
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject& object = engine.CreateGameObject("Agent");
        object.GetTransform().SetPosition(points[static_cast<std::size_t>(i)]);
        Engine::WalkAgent& agent = object.AddComponent<Engine::WalkAgent>();
        agent.speed = 4.0f;
        agent.stoppingDistance = 0.1f;
        Roamer& roamer = object.AddComponent<Roamer>();
        roamer.points = &points;
        // Agents share one list of points but enter it 10 apart: agent 0 stands on point 0 and
        // heads for 100, agent 99 stands on 99 and heads for 66 (1090 % 1024).
        roamer.next = static_cast<std::size_t>(i) * 10 + 100;
    }
    // Runs the first frames untimed, so that the agents' first destinations are set before
    // measuring.
    engine.Step(60);
    for (auto _ : state) {
        engine.Step(1);
    }
}
BENCHMARK(BM_HundredAgentsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

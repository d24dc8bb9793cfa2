// One headless frame of a world in play: every plant of the field being watered at each physics
// step, the jet on, the player walking in circles on the joystick. World 0 as authored, and a
// stress world with ten times its plants and obstacles on a ground ten times as large. The
// frame includes physics (triggers of every plant, the nozzle, the refill zone), the plants,
// the water source with its hose rope, the player movement, the routines and the game's
// interface (the currency bar, the displays over the spots).
#include "bench/game_interface_fixture.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/input_manager.h"
#include "game/characters/joystick.h"
#include "game/data/game_assets_loader.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/player_prefab.h"
#include "game/world/level.h"
#include "game/world/level_layout.h"
#include "game/world/plant.h"
#include "game/world/water_source.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

using namespace Tovel;
namespace fs = std::filesystem;

// Waters every plant of the current level at each physics step and keeps the reserve full.
class FieldWaterer : public Engine::Component {
public:
    std::vector<Engine::Handle<Plant>> plants;
    void FixedUpdate() override {
        for (const auto& handle : plants) {
            if (Plant* plant = handle.Get()) {
                plant->Watering();
            }
        }
        if (WaterSource* source = WaterSource::Current()) {
            source->SetWaterAmount(source->maxWaterAmount);
        }
    }
};

// The content folder with world 0's layout replaced by `layout` (or as authored).
fs::path ContentWith(const std::optional<nlohmann::json>& layout, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(DefaultContentDirectory(), folder / "content", fs::copy_options::recursive);
    if (layout) {
        std::ofstream(folder / "content" / "levels" / "world_1.json") << layout->dump();
    }
    return folder / "content";
}

// World 0 repeated on a 4 x 3 grid of its own size (with the tap and the walls only at the
// centre), less two copies of the field: ten fields, ten sets of obstacles, task spots, trading
// posts and decor on one ground.
nlohmann::json StressLayout() {
    std::ifstream in(DefaultContentDirectory() / "levels" / "world_1.json");
    nlohmann::json base = nlohmann::json::parse(in);
    nlohmann::json stress = base;
    // Each copied list and the field of its entries that holds their place.
    const std::pair<const char*, const char*> copied[] = {{"plantSpots", "position"},
                                                          {"obstacles", "center"},
                                                          {"taskSpots", "position"},
                                                          {"tradingPosts", "position"},
                                                          {"decor", "position"}};
    for (const auto& [list, place] : copied) {
        stress[list] = nlohmann::json::array();
    }
    const float side = base["ground"]["size"][0].get<float>();
    stress["ground"]["size"] = {side * 4, 1, side * 3};
    int copies = 0;
    for (int gx = -2; gx < 2 && copies < 10; ++gx) {
        for (int gz = -1; gz < 2 && copies < 10; ++gz, ++copies) {
            const float dx = (static_cast<float>(gx) + 0.5f) * side;
            const float dz = static_cast<float>(gz) * side;
            for (const auto& [list, place] : copied) {
                for (auto entry : base[list]) {
                    entry[place][0] = entry[place][0].get<float>() + dx;
                    entry[place][2] = entry[place][2].get<float>() + dz;
                    stress[list].push_back(entry);
                }
            }
        }
    }
    return stress;
}

struct World {
    fs::path folder;
    std::unique_ptr<Engine::Engine> engine;
    std::size_t plantCount = 0;

    explicit World(const std::optional<nlohmann::json>& layout) {
        folder = fs::temp_directory_path() / ("tovel_bench_world_" + std::to_string(getpid()));
        const fs::path content = ContentWith(layout, folder);
        ApplicationManager::Setup setup;
        setup.gameConfig.game.canBonusBloom = true;
        setup.gameConfig.game.maxPlayerSpeed = 5.0f;
        setup.gameAssets = GameAssetsLoader::Load(content);
        engine = StartHeadlessGame(folder / "data", std::move(setup));

        InputManager& input = engine->CreateGameObject("Input").AddComponent<InputManager>();
        input.SetJoysticks(&engine->CreateGameObject("Joystick").AddComponent<FixedJoystick>(),
                           nullptr);
        GameManager& manager = engine->CreateGameObject("GameManager")
                                   .AddComponent<GameManager>([content](const LevelAsset& level) {
                                       return Prefabs::LevelTemplate(level, content);
                                   });
        manager.SetPlayer(
            engine->Instantiate(Prefabs::PlayerTemplate()).GetComponent<PlayerCharacter>());
        manager.LoadLevelWithIndex(0, {});
        engine->Step(5);

        FieldWaterer& waterer = engine->CreateGameObject("Waterer").AddComponent<FieldWaterer>();
        for (Plant* plant : Level::current()->GetGameObject().FindAllInChildren<Plant>()) {
            // Slow enough that nothing blooms while measured: every plant keeps growing.
            plant->m_timeToGrowthMultiplier = 1e9f;
            waterer.plants.emplace_back(plant);
        }
        plantCount = waterer.plants.size();
        engine->Step(2);
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Frame(std::uint64_t frame) {
        const float angle = static_cast<float>(frame % 600) / 600.0f * 6.2831853f;
        Engine::InputSystem::Of(*engine).FeedScriptedJoystick(
            Engine::Vector2{std::cos(angle), std::sin(angle)});
        engine->Step(1);
    }
};

void Run(benchmark::State& state, const std::optional<nlohmann::json>& layout) {
    World world(layout);
    std::uint64_t frame = 0;
    for (auto _ : state) {
        world.Frame(frame++);
    }
    state.counters["plants"] = static_cast<double>(world.plantCount);
    state.counters["colliders"] =
        static_cast<double>(world.engine->FindObjectsOfType<Engine::Collider>().size());
    if (WaterSource* source = WaterSource::Current();
        source == nullptr || !source->m_waterPS->IsPlaying()) {
        state.SkipWithError("the jet is off");
    }
}

void BM_WorldFrame(benchmark::State& state) {
    Run(state, std::nullopt);
}
void BM_StressWorldFrame(benchmark::State& state) {
    Run(state, StressLayout());
}

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StressWorldFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// World 0 with that many obstacles in all, small stones scattered over its ground, up to as many
// as a layout may hold: the frame should grow with what is near the player, not with the square
// of the stones.
// The refill pad goes beyond the walls, so a walker knocked about by the stones never stops
// the jet.
nlohmann::json ObstacleLayout(std::int64_t count) {
    std::ifstream in(DefaultContentDirectory() / "levels" / "world_1.json");
    nlohmann::json layout = nlohmann::json::parse(in);
    const float half = layout["ground"]["size"][0].get<float>() * 0.5f - 1.0f;
    layout["waterSource"]["refillCenter"] = {0.0f, 0.5f, half * 3.0f};
    std::uint32_t seed = 11;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    while (static_cast<std::int64_t>(layout["obstacles"].size()) < count) {
        layout["obstacles"].push_back({{"shape", "box"},
                                       {"center", {next() * half, 0.3f, next() * half}},
                                       {"size", {0.3f, 0.6f, 0.3f}}});
    }
    return layout;
}

void BM_WorldFrameWithObstacles(benchmark::State& state) {
    Run(state, ObstacleLayout(state.range(0)));
}
BENCHMARK(BM_WorldFrameWithObstacles)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(static_cast<std::int64_t>(Tovel::LevelLayout::SceneryLimit))
    ->Unit(benchmark::kMicrosecond);

} // namespace

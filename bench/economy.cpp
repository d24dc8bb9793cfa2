// The big-number format, which every counter runs on each frame while it counts, one frame
// with 100 interface pieces flying, as a large payout shows them, and one frame with 500 and
// with 4,000 currency pieces of every kind in the air, which should cost in proportion.
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/platform/culture.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/economy/currency_pools.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/ui/canvas_builder.h"
#include "game/util/math_helper.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_EngineeringNotation(benchmark::State& state) {
    const Tovel::Engine::CultureInfo& culture = Tovel::Engine::ChooseCulture("French");
    std::int64_t value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Tovel::MathHelper::ConvertToEngineeringNotation(value, 3, 3, culture));
        value = value * 7 + 13;
        if (value > 1'000'000'000'000'000) {
            value = 1;
        }
    }
}
BENCHMARK(BM_EngineeringNotation);

void BM_FrameWithFlyingPieces(benchmark::State& state) {
    Tovel::Engine::Engine engine;
    Tovel::Engine::GameObject& object = engine.CreateGameObject("Pool");
    object.SetActive(false);
    auto& pool = object.AddComponent<Tovel::UIToUIFlyingElementPool>();
    pool.m_poolStartSize = 128;
    pool.m_poolTemplate = Tovel::Engine::Template("Piece", [](Tovel::Engine::GameObject& root) {
        root.AddComponent<Tovel::UIToUIFlyingElement>();
    });
    object.SetActive(true);
    Tovel::Engine::GameObject& target = engine.CreateGameObject("Target");
    target.GetTransform().SetPosition({1200, 700, 0});
    const auto refill = [&] {
        while (pool.ActiveCount() < 100) {
            pool.Spawn("Soft", 1, {100, 100}, &target, {});
        }
    };
    for (auto _ : state) {
        refill();
        engine.Step();
    }
}
BENCHMARK(BM_FrameWithFlyingPieces);

// Jumping and bouncing 3D pieces and icons flying to the counters, a third each, topped up to
// the count before every frame; pieces land and go back to their pools all the time.
void BM_FrameWithPiecesInFlight(benchmark::State& state) {
    namespace fs = std::filesystem;
    using namespace Tovel;
    const auto count = static_cast<std::size_t>(state.range(0));
    const fs::path folder =
        fs::temp_directory_path() / ("tovel_bench_economy_" + std::to_string(getpid()));
    {
        Engine::Engine engine;
        Engine::PlatformSettings platform;
        platform.dataDir = folder / "data";
        platform.headless = true;
        engine.AddSystem<Engine::PlatformSystem>(std::move(platform));
        Engine::CanvasSystem::Of(engine).SetScreenSize({1280, 720});
        ApplicationManager::Setup setup;
        setup.gameAssets = GameAssetsLoader::Load(DefaultContentDirectory());
        engine.CreateGameObject("ApplicationManager")
            .AddComponent<ApplicationManager>(std::move(setup));
        engine.Step(3);
        Engine::GameObject& canvas = engine.CreateGameObject("Canvas");
        UI::MakeOverlayCanvas(canvas, 0);
        BuildFlyingCurrencyPools(engine.GetActiveScene(), canvas);
        Engine::GameObject& from = engine.CreateGameObject("From");
        Engine::GameObject& to = engine.CreateGameObject("To");
        to.GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
        CurrencySenderPool& senders = *CurrencySenderPool::Instance();
        WorldCurrencyDropPool& drops = *WorldCurrencyDropPool::Instance();
        WorldToUIFlyingCurrencyPool& icons = *WorldToUIFlyingCurrencyPool::Instance();
        const auto refill = [&] {
            while (senders.ActiveCount() < count / 3) {
                senders.Spawn("Soft", 1, FollowingUtility(&from), FollowingUtility(&to), {});
            }
            while (drops.ActiveCount() < count / 3) {
                drops.Spawn("Soft", 1, FollowingUtility(&to), {});
            }
            while (icons.ActiveCount() < count - count / 3 * 2) {
                icons.Spawn("Soft", 1, FollowingUtility(&from), false, {});
            }
        };
        // Every pool grown to its size, and pieces landing at a steady rate.
        for (int i = 0; i < 120; ++i) {
            refill();
            engine.Step();
        }
        for (auto _ : state) {
            refill();
            engine.Step();
        }
        state.counters["pieces"] = static_cast<double>(count);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_FrameWithPiecesInFlight)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

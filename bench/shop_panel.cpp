// The shop's frames as a player meets them: the frame of the shop button's click (the game
// panel hides, the shop builds its page and its preview character), a tab change (the page
// rebuilt), and a frame with the shop open and idle (the turntable turning). Each is timed from
// the click to the end of the frame, in the game's interface without a world.
#include "game/screens/shop_panel.h"

#include "bench/game_interface_fixture.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/screens/game_panel.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Tovel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ShopScreen {
    fs::path folder;
    std::unique_ptr<Engine::Engine> engine;

    ShopScreen() {
        folder = fs::temp_directory_path() / ("tovel_bench_shop_" + std::to_string(getpid()));
        engine = std::make_unique<Engine::Engine>();
        Engine::PlatformSettings platform;
        platform.dataDir = folder / "data";
        platform.headless = true;
        engine->AddSystem<Engine::PlatformSystem>(std::move(platform));
        Engine::CanvasSystem::Of(*engine).SetScreenSize({720, 1280});
        ApplicationManager::Setup setup;
        setup.gameAssets = GameAssetsLoader::Load(DefaultContentDirectory());
        engine->CreateGameObject("ApplicationManager")
            .AddComponent<ApplicationManager>(std::move(setup));
        engine->Step(3);
        OpenGameInterface(*engine);
        engine->Step(30);
    }
    ~ShopScreen() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    GamePanel& Panel() { return *engine->FindFirst<GamePanel>(true); }
    ShopPanel& Shop() { return *engine->FindFirst<ShopPanel>(true); }
    void Open() {
        Panel().OnClickShopBtn();
        engine->Advance(0.6);
    }
    void Close() {
        Shop().OnClickHomeBtn();
        engine->Advance(0.6);
    }
};

void BM_ShopOpenFrame(benchmark::State& state) {
    ShopScreen screen;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        screen.Panel().OnClickShopBtn();
        screen.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        screen.engine->Advance(0.6);
        screen.Close();
    }
}
BENCHMARK(BM_ShopOpenFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShopTabChangeFrame(benchmark::State& state) {
    ShopScreen screen;
    screen.Open();
    std::int32_t tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % static_cast<std::int32_t>(kUnlockableContentTypeCount);
        const Clock::time_point start = Clock::now();
        screen.Shop().OnClickTabBtn(tab);
        screen.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_ShopTabChangeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShopIdleFrame(benchmark::State& state) {
    ShopScreen screen;
    screen.Open();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        screen.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_ShopIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

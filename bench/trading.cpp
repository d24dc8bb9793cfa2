// One headless frame of heavy trading: the player stands in the zones of ten trading posts at
// once, each ticking ten times a second with growing portions, while 500 currency pieces are in
// the air (the posts' exchanges, topped up with pieces jumping across the world), with the
// trade animation as configured and with 3D pieces only. The world has
// no plants, so the frame is the posts, the transactions, the pieces and their pools, the
// player, the water source, physics and the game's interface (the currency bar the icons fly
// to and from, the displays over the posts).
#include "bench/game_interface_fixture.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/data/game_assets_loader.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/player_prefab.h"
#include "game/world/level.h"
#include "game/world/trade_behaviour.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace Tovel;
namespace fs = std::filesystem;

constexpr std::size_t PiecesInFlight = 500;
constexpr int PostCount = 10;
// Portions start at a hundredth of the stock and grow by a fifth every tick, so any stock is
// sold within about two seconds. The posts start over every second, as if the player stepped
// out and in again (fresh portions, a quarter of the stock sold in between), and the goods are
// topped up whenever they fall below half of this: the posts never run dry.
constexpr std::uint64_t Stock = 1'000'000'000'000'000ull;
constexpr std::uint64_t RestartFrames = 60;

// Ground, water source and ten posts in a ring whose zones all hold the ring's centre.
LevelLayout TradingLayout() {
    LevelLayout layout;
    layout.name = "trading";
    layout.ground = {{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}};
    layout.startPosition = {0.0f, 0.0f, 0.0f};
    layout.waterSource = {{0.0f, 0.8f, -6.0f}, {0.0f, 0.5f, -8.0f}, 1.0f};
    const std::vector<std::vector<std::string>> trades = {
        {"CornToSoft"}, {"TomatoToSoft"}, {"PumpkinToSoft"}, {"TomatoToGem"}, {"CornToTomato"}};
    for (int i = 0; i < PostCount; ++i) {
        const float angle = static_cast<float>(i) / PostCount * 6.2831853f;
        LayoutTradingPost post;
        post.position = {std::cos(angle), 0.0f, std::sin(angle)};
        post.rotation = 90.0f - angle * 57.29578f;
        post.trades = trades[static_cast<std::size_t>(i) % trades.size()];
        layout.tradingPosts.push_back(post);
    }
    return layout;
}

struct TradingWorld {
    fs::path folder;
    std::unique_ptr<Engine::Engine> engine;
    LevelAsset levelAsset;
    Engine::GameObject* from = nullptr;
    Engine::GameObject* to = nullptr;
    std::uint64_t frame = 0;

    explicit TradingWorld(CurrencyAnimation animation) {
        folder = fs::temp_directory_path() / ("tovel_bench_trading_" + std::to_string(getpid()));
        fs::remove_all(folder);
        ApplicationManager::Setup setup;
        setup.gameConfig.game.maxPlayerSpeed = 5.0f;
        setup.gameConfig.idleArcade.tradeCurrencyAnimation = animation;
        setup.gameAssets = GameAssetsLoader::Load(DefaultContentDirectory());
        engine = StartHeadlessGame(folder / "data", std::move(setup));
        const LevelAsset* authored = ApplicationManager::assets().GetLevel(0);
        levelAsset = *authored;
        GameManager& manager = engine->CreateGameObject("GameManager")
                                   .AddComponent<GameManager>([this](const LevelAsset&) {
                                       return Prefabs::LevelTemplate(levelAsset, TradingLayout());
                                   });
        manager.SetPlayer(
            engine->Instantiate(Prefabs::PlayerTemplate()).GetComponent<PlayerCharacter>());
        manager.LoadLevelWithIndex(0, {});
        engine->Step(5);
        from = &engine->CreateGameObject("From");
        to = &engine->CreateGameObject("To");
        from->GetTransform().SetPosition({-10.0f, 0.0f, 10.0f});
        to->GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
        // Let every post start trading and its pieces fill the air.
        for (int i = 0; i < 120; ++i) {
            Frame();
        }
    }
    ~TradingWorld() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static std::size_t InFlight() {
        return WorldToUIFlyingCurrencyPool::Instance()->ActiveCount() +
               WorldCurrencyDropPool::Instance()->ActiveCount() +
               CurrencySenderPool::Instance()->ActiveCount();
    }

    void Frame() {
        if (++frame % RestartFrames == 0) {
            for (TradeBehaviour* post : Posts()) {
                post->SetTradeStatus(TradeBehaviour::TradeState::WaitingForTrade);
            }
        }
        for (const char* good : {"Corn", "Tomato", "Pumpkin"}) {
            if (ApplicationManager::datas().GetCurrencyValue(good) < Stock / 2) {
                ApplicationManager::SetCurrency(good, Stock, FeedbackFlags::None);
            }
        }
        CurrencySenderPool& senders = *CurrencySenderPool::Instance();
        while (InFlight() < PiecesInFlight) {
            senders.Spawn("Soft", 1, FollowingUtility(from), FollowingUtility(to), {});
        }
        engine->Step(1);
    }

    static std::vector<TradeBehaviour*> Posts() {
        return Level::current()->GetGameObject().FindAllInChildren<TradeBehaviour>();
    }

    int Trading() const {
        int trading = 0;
        for (TradeBehaviour* post : Posts()) {
            trading += post->TradeStatus() == TradeBehaviour::TradeState::Trading ? 1 : 0;
        }
        return trading;
    }
};

void Run(benchmark::State& state, CurrencyAnimation animation) {
    TradingWorld world(animation);
    if (world.Trading() != PostCount) {
        state.SkipWithError("not every post is trading");
        return;
    }
    std::size_t pieces = 0;
    for (auto _ : state) {
        world.Frame();
        pieces += TradingWorld::InFlight();
    }
    state.counters["posts"] = world.Trading();
    state.counters["pieces"] = static_cast<double>(pieces) /
                               static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// As configured: the goods fly from the top bar to the trader, the pay drops and flies back.
void BM_TradingFrame(benchmark::State& state) {
    Run(state, CurrencyAnimation::WorldAndUI);
}
// Every piece a 3D one between the player's piles and the trader: the same frame without the
// interface's flying icons.
void BM_TradingFrameWorldPieces(benchmark::State& state) {
    Run(state, CurrencyAnimation::WorldAndCharacterStack);
}

BENCHMARK(BM_TradingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_TradingFrameWorldPieces)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

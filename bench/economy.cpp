// The big-number format, which every counter runs on each frame while it counts, and one frame
// with 100 interface pieces flying, as a large payout shows them.
#include "engine/core/engine.h"
#include "engine/platform/culture.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/util/math_helper.h"

#include <benchmark/benchmark.h>
#include <cstdint>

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

} // namespace

// The tween step of one frame: 1,000 transform tweens and 100 looping punch sequences running,
// and the heap allocations that step makes (none are expected: records and drivers are reused).
// Then the cost of making and finishing tweens, as flying pieces do many times a second.
#include "engine/core/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

// Counts every allocation of this program, to show that running tweens make none. GCC takes
// the free() of a replaced operator delete for a mismatch once both are inlined; they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace Tovel::Engine;

constexpr int MovingObjects = 1000;
constexpr int BouncingButtons = 100;

void RunningTweens(benchmark::State& state) {
    Engine engine;
    TweenSystem::Of(engine);
    for (int i = 0; i < MovingObjects; ++i) {
        Transform& transform = engine.CreateGameObject("mover").GetTransform();
        TweenPosition(transform, Vector3{1.0f, 0.0f, static_cast<float>(i)}, 1.0f)
            .Repeat(-1, LoopType::Yoyo)
            .OnUpdate([] {});
    }
    for (int i = 0; i < BouncingButtons; ++i) {
        Transform& transform = engine.CreateGameObject("button").GetTransform();
        Sequence bounce = TweenSystem::Of(engine).CreateSequence();
        bounce.Append(PunchScale(transform, Vector3{0.1f, 0.1f, 0.1f}, 0.8f, 6, 0.6f))
            .AppendWait(0.5f)
            .Repeat(-1);
    }
    engine.Step();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        engine.Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = MovingObjects + BouncingButtons;
}
BENCHMARK(RunningTweens)->Unit(benchmark::kMicrosecond);

void MakeAndFinish(benchmark::State& state) {
    Engine engine;
    TweenSystem& tweens = TweenSystem::Of(engine);
    Transform& transform = engine.CreateGameObject("piece").GetTransform();
    for (auto _ : state) {
        TweenScale(transform, 0.0f, 0.1f).Complete();
        engine.Step(); // frees the record for the next one
    }
    benchmark::DoNotOptimize(tweens.GetActiveCount());
}
BENCHMARK(MakeAndFinish)->Unit(benchmark::kMicrosecond);

} // namespace

// One engine frame with 10,000 updating components and 1,000 routines waiting a frame, against
// the floor: the same 10,000 virtual calls and 1,000 raw coroutine resumes in a bare loop. In
// both, a routine counts on the object it belongs to, as a component's routine does.
#include "engine/core/engine.h"

#include <benchmark/benchmark.h>
#include <coroutine>
#include <memory>
#include <vector>

namespace {

using namespace Tovel::Engine;

constexpr int UpdatingComponents = 10000;
constexpr int WaitingRoutines = 1000;

class Counter : public Component {
public:
    void Update() override { ++count; }
    Routine Loop() {
        while (true) {
            ++count;
            co_await NextFrame{};
        }
    }
    long count = 0;
};

void EngineFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Counter*> counters;
    for (int i = 0; i < UpdatingComponents; ++i) {
        counters.push_back(&engine.CreateGameObject("c").AddComponent<Counter>());
    }
    for (int i = 0; i < WaitingRoutines; ++i) {
        counters[static_cast<std::size_t>(i)]->StartRoutine(
            counters[static_cast<std::size_t>(i)]->Loop());
    }
    engine.Step(); // Start calls
    for (auto _ : state) {
        engine.Step();
    }
    benchmark::DoNotOptimize(counters.front()->count);
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The floor. The engine's loop cannot see the component types it calls, so here too every
// update must stay a real call: outside the unnamed namespace (a closed hierarchy would let
// the compiler see the one override) and never inlined into the loop.
namespace FrameLoopFloor {

class BareBase {
public:
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
class BareCounter : public BareBase {
public:
    [[gnu::noinline]] void Update() override { ++count; }
    long count = 0;
};

} // namespace FrameLoopFloor

namespace {

using FrameLoopFloor::BareBase;
using FrameLoopFloor::BareCounter;

struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareLoop(long& count) {
    while (true) {
        ++count;
        co_await std::suspend_always{};
    }
}

void BareLoopFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> objects;
    std::vector<BareCounter*> counters;
    for (int i = 0; i < UpdatingComponents; ++i) {
        auto counter = std::make_unique<BareCounter>();
        counters.push_back(counter.get());
        objects.push_back(std::move(counter));
    }
    std::vector<std::coroutine_handle<>> routines;
    for (int i = 0; i < WaitingRoutines; ++i) {
        routines.push_back(BareLoop(counters[static_cast<std::size_t>(i)]->count).handle);
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->Update();
        }
        for (std::coroutine_handle<> routine : routines) {
            routine.resume();
        }
    }
    benchmark::DoNotOptimize(counters.front()->count);
    for (std::coroutine_handle<> routine : routines) {
        routine.destroy();
    }
}
BENCHMARK(BareLoopFrame)->Unit(benchmark::kMicrosecond);

} // namespace

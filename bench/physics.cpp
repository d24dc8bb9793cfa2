// One physics step of a level-like world at constant density: kinematic characters walking
// about, trigger zones and walls, and one ground slab under everything. Run with N and 10N
// colliders; the grid broadphase should keep the ratio of step times near 10.
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace Tovel::Engine;

struct Level {
    PhysicsWorld world;
    std::vector<BodyId> bodies;
};

void Build(Level& level, int colliders) {
    std::uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // About one collider per 4 square units, as in a busy field.
    const float side = std::sqrt(static_cast<float>(colliders) * 4.0f);
    ColliderDesc ground;
    ground.shape = ColliderShape::Box({side, 1.0f, side});
    ground.position = {side * 0.5f, -0.5f, side * 0.5f};
    level.world.AddCollider(ground);
    int triggerHits = 0;
    for (int i = 1; i < colliders; ++i) {
        ColliderDesc d;
        d.position = {next() * side, 1.0f, next() * side};
        d.userId = static_cast<std::uint64_t>(i);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: { // characters
            const BodyId body = level.world.AddBody(d.position);
            const float angle = next() * 6.2831853f;
            level.world.SetBodyVelocity(body,
                                        {std::cos(angle) * 3.0f, 0.0f, std::sin(angle) * 3.0f});
            level.bodies.push_back(body);
            d.shape = ColliderShape::Capsule(0.4f, 1.8f);
            d.body = body;
            break;
        }
        case 4:
        case 5:
        case 6: // trigger zones: plants, pads, trading posts
            d.shape = i % 2 ? ColliderShape::Sphere(0.5f + next()) : ColliderShape::Box({2, 1, 2});
            d.isTrigger = true;
            d.onTrigger = [&triggerHits](const TriggerEvent&) {
                ++triggerHits;
            };
            break;
        default: // walls and decor
            d.shape = ColliderShape::Box({0.5f + next() * 3.0f, 2.0f, 0.5f});
            d.rotation = Quaternion::Euler(0.0f, next() * 180.0f, 0.0f);
            break;
        }
        level.world.AddCollider(std::move(d));
    }
    benchmark::DoNotOptimize(triggerHits);
}

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    Build(level, static_cast<int>(state.range(0)));
    // Warm up so the scratch buffers have their size.
    for (int i = 0; i < 10; ++i) {
        level.world.Step(0.02f);
    }
    std::int64_t steps = 0;
    for (auto _ : state) {
        level.world.Step(0.02f);
        if (++steps % 100 == 0) {
            // Turn the walkers round now and then so they stay in the level.
            for (const BodyId body : level.bodies) {
                level.world.SetBodyVelocity(body, level.world.BodyVelocity(body) * -1.0f);
            }
        }
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
    state.counters["nsPerCollider"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

// One physics step of a level-like world at constant density: kinematic characters walking
// about, trigger zones and walls, and one ground slab under everything. Run with N and 10N
// colliders; the grid broadphase should keep the ratio of step times near 10. And a level of
// one size crowded with more and more scenery around a few walkers that slide along it: the
// step should grow with what is near the walkers, not with the crowd.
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

void BM_PhysicsStepCrowdedScenery(benchmark::State& state) {
    constexpr float side = 36.0f;
    constexpr int walkers = 8;
    constexpr int wallLayer = 1;
    PhysicsWorld world;
    std::uint32_t seed = 3;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    ColliderDesc ground;
    ground.shape = ColliderShape::Box({side, 1.0f, side});
    ground.position = {0.0f, -0.5f, 0.0f};
    world.AddCollider(ground);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        ColliderDesc stone;
        stone.shape = ColliderShape::Box({0.3f, 0.6f, 0.3f});
        stone.position = {(next() - 0.5f) * side, 0.3f, (next() - 0.5f) * side};
        stone.layer = wallLayer;
        world.AddCollider(stone);
    }
    struct Walker {
        BodyId body;
        ColliderId collider;
        Vector3 velocity;
    };
    std::vector<Walker> crowd;
    for (int i = 0; i < walkers; ++i) {
        Walker w;
        w.body = world.AddBody({(next() - 0.5f) * side, 0.9f, (next() - 0.5f) * side});
        ColliderDesc capsule;
        capsule.shape = ColliderShape::Capsule(0.4f, 1.8f);
        capsule.position = world.BodyPosition(w.body);
        capsule.body = w.body;
        w.collider = world.AddCollider(capsule);
        const float angle = next() * 6.2831853f;
        w.velocity = {std::cos(angle) * 3.0f, 0.0f, std::sin(angle) * 3.0f};
        crowd.push_back(w);
    }
    ColliderDesc zone;
    zone.shape = ColliderShape::Sphere(3.0f);
    zone.isTrigger = true;
    world.AddCollider(zone);
    const LayerMask walls{1u << wallLayer};
    std::int64_t steps = 0;
    for (auto _ : state) {
        for (Walker& w : crowd) {
            const Vector3 at = world.BodyPosition(w.body);
            const CharacterMoveResult moved =
                world.MoveCharacter({at, 0.4f, 1.8f}, w.velocity * 0.02f, walls, w.collider);
            world.MovePosition(w.body, moved.position);
            benchmark::DoNotOptimize(
                world.Raycast(moved.position, Vector3::Down(), 2.0f, LayerMask::All()));
        }
        world.Step(0.02f);
        if (++steps % 200 == 0) {
            for (Walker& w : crowd) {
                w.velocity = w.velocity * -1.0f;
            }
        }
    }
    state.counters["scenery"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_PhysicsStepCrowdedScenery)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

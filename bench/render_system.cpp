// Filling one frame from the scene: a world-sized scene of 2,000 mesh renderers (a field of
// plants in a few looks, stack pieces, walls and decor, some under moving parents) drawn through
// the null backend, in a steady frame and in a frame where one renderer changed its material
// (which regroups everything).
#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace Tovel::Engine;

constexpr int Renderers = 2000;
constexpr int Meshes = 12;
constexpr int Materials = 4;

struct World {
    Engine engine;
    std::vector<MeshRenderer*> renderers;

    World() {
        engine.SetRenderingEnabled(true);
        RenderSystem& render = RenderSystem::Of(engine);
        std::vector<MeshId> meshes;
        for (int i = 0; i < Meshes; ++i) {
            meshes.push_back(render.Assets().RegisterMesh(Primitives::Box()));
        }
        engine.CreateGameObject("Camera").AddComponent<CameraComponent>();
        GameObject* group = nullptr;
        for (int i = 0; i < Renderers; ++i) {
            // Every tenth object is a parent, so some transforms compose a chain.
            if (i % 10 == 0) {
                group = &engine.CreateGameObject("Group");
                group->GetTransform().SetPosition({static_cast<float>(i % 50), 0, i / 50.0f});
            }
            GameObject& object = engine.CreateGameObject("Piece", group);
            object.GetTransform().SetLocalPosition({0, static_cast<float>(i % 10) * 0.2f, 0});
            object.AddComponent<MeshFilter>(meshes[static_cast<std::size_t>(i % Meshes)]);
            const float shade = static_cast<float>((i / Meshes) % Materials) / Materials;
            MeshRenderer& renderer = object.AddComponent<MeshRenderer>(
                Material{{shade, 0.8f, 0.3f, 1.0f}, {}, true, false});
            renderer.SetHueShift(static_cast<float>(i % 7) * 0.05f);
            renderers.push_back(&renderer);
        }
        engine.Step();
    }
};

void SteadyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        RenderSystem::Of(world.engine).BuildFrame();
        benchmark::DoNotOptimize(RenderSystem::Of(world.engine).LastFrame().batches.data());
    }
    state.counters["batches"] =
        static_cast<double>(RenderSystem::Of(world.engine).LastFrame().batches.size());
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);

void FrameAfterAChange(benchmark::State& state) {
    World world;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        world.renderers.front()->SetCastShadows(flip);
        RenderSystem::Of(world.engine).BuildFrame();
        benchmark::DoNotOptimize(RenderSystem::Of(world.engine).LastFrame().batches.data());
    }
}
BENCHMARK(FrameAfterAChange)->Unit(benchmark::kMicrosecond);

} // namespace

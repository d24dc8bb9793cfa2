// Everything the game draws or builds by code at start-up, each from scratch in a fresh engine:
// the icons (every design and its silhouette at the sizes the interface shows them), the cloud
// sky's texture and the primitive meshes of the world. Goal: all of it under 150 ms.
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/camera/tovel_camera.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/ui/icon_designs.h"
#include "game/ui/icon_library.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace Tovel;

// Counters and popups show icons at 64 px and more, bubbles and buttons at about 40.
constexpr int kIconSizes[] = {48, 96};

void DrawIcons(Engine::Engine& engine) {
    UI::IconLibrary& library = UI::IconLibrary::Of(engine);
    for (const UI::IconDesign& design : UI::IconDesigns()) {
        for (const int size : kIconSizes) {
            benchmark::DoNotOptimize(library.Get(design.name, size));
            benchmark::DoNotOptimize(library.Get(std::string(design.name) + "_outline", size));
        }
    }
}

void DrawSky(Engine::Engine& engine) {
    benchmark::DoNotOptimize(CreateCloudSky(
        Engine::RenderSystem::Of(engine), Engine::Color{0.55f, 0.78f, 0.95f, 1.0f}, {2.0f, 1.0f}));
}

void BuildMeshes(Engine::Engine& engine) {
    for (const PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::Plane, PrimitiveShape::Cylinder,
          PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cone,
          PrimitiveShape::Plant, PrimitiveShape::Sprout, PrimitiveShape::Character}) {
        benchmark::DoNotOptimize(SharedPrimitiveMesh(engine, shape, {1.0f, 1.0f, 1.0f}));
    }
}

template <void (*Generate)(Engine::Engine&)>
void BM_Generate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine::Engine>();
        state.ResumeTiming();
        Generate(*engine);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

void AllAssets(Engine::Engine& engine) {
    DrawIcons(engine);
    DrawSky(engine);
    BuildMeshes(engine);
}

BENCHMARK(BM_Generate<DrawIcons>)->Name("Icons")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate<DrawSky>)->Name("SkyTexture")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate<BuildMeshes>)->Name("PrimitiveMeshes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate<AllAssets>)->Name("EveryProceduralAsset")->Unit(benchmark::kMillisecond);

} // namespace

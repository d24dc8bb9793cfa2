// One frame of the camera system with four virtual cameras: the game camera gliding after a
// pivot between the player and a point of interest (the camera manager's targets), a camera on a
// weighted target group, one shaking, one standing by, and the brain blending between two of
// them every second.
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "game/camera/camera_manager.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace Tovel;

void BM_CameraSystemFrame(benchmark::State& state) {
    Engine::Engine engine;
    Engine::GameObject& main = engine.CreateGameObject("Main");
    main.AddComponent<Engine::CameraComponent>();
    Engine::CameraBrain& brain = main.AddComponent<Engine::CameraBrain>();
    brain.defaultBlend = {Engine::BlendCurve::EaseInOut, 0.5f};

    Engine::GameObject& player = engine.CreateGameObject("Player");
    Engine::GameObject& post = engine.CreateGameObject("Post");
    post.GetTransform().SetPosition({8, 0, -11});
    Engine::GameObject& root = engine.CreateGameObject("Cameras");
    CameraManager& manager = root.AddComponent<CameraManager>();

    const auto camera = [&](const char* name, int priority) -> Engine::VirtualCamera& {
        auto& c = root.CreateChild(name).AddComponent<Engine::VirtualCamera>();
        c.SetPriority(priority);
        c.followSharpness = 6.0f;
        return c;
    };
    Engine::VirtualCamera& game = camera("Game", 10);
    Engine::VirtualCamera& group = camera("Group", 0);
    Engine::VirtualCamera& shaking = camera("Shaking", 0);
    camera("Standby", 0);
    auto& members = root.CreateChild("Members").AddComponent<Engine::CameraTargetGroup>();
    members.AddMember(player, 2.0f);
    members.AddMember(post, 1.0f);
    group.SetFollow(&members.GetGameObject());
    shaking.SetFollow(&player);
    shaking.GetGameObject().AddComponent<Engine::CameraNoise>().amplitudeGain = 1.0f;

    manager.m_vCamList.push_back(
        {"Game", true, CameraType::Game, Engine::Handle<Engine::VirtualCamera>(game), {}, 0});
    manager.m_showedCamera = game;
    manager.m_defaultTarget = player;
    manager.m_dynamicTarget = root.CreateChild("Pivot");
    engine.Step(1);
    CameraManager::AddTarget(CameraTarget(post, 0.5f, 0.5f, 1.2f));

    Engine::CameraSystem& system = Engine::CameraSystem::Of(engine);
    constexpr float dt = 1.0f / 60.0f;
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame) * dt;
        player.GetTransform().SetPosition({std::sin(t) * 6.0f, 0.0f, std::cos(t) * 4.0f});
        if (frame % 60 == 0) {
            // Back and forth between the game camera and the shaking one.
            shaking.SetPriority(frame % 120 == 0 ? 20 : 0);
        }
        manager.Update();
        system.Update(dt);
        benchmark::DoNotOptimize(main.GetTransform().GetPosition());
        ++frame;
    }
}
BENCHMARK(BM_CameraSystemFrame);

} // namespace

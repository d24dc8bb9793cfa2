/*
 * Assembles the main scene's camera objects in code and wires them to each other. BuildCameraRig
 * makes the lens object first, then the manager with its three virtual cameras, then the effects
 * manager, because the later objects receive handles to the earlier ones. FollowPlayerWithCamera
 * is the second step, once a player exists: it reads the camera handles stored by the first and
 * gives them something to follow. The game framing constants feed both the lens and the virtual
 * cameras.
 */
#include "game/prefabs/camera_rig_prefab.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/math/maths.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/camera/camera_checks.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/follow_distance_fit.h"
#include "game/camera/screen_shake_helper.h"
#include "game/camera/tovel_camera.h"
#include "game/prefabs/effect_prefab.h"
#include "game/world/fx_manager.h"

#include <cmath>

namespace Tovel::Prefabs {

namespace {

// Steep enough to see between the rows of the field, far enough that the whole of the largest
// world (its field, trading posts and task spots) fits a phone held upright from the start.
constexpr float GamePitchDegrees = 55.0f;
constexpr float GameDistance = 41.0f;
constexpr float GameFieldOfView = 60.0f;
// Two cloud tiles across the view: big soft clouds on a phone held upright.
constexpr Engine::Vector2 SkyTiling{2.0f, 2.0f};

// Turns pitch and distance into an offset up and behind the target. At 55 degrees and 41 units it
// is about (0, 33.6, -23.5), whose length is again 41, so the pitch can change without changing
// the distance.
Engine::Vector3 GameOffset() {
    const float pitch = GamePitchDegrees * Engine::Maths::Deg2Rad;
    return Engine::Vector3{0.0f, std::sin(pitch), -std::cos(pitch)} * GameDistance;
}

// Makes a child object with a virtual camera on it. The priority is left at its default and no
// target is set; the callers do both where needed.
Engine::VirtualCamera& AddVirtualCamera(Engine::GameObject& parent, const char* name,
                                        Engine::Vector3 offset, float fieldOfView) {
    Engine::GameObject& object = parent.CreateChild(name);
    Engine::VirtualCamera& camera = object.AddComponent<Engine::VirtualCamera>();
    camera.followOffset = offset;
    camera.fieldOfView = fieldOfView;
    camera.followSharpness = 6.0f;
    return camera;
}

} // namespace

void BuildCameraRig(Engine::Scene& scene) {
    Engine::GameObject& main = scene.CreateGameObject("MainCamera");
    main.SetTag("MainCamera");
    Engine::CameraComponent& lens = main.AddComponent<Engine::CameraComponent>();
    lens.fieldOfView = GameFieldOfView;
    lens.farClip = 400.0f;
    // The shop's preview has a camera of its own.
    lens.cullingMask = ~Engine::LayerMask::GetMask({"Shop"}).value;
    main.AddComponent<Engine::CameraBrain>();
    CreateCloudSky(Engine::RenderSystem::Of(scene.GetEngine()), lens.clearColor, SkyTiling);
    main.AddComponent<TovelCamera>();
    // Sits on the lens object and is kept for the effects manager, which gets a handle to it
    // further down.
    ScreenShakeHelper& shake = main.AddComponent<ScreenShakeHelper>();

    Engine::GameObject& managerObject = scene.CreateGameObject("CameraManager");
    CameraManager& manager = managerObject.AddComponent<CameraManager>();
    Engine::VirtualCamera& game =
        AddVirtualCamera(managerObject, "GameVCam", GameOffset(), GameFieldOfView);
    // The two close-ups below keep the default priority.
    game.SetPriority(10);
    VCamera3DResizer& resizer = game.GetGameObject().AddComponent<VCamera3DResizer>();
    // The lens, the virtual cameras and this resizer take the same constant, so a change of the
    // field of view reaches them together.
    resizer.SetFOV(GameFieldOfView);
    game.GetGameObject().AddComponent<FollowDistanceFit>();
    // Closer and lower: the pad or the new world's gate fills the view.
    Engine::VirtualCamera& upgrade =
        AddVirtualCamera(managerObject, "UpgradeVCam", GameOffset() * 0.45f, GameFieldOfView);
    // Scaling the whole offset keeps the 55 degree angle and shortens the distance: 0.6 gives 24.6
    // units, at about (0, 20.2, -14.1), and the upgrade camera's 0.45 gives 18.45.
    Engine::VirtualCamera& newWorld =
        AddVirtualCamera(managerObject, "NewWorldVCam", GameOffset() * 0.6f, GameFieldOfView);
    // The list holds the game camera alone; the close-ups are reached through their own fields,
    // set just below.
    manager.m_vCamList.push_back(
        {"Game", true, CameraType::Game, Engine::Handle<Engine::VirtualCamera>(game), {}, 0.0f});
    manager.m_showedCamera = game;
    // FollowPlayerWithCamera reads these two handles, so the rig has to be built before it is
    // called.
    manager.m_upgradeCamera = upgrade;
    manager.m_newWorldCamera = newWorld;
    manager.m_dynamicTarget = managerObject.CreateChild("DynamicTarget");

    // Created before CameraChecks is added, which needs a handle to it.
    FXManager& fx = scene.CreateGameObject("FXManager").AddComponent<FXManager>();
    managerObject.AddComponent<CameraChecks>().fx = fx;
    fx.m_screenShakeHelper = shake;
    // Values not named in these bursts keep the defaults of the settings type; this one, for
    // instance, sets no speed.
    fx.m_splashEffect = BurstTemplate("Splash", {.color = {0.55f, 0.8f, 1.0f, 0.9f},
                                                 .count = 18,
                                                 .lifetime = 1.2f,
                                                 .size = 0.12f,
                                                 .gravity = 0.8f});
    // The gravity is negative, unlike that of the other two bursts, so the smoke rises slowly
    // where they fall.
    fx.m_smokePSTemplate = BurstTemplate("Smoke", {.color = {0.92f, 0.92f, 0.95f, 0.7f},
                                                   .count = 14,
                                                   .speed = 1.2f,
                                                   .lifetime = 1.2f,
                                                   .size = 0.5f,
                                                   .gravity = -0.05f});
    // Before the lens, falling across the view.
    fx.m_confettiPSTemplate = BurstTemplate("Confetti", {.color = {1.0f, 0.45f, 0.6f, 1.0f},
                                                         .count = 60,
                                                         .duration = 1.0f,
                                                         .speed = 4.0f,
                                                         .lifetime = 2.0f,
                                                         .size = 0.12f,
                                                         .gravity = 0.4f,
                                                         .localPosition = {0.0f, 2.0f, 6.0f}});
}

void FollowPlayerWithCamera(CameraManager& manager, Engine::GameObject& player) {
    // Looked up once, so the player needs its "CameraTarget" child before this call; one added
    // later is not picked up.
    Engine::GameObject* point = player.FindChild("CameraTarget");
    Engine::GameObject& followed = point != nullptr ? *point : player;
    manager.SetDefaultTarget(followed);
    // Until a level or a popup points them elsewhere, the close-ups look at the player.
    for (const auto& camera : {manager.m_upgradeCamera, manager.m_newWorldCamera}) {
        // A dead handle is skipped, and a camera that already follows something keeps it. Calling
        // this again for another player therefore moves the default target, but not a close-up
        // that still has one.
        if (Engine::VirtualCamera* c = camera.Get(); c != nullptr && c->GetFollow() == nullptr) {
            c->SetFollow(&followed);
        }
    }
}

} // namespace Tovel::Prefabs

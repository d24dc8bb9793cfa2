#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/camera/camera_manager.h"

namespace Tovel::Prefabs {

// The main scene's cameras and effects: the main camera filmed by the brain (with the shake
// helper and the sky beside it), the camera manager with its game, upgrade and new-world virtual
// cameras and its pivot point, and the effects manager.
void BuildCameraRig(Engine::Scene& scene);

// Points the camera manager at the player's follow point ("CameraTarget", else the player), and
// the close-up cameras that follow nothing yet.
void FollowPlayerWithCamera(CameraManager& manager, Engine::GameObject& player);

} // namespace Tovel::Prefabs

#pragma once

#include "engine/core/template.h"

namespace Tovel::Prefabs {

inline constexpr int PlayerLayer = 3;

// The player: a PlayerCharacter tagged "Player" with its rigid body and capsule, the player
// movement, its inventory (the saved money), the carried stack ("StackManager", on the back),
// the animation holder, the idle detector, the hand point where the hose nozzle sits
// ("HoseHand") and the point the camera follows ("CameraTarget"). The skin (a character model
// with its animator) loads when the saved data are ready.
Engine::Template PlayerTemplate();

} // namespace Tovel::Prefabs

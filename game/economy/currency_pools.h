#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <cstddef>

namespace Tovel {

// The pools of flying currency a scene with currency transactions needs: the bouncing and the
// jumping 3D pieces at the scene's root, and the icons that fly to and from the counters under
// the interface canvas (drawn over what was built under it before).
void BuildFlyingCurrencyPools(Engine::Scene& scene, Engine::GameObject& canvas);

// The pieces of those pools out on their way right now (0 without the pools): what a picture of
// a sale or a bloom should show.
std::size_t PiecesInFlight();

} // namespace Tovel

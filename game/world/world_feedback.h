#pragma once

#include "engine/math/vector.h"

#include <cstdint>
#include <string_view>

namespace Tovel {

// The floating numbers of the world (a bloom's reward, the new-world banner). Each look is the
// FloatingTextSpawner on the scene object named as the registry names that feedback; without
// such an object, or before the registry is loaded, nothing shows.
namespace WorldFeedback {

enum class Kind { Currency, NewWorld, Plus, OutOfWater };

void Spawn(Kind kind, Engine::Vector3 position, std::uint64_t value);

// The scene object name of a feedback look; empty before the registry is loaded.
std::string_view ObjectName(Kind kind);

} // namespace WorldFeedback

} // namespace Tovel

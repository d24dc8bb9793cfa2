#pragma once

#include "engine/core/event.h"

#include <cstdint>
#include <functional>

namespace Tovel {

// Timed records kept in the save (buffs, choices) also run down while the game is closed or in
// the background. `age` hears the seconds away: at once when the launch's time away is already
// known and `appliedLaunch` (the caller's class-wide mark) has not taken it yet, then at every
// later report of the clock.
Engine::Connection ConnectTimeAway(std::uint32_t& appliedLaunch, std::function<void(float)> age);

} // namespace Tovel

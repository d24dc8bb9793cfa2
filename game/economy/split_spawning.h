#pragma once

#include "engine/core/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tovel {

// How an amount is shown as pieces: pieces of 1 when it is at most `maximum`, otherwise exactly
// `maximum` pieces, the first ones carrying one more, so they always add up to the amount. A
// maximum below 1 counts as 1 (a bad authored value must not spawn billions of pieces or
// divide by zero).
std::vector<std::uint64_t> SplitAmount(std::uint64_t amount, std::int32_t maximum);

// The pools' split spawning: spawnPiece(amount of the piece) for each piece, the first inside
// the call that starts the routine, then one every `interval` seconds of game time; it also
// waits after the last piece.
Engine::Routine SplitSpawnRoutine(std::uint64_t amount, std::int32_t maximum, float interval,
                                  std::function<void(std::uint64_t)> spawnPiece);

} // namespace Tovel

/*
 * Divides an amount into near-equal pieces and passes them to a callback one by one, with the
 * whole split worked out before the first call.
 */
#include "game/economy/split_spawning.h"

#include <algorithm>

namespace Tovel {

std::vector<std::uint64_t> SplitAmount(std::uint64_t amount, std::int32_t maximum) {
    const auto pieces = static_cast<std::uint64_t>(std::max<std::int32_t>(maximum, 1));
    // Zero gives an empty list, so the routine then neither spawns nor waits.
    if (amount <= pieces) {
        return std::vector<std::uint64_t>(amount, 1);
    }
    // 11 with a maximum of 4 gives per 2 and rest 3, so 3, 3, 3, 2.
    const std::uint64_t per = amount / pieces;
    std::uint64_t rest = amount % pieces;
    std::vector<std::uint64_t> split;
    split.reserve(pieces);
    for (std::uint64_t i = 0; i < pieces; ++i) {
        if (rest > 0) {
            split.push_back(per + 1);
            --rest;
        } else {
            split.push_back(per);
        }
    }
    return split;
}

Engine::Routine SplitSpawnRoutine(std::uint64_t amount, std::int32_t maximum, float interval,
                                  std::function<void(std::uint64_t)> spawnPiece) {
    const Engine::Wait wait{interval};
    for (const std::uint64_t piece : SplitAmount(amount, maximum)) {
        spawnPiece(piece);
        co_await wait;
    }
}

} // namespace Tovel

#pragma once

#include "game/economy/pool.h"
#include "game/economy/world_currency_drop.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

// The pool of bouncing 3D pieces, and the routine that shows an amount as several of them.
// `_onUndelivered` hears each piece that will not land (see Undelivered).
class WorldCurrencyDropPool : public Pool<WorldCurrencyDrop, WorldCurrencyDropPool> {
public:
    using SpawnDone = WorldCurrencyDrop::SpawnDone;
    using UniqueSpawn = std::function<void(std::uint64_t)>;

    std::int32_t m_maxSpawnAtOnce = 10;
    // Test amount of the editor; not used by the game.
    std::uint64_t m_spawnTest = 5;
    float m_spawnInterval = 0.1f;

    // One piece carrying the whole amount, now.
    WorldCurrencyDrop* Spawn(const std::string& _type, std::uint64_t _amount,
                             FollowingUtility _position, SpawnDone _onSpawnDone,
                             Undelivered _onUndelivered = {});
    WorldCurrencyDrop* SpawnCurrencyOnce(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position, SpawnDone _onSpawnDone,
                                         Undelivered _onUndelivered = {}) {
        return Spawn(_type, _amount, _position, std::move(_onSpawnDone), std::move(_onUndelivered));
    }
    // The amount as at most m_maxSpawnAtOnce pieces, m_spawnInterval apart, the first now;
    // _onUniqueSpawn hears each piece's amount as it spawns.
    Engine::RoutineHandle SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                        FollowingUtility _position, SpawnDone _onSpawnDone,
                                        UniqueSpawn _onUniqueSpawn = {},
                                        Undelivered _onUndelivered = {});
    Engine::Routine SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position, SpawnDone _onSpawnDone,
                                         UniqueSpawn _onUniqueSpawn, Undelivered _onUndelivered);
};

} // namespace Tovel

/*
 * Declares the pool that sends currency as jumping pieces, whole or split over time. A split runs
 * as a routine on the pool and reports each part before spawning it, while arrivals and failed
 * deliveries come back through separate callbacks.
 */
#pragma once

#include "game/economy/currency_sender.h"
#include "game/economy/pool.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

// The pool of jumping 3D pieces, and the routine that sends an amount as several of them.
// `_onUndelivered` hears each piece that will not arrive (see Undelivered).
class CurrencySenderPool : public Pool<CurrencySender, CurrencySenderPool> {
public:
    using SpawnDone = CurrencySender::SpawnDone;
    using UniqueSpawn = std::function<void(std::uint64_t)>;

    // CurrencyTransactions splits by its own constant, also 10, when the scene has no such pool;
    // change both together to keep the splits alike.
    std::int32_t m_maxSpawnAtOnce = 10;
    std::uint64_t m_spawnTest = 5;
    float m_spawnInterval = 0.1f;

    // Returns null when the pool has no piece to give, so check the result before using it.
    CurrencySender* Spawn(const std::string& _type, std::uint64_t _amount,
                          FollowingUtility _position, FollowingUtility _targetPosition,
                          SpawnDone _onSpawnDone, Undelivered _onUndelivered = {});
    // The same as Spawn: the whole amount travels as one piece.
    CurrencySender* SpawnCurrencyOnce(const std::string& _type, std::uint64_t _amount,
                                      FollowingUtility _position, FollowingUtility _targetPosition,
                                      SpawnDone _onSpawnDone, Undelivered _onUndelivered = {}) {
        return Spawn(_type, _amount, _position, _targetPosition, std::move(_onSpawnDone),
                     std::move(_onUndelivered));
    }
    Engine::RoutineHandle SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                        FollowingUtility _position,
                                        FollowingUtility _targetPosition, SpawnDone onSpawnDone,
                                        UniqueSpawn _onUniqueSpawn = {},
                                        Undelivered _onUndelivered = {});
    // The routine keeps a pointer to this pool and must not outlive it; SpawnCurrency starts it on
    // the pool itself.
    Engine::Routine SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position,
                                         FollowingUtility _targetPosition, SpawnDone onSpawnDone,
                                         UniqueSpawn _onUniqueSpawn, Undelivered _onUndelivered);
};

} // namespace Tovel

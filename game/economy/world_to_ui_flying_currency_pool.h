#pragma once

#include "game/economy/pool.h"
#include "game/economy/world_to_ui_flying_currency.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

// The pool of icons flying between the world and the counters, and the routine that shows an
// amount as several of them. Spending flies from the counter to the world point; earning from
// the world point to the counter. `_onUndelivered` hears each icon that will not arrive (see
// Undelivered).
class WorldToUIFlyingCurrencyPool
    : public Pool<WorldToUIFlyingCurrency, WorldToUIFlyingCurrencyPool> {
public:
    using CurrencyArrived = WorldToUIFlyingCurrency::CurrencyArrived;
    using UniqueSpawn = std::function<void(std::uint64_t)>;

    std::int32_t m_maxSpawnAtOnce = 10;
    float m_spawnInterval = 0.1f;

    WorldToUIFlyingCurrency* Spawn(const std::string& _type, std::uint64_t _amount,
                                   FollowingUtility _position, bool _isSpending,
                                   CurrencyArrived _onSpawnDone, Undelivered _onUndelivered = {});
    WorldToUIFlyingCurrency* SpawnCurrencyOnce(const std::string& _type, std::uint64_t _amount,
                                               FollowingUtility _position, bool _isSpending,
                                               CurrencyArrived _onArrived,
                                               Undelivered _onUndelivered = {}) {
        return Spawn(_type, _amount, _position, _isSpending, std::move(_onArrived),
                     std::move(_onUndelivered));
    }
    Engine::RoutineHandle SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                        FollowingUtility _position, bool _isSpending,
                                        CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn = {},
                                        Undelivered _onUndelivered = {});
    Engine::Routine SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position, bool _isSpending,
                                         CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn,
                                         Undelivered _onUndelivered);
};

} // namespace Tovel

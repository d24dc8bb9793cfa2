#pragma once

#include "game/economy/currency_sender.h"
#include "game/economy/pool.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

// The pool of jumping 3D pieces, and the routine that sends an amount as several of them.
class CurrencySenderPool : public Pool<CurrencySender, CurrencySenderPool> {
public:
    using SpawnDone = CurrencySender::SpawnDone;
    using UniqueSpawn = std::function<void(std::uint64_t)>;

    std::int32_t m_maxSpawnAtOnce = 10;
    std::uint64_t m_spawnTest = 5;
    float m_spawnInterval = 0.1f;

    CurrencySender* Spawn(const std::string& _type, std::uint64_t _amount,
                          FollowingUtility _position, FollowingUtility _targetPosition,
                          SpawnDone _onSpawnDone);
    CurrencySender* SpawnCurrencyOnce(const std::string& _type, std::uint64_t _amount,
                                      FollowingUtility _position, FollowingUtility _targetPosition,
                                      SpawnDone _onSpawnDone) {
        return Spawn(_type, _amount, _position, _targetPosition, std::move(_onSpawnDone));
    }
    Engine::RoutineHandle SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                        FollowingUtility _position,
                                        FollowingUtility _targetPosition, SpawnDone onSpawnDone,
                                        UniqueSpawn _onUniqueSpawn = {});
    Engine::Routine SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position,
                                         FollowingUtility _targetPosition, SpawnDone onSpawnDone,
                                         UniqueSpawn _onUniqueSpawn);
};

} // namespace Tovel

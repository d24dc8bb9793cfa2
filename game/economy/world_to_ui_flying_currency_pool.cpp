#include "game/economy/world_to_ui_flying_currency_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

WorldToUIFlyingCurrency* WorldToUIFlyingCurrencyPool::Spawn(const std::string& _type,
                                                            std::uint64_t _amount,
                                                            FollowingUtility _position,
                                                            bool _isSpending,
                                                            CurrencyArrived _onSpawnDone) {
    WorldToUIFlyingCurrency* icon = GetElement(&GetGameObject());
    if (icon != nullptr) {
        icon->Init(Currency(_type, _amount), _position, _isSpending, std::move(_onSpawnDone));
    }
    return icon;
}

Engine::RoutineHandle
WorldToUIFlyingCurrencyPool::SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                           FollowingUtility _position, bool _isSpending,
                                           CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn) {
    return StartCoroutine(SpawnCurrencyRoutine(_type, _amount, _position, _isSpending,
                                               std::move(_onOneArrived), std::move(_onOneSpawn)));
}

Engine::Routine WorldToUIFlyingCurrencyPool::SpawnCurrencyRoutine(
    const std::string& _type, std::uint64_t _amount, FollowingUtility _position, bool _isSpending,
    CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn) {
    return SplitSpawnRoutine(_amount, m_maxSpawnAtOnce, m_spawnInterval,
                             [this, type = _type, position = _position, _isSpending,
                              onOneArrived = std::move(_onOneArrived),
                              onOneSpawn = std::move(_onOneSpawn)](std::uint64_t piece) {
                                 if (onOneSpawn) {
                                     onOneSpawn(piece);
                                 }
                                 Spawn(type, piece, position, _isSpending, onOneArrived);
                             });
}

} // namespace Tovel

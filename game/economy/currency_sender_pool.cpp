#include "game/economy/currency_sender_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

CurrencySender* CurrencySenderPool::Spawn(const std::string& _type, std::uint64_t _amount,
                                          FollowingUtility _position,
                                          FollowingUtility _targetPosition,
                                          SpawnDone _onSpawnDone) {
    CurrencySender* sender = GetElement(&GetGameObject());
    if (sender != nullptr) {
        sender->Init(Currency(_type, _amount), _position, _targetPosition, std::move(_onSpawnDone));
    }
    return sender;
}

Engine::RoutineHandle
CurrencySenderPool::SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                  FollowingUtility _position, FollowingUtility _targetPosition,
                                  SpawnDone onSpawnDone, UniqueSpawn _onUniqueSpawn) {
    return StartCoroutine(SpawnCurrencyRoutine(_type, _amount, _position, _targetPosition,
                                               std::move(onSpawnDone), std::move(_onUniqueSpawn)));
}

Engine::Routine CurrencySenderPool::SpawnCurrencyRoutine(
    const std::string& _type, std::uint64_t _amount, FollowingUtility _position,
    FollowingUtility _targetPosition, SpawnDone onSpawnDone, UniqueSpawn _onUniqueSpawn) {
    return SplitSpawnRoutine(_amount, m_maxSpawnAtOnce, m_spawnInterval,
                             [this, type = _type, position = _position, target = _targetPosition,
                              onSpawnDone = std::move(onSpawnDone),
                              onUniqueSpawn = std::move(_onUniqueSpawn)](std::uint64_t piece) {
                                 if (onUniqueSpawn) {
                                     onUniqueSpawn(piece);
                                 }
                                 Spawn(type, piece, position, target, onSpawnDone);
                             });
}

} // namespace Tovel

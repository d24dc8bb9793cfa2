/*
 * Hands out jumping pieces, either one at a time through Spawn or as a split amount whose routine
 * calls Spawn for each part. Both ways pass through the same arming step, so the arrival and
 * undelivered callbacks behave alike for single and split sends.
 */
#include "game/economy/currency_sender_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

CurrencySender* CurrencySenderPool::Spawn(const std::string& _type, std::uint64_t _amount,
                                          FollowingUtility _position,
                                          FollowingUtility _targetPosition, SpawnDone _onSpawnDone,
                                          Undelivered _onUndelivered) {
    CurrencySender* sender = GetElement(&GetGameObject());
    if (sender != nullptr) {
        sender->Init(Currency(_type, _amount), _position, _targetPosition, std::move(_onSpawnDone));
    }
    // Runs after Init, which leaves the undelivered call untouched, and also for a null sender, so
    // the currency of a piece that could not be taken from the pool is still handed over with its
    // callback.
    ArmOrSettle(sender, Currency(_type, _amount), std::move(_onUndelivered));
    return sender;
}

Engine::RoutineHandle
CurrencySenderPool::SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                  FollowingUtility _position, FollowingUtility _targetPosition,
                                  SpawnDone onSpawnDone, UniqueSpawn _onUniqueSpawn,
                                  Undelivered _onUndelivered) {
    return StartRoutine(SpawnCurrencyRoutine(_type, _amount, _position, _targetPosition,
                                             std::move(onSpawnDone), std::move(_onUniqueSpawn),
                                             std::move(_onUndelivered)));
}

Engine::Routine
CurrencySenderPool::SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         FollowingUtility _position,
                                         FollowingUtility _targetPosition, SpawnDone onSpawnDone,
                                         UniqueSpawn _onUniqueSpawn, Undelivered _onUndelivered) {
    // Not a coroutine itself: the _type reference is read before this returns, and the lambda
    // keeps its own copies because pieces may spawn after the caller's string is gone.
    return SplitSpawnRoutine(_amount, m_maxSpawnAtOnce, m_spawnInterval,
                             [this, type = _type, position = _position, target = _targetPosition,
                              onSpawnDone = std::move(onSpawnDone),
                              onUniqueSpawn = std::move(_onUniqueSpawn),
                              onUndelivered = std::move(_onUndelivered)](std::uint64_t piece) {
                                 // Reported before the piece exists, so a caller that debits here,
                                 // as CurrencyTransactions does, has taken the amount before that
                                 // piece can arrive or settle.
                                 if (onUniqueSpawn) {
                                     onUniqueSpawn(piece);
                                 }
                                 // The callbacks are copied, not moved, since the next piece needs
                                 // them too.
                                 Spawn(type, piece, position, target, onSpawnDone, onUndelivered);
                             });
}

} // namespace Tovel

/*
 * Drops world pieces, singly or as a timed series, and passes on what is owed for those that do
 * not land. SpawnCurrency starts the routine made by SpawnCurrencyRoutine, whose lambda announces
 * a piece and then calls Spawn. Spawn starts the drop before it hands over the undelivered call.
 */
#include "game/economy/world_currency_drop_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

WorldCurrencyDrop* WorldCurrencyDropPool::Spawn(const std::string& _type, std::uint64_t _amount,
                                                FollowingUtility _position, SpawnDone _onSpawnDone,
                                                Undelivered _onUndelivered) {
    WorldCurrencyDrop* drop = GetElement(&GetGameObject());
    if (drop != nullptr) {
        drop->Init(Currency(_type, _amount), _position, std::move(_onSpawnDone));
    }
    // Runs for a null drop too, so the amount is still accounted for when the pool gives no
    // element.
    ArmOrSettle(drop, Currency(_type, _amount), std::move(_onUndelivered));
    return drop;
}

Engine::RoutineHandle
WorldCurrencyDropPool::SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                     FollowingUtility _position, SpawnDone _onSpawnDone,
                                     UniqueSpawn _onUniqueSpawn, Undelivered _onUndelivered) {
    return StartRoutine(SpawnCurrencyRoutine(_type, _amount, _position, std::move(_onSpawnDone),
                                             std::move(_onUniqueSpawn), std::move(_onUndelivered)));
}

// An ordinary function that returns a routine: the referenced _type is copied into the lambda
// before any waiting starts.
Engine::Routine WorldCurrencyDropPool::SpawnCurrencyRoutine(
    const std::string& _type, std::uint64_t _amount, FollowingUtility _position,
    SpawnDone _onSpawnDone, UniqueSpawn _onUniqueSpawn, Undelivered _onUndelivered) {
    // Each piece gets its own copy of the start, so moving starts are followed per piece.
    return SplitSpawnRoutine(_amount, m_maxSpawnAtOnce, m_spawnInterval,
                             [this, type = _type, position = _position,
                              onSpawnDone = std::move(_onSpawnDone),
                              onUniqueSpawn = std::move(_onUniqueSpawn),
                              onUndelivered = std::move(_onUndelivered)](std::uint64_t piece) {
                                 // Hears the piece before Spawn, and so also when no element can
                                 // be had.
                                 if (onUniqueSpawn) {
                                     onUniqueSpawn(piece);
                                 }
                                 // The calls are copied for each piece because later pieces need
                                 // them as well. Each drop reads the position when it spawns, so a
                                 // series from a moving start leaves a trail.
                                 Spawn(type, piece, position, onSpawnDone, onUndelivered);
                             });
}

} // namespace Tovel

/*
 * Launches icons between the world and the currency counters, one at once or several in a timed
 * series. SpawnCurrency starts the routine built by SpawnCurrencyRoutine, whose lambda announces a
 * piece and calls Spawn. Spawn starts the flight and then passes on the undelivered call.
 */
#include "game/economy/world_to_ui_flying_currency_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

WorldToUIFlyingCurrency*
WorldToUIFlyingCurrencyPool::Spawn(const std::string& _type, std::uint64_t _amount,
                                   FollowingUtility _position, bool _isSpending,
                                   CurrencyArrived _onSpawnDone, Undelivered _onUndelivered) {
    WorldToUIFlyingCurrency* icon = GetElement(&GetGameObject());
    if (icon != nullptr) {
        // _isSpending becomes the direction: true flies from the counter to the world point, false
        // the other way.
        icon->Init(Currency(_type, _amount), _position, _isSpending, std::move(_onSpawnDone));
    }
    // Also reached without an icon, so a piece that cannot be shown is still accounted for.
    ArmOrSettle(icon, Currency(_type, _amount), std::move(_onUndelivered));
    return icon;
}

Engine::RoutineHandle WorldToUIFlyingCurrencyPool::SpawnCurrency(
    const std::string& _type, std::uint64_t _amount, FollowingUtility _position, bool _isSpending,
    CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn, Undelivered _onUndelivered) {
    return StartRoutine(SpawnCurrencyRoutine(_type, _amount, _position, _isSpending,
                                             std::move(_onOneArrived), std::move(_onOneSpawn),
                                             std::move(_onUndelivered)));
}

// Returns the routine without waiting itself, so _type need only live until this call ends.
Engine::Routine WorldToUIFlyingCurrencyPool::SpawnCurrencyRoutine(
    const std::string& _type, std::uint64_t _amount, FollowingUtility _position, bool _isSpending,
    CurrencyArrived _onOneArrived, UniqueSpawn _onOneSpawn, Undelivered _onUndelivered) {
    return SplitSpawnRoutine(
        _amount, m_maxSpawnAtOnce, m_spawnInterval,
        [this, type = _type, position = _position, _isSpending,
         onOneArrived = std::move(_onOneArrived), onOneSpawn = std::move(_onOneSpawn),
         onUndelivered = std::move(_onUndelivered)](std::uint64_t piece) {
            // Comes before Spawn, so the listener knows the amount before the icon appears.
            if (onOneSpawn) {
                onOneSpawn(piece);
            }
            // Each icon gets its own copy of the calls and of the followed position.
            Spawn(type, piece, position, _isSpending, onOneArrived, onUndelivered);
        });
}

} // namespace Tovel

/*
 * Launches interface pieces, one at a time or as a timed series. SpawnCurrency starts the routine
 * from SpawnCurrencyRoutine, which gives SplitSpawnRoutine a lambda to run for each piece. That
 * lambda announces the piece and calls Spawn, which takes an element from the pool, sets its
 * currency and starts its flight.
 */
#include "game/economy/ui_to_ui_flying_element_pool.h"

#include "game/economy/split_spawning.h"

namespace Tovel {

UIToUIFlyingElement* UIToUIFlyingElementPool::Spawn(const std::string& _type, std::uint64_t _amount,
                                                    Engine::Vector2 _startPos,
                                                    Engine::GameObject* _uiTarget,
                                                    Arrived _onArrivedAction) {
    UIToUIFlyingElement* element = GetElement(&GetGameObject());
    // With no element to fly, the arrival call is dropped uncalled; the null result tells the
    // caller.
    if (element == nullptr) {
        return nullptr;
    }
    if (!_type.empty()) {
        element->currency.type = _type;
    }
    element->currency.amount = _amount;
    // The shorter Init leaves the image alone, so the element keeps its present sprite whatever
    // the type.
    element->Init(_startPos, _uiTarget, std::move(_onArrivedAction));
    return element;
}

Engine::RoutineHandle
UIToUIFlyingElementPool::SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                       Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                                       Arrived _onOneArrived, UniqueSpawn _onOneSpawn) {
    return StartRoutine(SpawnCurrencyRoutine(_type, _amount, _startPos, _uiTarget,
                                             std::move(_onOneArrived), std::move(_onOneSpawn)));
}

// Not a coroutine itself: it runs straight to its return, so _type is copied into the lambda
// before the caller's string can go away.
Engine::Routine UIToUIFlyingElementPool::SpawnCurrencyRoutine(
    const std::string& _type, std::uint64_t _amount, Engine::Vector2 _startPos,
    Engine::GameObject* _uiTarget, Arrived _onOneArrived, UniqueSpawn _onOneSpawn) {
    // The target by handle: it may be destroyed while the pieces are still coming.
    return SplitSpawnRoutine(_amount, m_maxSpawn, m_spawnInterval,
                             [this, type = _type, _startPos,
                              target = Engine::Handle<Engine::GameObject>(_uiTarget),
                              onOneArrived = std::move(_onOneArrived),
                              onOneSpawn = std::move(_onOneSpawn)](std::uint64_t piece) {
                                 // Announced before the launch, so it is heard even when the pool
                                 // has no element.
                                 if (onOneSpawn) {
                                     onOneSpawn(piece);
                                 }
                                 // Once the target is destroyed the handle gives null, and later
                                 // pieces aim at their own start.
                                 Spawn(type, piece, _startPos, target.Get(), onOneArrived);
                             });
}

} // namespace Tovel

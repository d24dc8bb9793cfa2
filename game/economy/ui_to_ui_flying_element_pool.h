/*
 * Declares the launching side of flights within the interface. A single piece goes through Spawn
 * and a series through SpawnCurrencyRoutine; the inline forms only fill in arguments and forward
 * to these. The arrival call is taken by value and moved along, so a caller may pass a temporary.
 */
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/economy/pool.h"
#include "game/economy/ui_to_ui_flying_element.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

// The pool of elements flying from one place of the interface to another, and the routine that
// shows an amount as several of them. The forms without a currency name keep the element's
// former currency; those without a target aim at m_uiTarget.
class UIToUIFlyingElementPool : public Pool<UIToUIFlyingElement, UIToUIFlyingElementPool> {
public:
    using Arrived = UIToUIFlyingElement::Arrived;
    using UniqueSpawn = std::function<void(std::uint64_t)>;

    // The cap on pieces for one SpawnCurrency call, not on the elements in flight: two series at
    // once may have twice as many.
    std::int32_t m_maxSpawn = 10;
    // The pause between pieces. A series of ten has nine pauses, so at 0.1 the last one leaves 0.9
    // after the first.
    float m_spawnInterval = 0.1f;
    // Held by handle, so after the target is destroyed the short forms pass null.
    Engine::Handle<Engine::GameObject> m_uiTarget;

    // Returns null when the pool gives no element. The element puts itself back in the pool after
    // its flight, so the pointer should not be kept beyond that.
    UIToUIFlyingElement* Spawn(const std::string& _type, std::uint64_t _amount,
                               Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                               Arrived _onArrivedAction);
    UIToUIFlyingElement* SpawnCurrencyOnce(const std::string& _type, std::uint64_t _amount,
                                           Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                                           Arrived _onArrivedAction) {
        return Spawn(_type, _amount, _startPos, _uiTarget, std::move(_onArrivedAction));
    }
    UIToUIFlyingElement* SpawnCurrencyOnce(std::uint64_t _amount, Engine::Vector2 _startPos,
                                           Arrived _onArrivedAction) {
        // The empty name is what tells Spawn to leave the element's type as it is.
        return Spawn({}, _amount, _startPos, m_uiTarget.Get(), std::move(_onArrivedAction));
    }
    // _onOneArrived runs once per piece with that piece's currency, not once for the whole amount.
    Engine::RoutineHandle SpawnCurrency(const std::string& _type, std::uint64_t _amount,
                                        Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                                        Arrived _onOneArrived, UniqueSpawn _onOneSpawn = {});
    Engine::RoutineHandle SpawnCurrency(std::uint64_t _amount, Engine::Vector2 _startPos,
                                        Arrived _onOneArrived, UniqueSpawn _onOneSpawn = {}) {
        // m_uiTarget is read now; changing it later does not redirect a series already started.
        return SpawnCurrency({}, _amount, _startPos, m_uiTarget.Get(), std::move(_onOneArrived),
                             std::move(_onOneSpawn));
    }
    Engine::Routine SpawnCurrencyRoutine(const std::string& _type, std::uint64_t _amount,
                                         Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                                         Arrived _onOneArrived, UniqueSpawn _onOneSpawn);
};

} // namespace Tovel

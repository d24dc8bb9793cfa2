#pragma once

#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "game/economy/currency.h"
#include "game/economy/following_utility.h"
#include "game/economy/pool.h"

#include <functional>
#include <string_view>

namespace Tovel {

// An interface icon that flies between a world point (followed, so a moving character is
// tracked) and the currency's counter in the top bar, swinging sideways on the way, then calls
// back and returns to its pool. World to UI makes the counter visible at once first.
//
// Thousands may fly at once: what a flight reads each frame is packed on the component's first
// two cache lines (it starts on one).
class alignas(64) WorldToUIFlyingCurrency : public Engine::Component, public IPooledElement {
public:
    using CurrencyArrived = std::function<void(const Currency&)>;

    float m_animationTime = 1.0f;

private:
    float m_transition = 0.0f;

public:
    Engine::Ease m_animationEaseToUI = Engine::Ease::InSine;
    Engine::Ease m_animationEaseFromUI = Engine::Ease::OutSine;

private:
    bool m_isUIToWorld = false;
    Engine::Vector2 m_position;
    Engine::Vector2 m_randomOffset;
    FollowingUtility m_targetPosition;

public:
    Engine::Handle<Engine::UiImage> m_image;
    // Of the screen height.
    float m_randomOffsetMax = 0.05f;

    void Init(const Currency& _currency, FollowingUtility _worldTarget, bool _isUIToWorld,
              CurrencyArrived _onCurrencyArrivedAction);
    void Init(const Currency& _currency, Engine::Vector3 _worldTarget, bool _isUIToWorld,
              CurrencyArrived _onCurrencyArrivedAction) {
        Init(_currency, FollowingUtility(_worldTarget), _isUIToWorld,
             std::move(_onCurrencyArrivedAction));
    }
    // The counter icon of that currency in screen pixels; without a top bar or a counter, the
    // world end's screen point (the icon then stays over the world point).
    Engine::Vector2 GetCurrencyUIPosition(std::string_view currencyType);

    void OnElementWasTakenFromPool() override {}
    // Sent home before it arrived, it settles through its undelivered call.
    void OnElementWasPutInPool() override { SettleInFlight(); }
    // Destroyed in flight (with its pool, say), it settles too.
    void OnDestroy() override { SettleInFlight(); }
    // Pays what it owes now (before a save) and flies on without calling back.
    void SettleInFlight() {
        m_onCurrencyArrived = nullptr;
        SettleUndelivered(m_onUndelivered, m_currency);
    }
    // What the piece owes if it does not arrive (cleared when it does).
    void SetOnUndelivered(Undelivered onUndelivered) { m_onUndelivered = std::move(onUndelivered); }

    // The unswung point of the path (screen pixels) as last placed.
    Engine::Vector2 position() const { return m_position; }
    const Currency& currency() const { return m_currency; }
    // Spending: from the counter to the world point.
    bool isUIToWorld() const { return m_isUIToWorld; }

private:
    // The counter icon of that currency in screen pixels; false without a top bar or a counter.
    static bool CounterIconPosition(std::string_view currencyType, Engine::Vector2& icon);
    Engine::Routine FlyRoutine();
    void Place();

    Currency m_currency;
    Engine::RoutineHandle m_routine;
    CurrencyArrived m_onCurrencyArrived;
    Undelivered m_onUndelivered;
};

} // namespace Tovel

#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/economy/currency.h"
#include "game/economy/pool.h"

#include <functional>

namespace Tovel {

// An interface element that pops up at a screen point, sets off in a random direction and
// curves onto a target element, speeding up; on arrival it calls back, shrinks onto the target
// and returns to its pool. It always flies at least 0.2 s.
//
// onArrivedAtTarget and onHideFinished are cleared after each use: connect for one flight and
// Release() the connection.
class UIToUIFlyingElement : public Engine::Component, public IPooledElement {
public:
    using Arrived = std::function<void(const Currency&)>;

    Engine::Event<> onArrivedAtTarget;
    Engine::Event<> onHideFinished;
    Engine::AnimationCurve m_bounceAppearCurve =
        Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve m_speedCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    Engine::AnimationCurve m_changeDirCurve =
        Engine::AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 1.0f);
    Engine::Vector2 m_startForcedDirInfluence;
    Engine::Vector2 m_startDirRndMagnitudeMinMax{1.0f, 1.0f};
    Engine::Vector2 m_sizeRndMinMax{1.0f, 1.0f};
    float m_maxSpeed = 2000.0f;
    float m_maxScale = 1.5f;
    float m_maxSquareDist = 30000.0f;
    Currency currency;

    void Init(const Currency& _currency, Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
              Arrived _onArrivedAction);
    void Init(Engine::Vector2 _startPos, Engine::GameObject* _uiTarget, Arrived _onArrivedAction);

    void OnElementWasTakenFromPool() override {}
    // Sent home or destroyed before it arrived, it settles through its undelivered call.
    void OnElementWasPutInPool() override { SettleInFlight(); }
    void OnDestroy() override { SettleInFlight(); }
    // Pays what it owes now (before a save) and flies on without calling back.
    void SettleInFlight() {
        m_onArrived = nullptr;
        SettleUndelivered(m_onUndelivered, currency);
    }
    // What the element owes if it does not arrive (cleared when it does).
    void SetOnUndelivered(Undelivered onUndelivered) { m_onUndelivered = std::move(onUndelivered); }

    float elapsed() const { return m_t; }

private:
    Engine::Routine FlyRoutine();
    Engine::Vector2 TargetPoint();

    float m_currentDistToTargetSquare = 999.0f;
    float m_t = 0.0f;
    Engine::Vector2 m_currentPos;
    Engine::Vector2 m_rndDir;
    Engine::Vector2 m_dirToTarget;
    Engine::Vector2 m_currentDir;
    float m_currentSpeed = 0.0f;
    Engine::Handle<Engine::GameObject> m_target;
    // Where the target was last seen, so a destroyed target is still reached.
    Engine::Vector2 m_lastTargetPoint;
    float m_sizeFactor = 1.0f;
    Arrived m_onArrived;
    Undelivered m_onUndelivered;
    Engine::RoutineHandle m_routine;
};

} // namespace Tovel

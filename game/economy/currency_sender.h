#pragma once

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/economy/currency.h"
#include "game/economy/following_utility.h"
#include "game/economy/pool.h"

#include <functional>

namespace Tovel {

struct CurrencyAsset;

// A 3D currency piece that jumps in an arc from a point to a target that may move (re-read every
// frame, so it lands on a walking character), then calls back and returns to its pool.
//
// Thousands may fly at once: what a flight reads each frame is packed on the component's first
// two cache lines (it starts on one), and the pieces share the keys of their jump curve.
class alignas(64) CurrencySender : public Engine::Component, public IPooledElement {
public:
    using SpawnDone = std::function<void(const Currency&, Engine::Vector3)>;

    float m_animationTime = 0.5f;
    float m_maxY = 1.0f;
    // Height profile of the jump over progress 0..1: an arc peaking at 1 halfway.
    Engine::AnimationCurve m_sendCurve = JumpArc();

private:
    Engine::Vector3 m_startPos;
    float m_transition = 0.0f;
    FollowingUtility m_targetPosition;

public:
    void Init(const Currency& currency, FollowingUtility spawnPoint,
              FollowingUtility targetPosition, SpawnDone onSpawnDone);

    void OnElementWasTakenFromPool() override {}
    // Sent home before it arrived, it settles through its undelivered call.
    void OnElementWasPutInPool() override { SettleInFlight(); }
    // Destroyed in flight (with its pool, say), it settles too.
    void OnDestroy() override { SettleInFlight(); }
    // Pays what it owes now (before a save) and flies on without calling back.
    void SettleInFlight() {
        m_onSpawnDone = nullptr;
        SettleUndelivered(m_onUndelivered, m_currency);
    }
    // What the piece owes if it does not arrive (cleared when it does).
    void SetOnUndelivered(Undelivered onUndelivered) { m_onUndelivered = std::move(onUndelivered); }

    const Currency& currency() const { return m_currency; }
    const CurrencyAsset* lookAsset() const { return m_lookAsset; }
    // Where the jump started and where it is heading now.
    Engine::Vector3 startPosition() const { return m_startPos; }
    Engine::Vector3 targetPosition() { return m_targetPosition.GetPosition(); }

private:
    static const Engine::AnimationCurve& JumpArc();
    Engine::Routine SendRoutine();
    void Place(float t);

    Currency m_currency;
    Engine::RoutineHandle m_routine;
    SpawnDone m_onSpawnDone;
    Undelivered m_onUndelivered;
    const CurrencyAsset* m_lookAsset = nullptr;
};

} // namespace Tovel

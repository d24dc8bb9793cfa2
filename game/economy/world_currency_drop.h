#pragma once

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "game/economy/currency.h"
#include "game/economy/following_utility.h"
#include "game/economy/pool.h"

#include <functional>

namespace Tovel {

struct CurrencyAsset;

// A 3D currency piece that pops out of a point, bounces on the ground while sliding away, rests
// a moment, then calls back with its currency and final point and returns to its pool.
//
// Thousands may fly at once: what a flight reads each frame is packed on the component's first
// two cache lines (it starts on one).
class alignas(64) WorldCurrencyDrop : public Engine::Component, public IPooledElement {
public:
    using SpawnDone = std::function<void(const Currency&, Engine::Vector3)>;

    float m_distanceAnimationTime = 2.0f;
    float m_bounceAnimationTime = 1.5f;
    float m_bounceMaxY = 1.0f;
    float m_waitTimeAfterAnimation = 0.25f;
    Engine::Ease m_distanceEase = Engine::Ease::OutCubic;
    Engine::Ease m_bounceEase = Engine::Ease::OutBounce;
    bool m_useCurveForBounce = false;

private:
    Engine::Vector2 m_randomDirection;
    float m_transition = 0.0f;
    float m_distance = 0.0f;
    Engine::Vector3 m_startPos;

public:
    Engine::AnimationCurve m_bounceCurve;
    float m_minDistance = 2.0f;
    float m_maxDistance = 2.0f;

    void Init(const Currency& currency, FollowingUtility spawnPoint, SpawnDone onSpawnDone);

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

    // Where the piece is t seconds into its flight.
    Engine::Vector3 PositionAt(float t) const;
    const Currency& currency() const { return m_currency; }
    // The asset the piece shows (null for an unknown currency).
    const CurrencyAsset* lookAsset() const { return m_lookAsset; }

private:
    Engine::Routine SpawnRoutine();
    void Place(float t) { GetTransform().SetPosition(PositionAt(t)); }

    Currency m_currency;
    Engine::RoutineHandle m_routine;
    SpawnDone m_onSpawnDone;
    Undelivered m_onUndelivered;
    const CurrencyAsset* m_lookAsset = nullptr;
};

} // namespace Tovel

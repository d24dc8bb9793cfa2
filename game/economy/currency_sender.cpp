/*
 * Flies one currency piece from a start point to a moving target: Init resets the piece and starts
 * SendRoutine, which advances m_transition and lets Place turn it into a position each frame.
 */
#include "game/economy/currency_sender.h"

#include "engine/math/maths.h"
#include "game/economy/currency_piece_look.h"
#include "game/economy/currency_sender_pool.h"

namespace Tovel {

const Engine::AnimationCurve& CurrencySender::JumpArc() {
    // The end slopes of 4 and -4 make the curve 4p(1-p), so p = 0.5 gives 1.
    static const Engine::AnimationCurve arc{{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, -4.0f, 0.0f}}};
    return arc;
}

void CurrencySender::Init(const Currency& currency, FollowingUtility spawnPoint,
                          FollowingUtility targetPosition, SpawnDone onSpawnDone) {
    m_targetPosition = targetPosition;
    StopRoutine(m_routine);
    m_transition = 0.0f;
    m_lookAsset = ApplyCurrencyPieceLook(GetTransform(), currency.type);
    m_currency = currency;
    m_startPos = spawnPoint.GetPosition();
    GetTransform().SetPosition(m_startPos);
    m_onSpawnDone = std::move(onSpawnDone);
    m_routine = StartRoutine(SendRoutine());
}

void CurrencySender::Place(float t) {
    // The clamp makes a last frame that overshoots land exactly on the target; a zero duration
    // counts as already arrived.
    const float p = m_animationTime > 0.0f ? Engine::Maths::Clamp01(t / m_animationTime) : 1.0f;
    GetTransform().SetPosition(
        Engine::Vector3::LerpUnclamped(m_startPos, m_targetPosition.GetPosition(), p) +
        Engine::Vector3::Up() * (m_maxY * m_sendCurve.Evaluate(p)));
}

Engine::Routine CurrencySender::SendRoutine() {
    Place(0.0f);
    // This wait also lets the pool's Spawn set the undelivered call before the piece can arrive,
    // even when m_animationTime is zero.
    co_await Engine::NextFrame{};
    while (m_transition < m_animationTime) {
        m_transition += GetTime().GetDeltaTime();
        Place(m_transition);
        co_await Engine::NextFrame{};
    }
    // Cleared before the return to the pool, which settles whatever is still owed and would
    // otherwise pay for this piece twice.
    m_onUndelivered = nullptr;
    if (m_onSpawnDone) {
        m_onSpawnDone(m_currency, GetTransform().GetPosition());
    }
    ReturnToPool<CurrencySenderPool>(*this);
}

} // namespace Tovel

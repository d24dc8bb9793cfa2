/*
 * Plays a dropped piece's pop, bounce and rest. Init fixes the start, distance and direction, then
 * starts SpawnRoutine. The routine advances m_transition and places the piece from that time
 * alone, so uneven frames add no drift. After the rest it calls back and returns to the pool.
 */
#include "game/economy/world_currency_drop.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "game/economy/currency_piece_look.h"
#include "game/economy/world_currency_drop_pool.h"

namespace Tovel {

void WorldCurrencyDrop::Init(const Currency& currency, FollowingUtility spawnPoint,
                             SpawnDone onSpawnDone) {
    StopRoutine(m_routine);
    m_transition = 0.0f;
    m_lookAsset = ApplyCurrencyPieceLook(GetTransform(), currency.type);
    m_currency = currency;
    // Read once: a spawn point that moves later does not drag the piece along.
    m_startPos = spawnPoint.GetPosition();
    GetTransform().SetPosition(m_startPos);

    Engine::Random& random = GetEngine().GetRandom();
    m_distance = random.Range(m_minDistance, m_maxDistance);
    m_randomDirection =
        Engine::Vector2{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)}.Normalized();
    m_onSpawnDone = std::move(onSpawnDone);
    m_routine = StartRoutine(SpawnRoutine());
}

Engine::Vector3 WorldCurrencyDrop::PositionAt(float t) const {
    const auto progress = [t](float duration) {
        // A duration of zero counts as finished, which avoids dividing by zero. At t = 1 the
        // default 2 s slide is at 0.5, which OutCubic eases to 0.875, or 1.75 of a distance of 2.
        return duration > 0.0f ? Engine::Maths::Clamp(t, 0.0f, duration) / duration : 1.0f;
    };
    const float a = Engine::Evaluate(m_distanceEase, progress(m_distanceAnimationTime));
    const float bounce = progress(m_bounceAnimationTime);
    const float b = m_useCurveForBounce ? m_bounceCurve.Evaluate(bounce)
                                        : Engine::Evaluate(m_bounceEase, bounce);
    // The direction's y serves as world z. Height starts m_bounceMaxY above the start and falls
    // back to it as b reaches 1.
    return m_startPos + Engine::Vector3{m_randomDirection.x * a * m_distance,
                                        (1.0f - b) * m_bounceMaxY,
                                        m_randomDirection.y * a * m_distance};
}

Engine::Routine WorldCurrencyDrop::SpawnRoutine() {
    Place(0.0f);
    co_await Engine::NextFrame{};
    // Runs for the longer of the two times; the shorter motion is clamped at its end.
    while (m_transition < m_distanceAnimationTime || m_transition < m_bounceAnimationTime) {
        m_transition += GetTime().GetDeltaTime();
        Place(m_transition);
        co_await Engine::NextFrame{};
    }
    // The same clock now times the rest, during which the piece is not placed again.
    m_transition = 0.0f;
    while (m_transition < m_waitTimeAfterAnimation) {
        co_await Engine::NextFrame{};
        m_transition += GetTime().GetDeltaTime();
    }
    // Cleared first, so the return to the pool does not settle a piece that has landed.
    m_onUndelivered = nullptr;
    if (m_onSpawnDone) {
        m_onSpawnDone(m_currency, GetTransform().GetPosition());
    }
    ReturnToPool<WorldCurrencyDropPool>(*this);
}

} // namespace Tovel

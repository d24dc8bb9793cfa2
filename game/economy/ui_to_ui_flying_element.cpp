/*
 * Steers one pooled interface piece from a screen point onto a target element. The longer Init
 * picks the sprite and hands over to the shorter one, which resets the flight, draws a random size
 * and direction and starts FlyRoutine. Frame by frame the routine turns that direction towards
 * TargetPoint. On arrival it drops the undelivered call, calls back, raises the events, and goes
 * back to the pool after a short shrink.
 */
#include "game/economy/ui_to_ui_flying_element.h"

#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/ui/icon_library.h"

#include <utility>

namespace Tovel {

void UIToUIFlyingElement::Init(const Currency& _currency, Engine::Vector2 _startPos,
                               Engine::GameObject* _uiTarget, Arrived _onArrivedAction) {
    currency = _currency;
    // The piece looks like what it carries.
    Engine::UiImage* image = GetGameObject().GetComponent<Engine::UiImage>();
    // Without the application or a known currency, the image keeps the sprite it had.
    if (image != nullptr && ApplicationManager::singleton() != nullptr) {
        if (const CurrencyAsset* asset =
                ApplicationManager::assets().GetCurrencyAsset(currency.type)) {
            UI::ShowIcon(*image, asset->sprite);
        }
    }
    Init(_startPos, _uiTarget, std::move(_onArrivedAction));
}

void UIToUIFlyingElement::Init(Engine::Vector2 _startPos, Engine::GameObject* _uiTarget,
                               Arrived _onArrivedAction) {
    // An Init during a flight would otherwise leave two routines moving one transform.
    StopRoutine(m_routine);
    m_t = 0.0f;
    Engine::Random& random = GetEngine().GetRandom();
    m_sizeFactor = random.Range(m_sizeRndMinMax.x, m_sizeRndMinMax.y);
    m_target = _uiTarget;
    // With a null target this stays the aim, so the piece turns back to where it began.
    m_lastTargetPoint = _startPos;
    m_onArrived = std::move(_onArrivedAction);

    Engine::Transform& transform = GetTransform();
    // A flight ends with tweens as long as its last wait, so one may still be alive on reuse and
    // would fight the new scale and position.
    Engine::TweenSystem::Of(GetEngine()).KillByTarget(&transform);
    transform.SetLocalScale(Engine::Vector3::Zero());
    Engine::TweenScale(transform, m_maxScale * m_sizeFactor, 0.8f).Easing(m_bounceAppearCurve);

    // A random point in the unit circle, its axes forced where an influence is authored.
    const float angle = random.Range(0.0f, 2.0f * Engine::Maths::Pi);
    // The square root spreads points evenly over the disc: a radius under 0.5 needs a draw under
    // 0.25, its share of the area. As the vector is normalized below, the radius matters only when
    // just one axis is forced.
    const float radius = std::sqrt(random.Value());
    Engine::Vector2 direction{std::cos(angle) * radius, std::sin(angle) * radius};
    // Zero means not forced, so an axis cannot be held at 0.
    if (m_startForcedDirInfluence.x != 0.0f) {
        direction.x = m_startForcedDirInfluence.x;
    }
    if (m_startForcedDirInfluence.y != 0.0f) {
        direction.y = m_startForcedDirInfluence.y;
    }
    m_rndDir = direction.Normalized() *
               random.Range(m_startDirRndMagnitudeMinMax.x, m_startDirRndMagnitudeMinMax.y);
    // The loop is entered because m_t is 0; 999 is already under the default m_maxSquareDist.
    m_currentDistToTargetSquare = 999.0f;
    m_currentPos = _startPos;
    transform.SetPosition({_startPos.x, _startPos.y, 0.0f});
    m_routine = StartRoutine(FlyRoutine());
}

Engine::Vector2 UIToUIFlyingElement::TargetPoint() {
    if (Engine::GameObject* target = m_target.Get()) {
        const Engine::Vector3 p = target->GetTransform().GetPosition();
        m_lastTargetPoint = {p.x, p.y};
    }
    return m_lastTargetPoint;
}

Engine::Routine UIToUIFlyingElement::FlyRoutine() {
    Engine::Transform& transform = GetTransform();
    // Both sides are squared: the default 30000 ends the flight about 173 units away, measured
    // before the last move.
    while (m_currentDistToTargetSquare > m_maxSquareDist || m_t < 0.2f) {
        co_await Engine::NextFrame{};
        const float dt = GetTime().GetDeltaTime();
        m_t += dt;
        const Engine::Vector3 own = transform.GetPosition();
        m_currentPos = {own.x, own.y};
        const Engine::Vector2 toTarget = TargetPoint() - m_currentPos;
        m_currentDistToTargetSquare = toTarget.SqrMagnitude();
        m_dirToTarget = toTarget.Normalized();
        // With the default curve the turn is half done at 0.2 s. The blend is not normalized
        // again, so the random magnitude also scales the early speed.
        m_currentDir =
            Engine::Vector2::Lerp(m_rndDir, m_dirToTarget, m_changeDirCurve.Evaluate(m_t));
        m_currentSpeed = m_speedCurve.Evaluate(m_t) * m_maxSpeed;
        m_currentPos += m_currentDir * (m_currentSpeed * dt);
        transform.SetPosition({m_currentPos.x, m_currentPos.y, 0.0f});
    }
    // Cleared before the callback, so a piece sent home from inside it does not settle as
    // undelivered as well.
    m_onUndelivered = nullptr;
    // Moved into a local, so the function stays alive while it runs even if it starts a new Init.
    if (const Arrived arrived = std::exchange(m_onArrived, nullptr)) {
        arrived(currency);
    }
    onArrivedAtTarget.Raise();
    onArrivedAtTarget.Clear();
    // Read again because the callback or a listener may have moved the target.
    const Engine::Vector2 target = TargetPoint();
    Engine::TweenScale(transform, 0.0f, 0.1f);
    Engine::TweenPosition(transform, {target.x, target.y, 0.0f}, 0.1f);
    co_await Engine::Wait{0.1f};
    onHideFinished.Raise();
    onHideFinished.Clear();
    ReturnToPool<UIToUIFlyingElementPool>(*this);
}

} // namespace Tovel

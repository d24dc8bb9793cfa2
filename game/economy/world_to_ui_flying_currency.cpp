/*
 * Flies an icon between a world point and its currency's counter, in either direction. Init stores
 * both the currency and the followed point, draws a random swing and starts FlyRoutine. The
 * routine advances m_transition and calls Place, which looks up both ends afresh, so the path
 * bends with a moving camera or character. At the end it calls back and returns the icon to its
 * pool.
 */
#include "game/economy/world_to_ui_flying_currency.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/economy/currency_ui_targets.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/ui/icon_library.h"
#include "game/ui/ui_follower.h"

namespace Tovel {

void WorldToUIFlyingCurrency::Init(const Currency& _currency, FollowingUtility _worldTarget,
                                   bool _isUIToWorld, CurrencyArrived _onCurrencyArrivedAction) {
    // Ends a flight still under way, which would otherwise advance the same m_transition.
    StopRoutine(m_routine);
    m_transition = 0.0f;
    m_onCurrencyArrived = std::move(_onCurrencyArrivedAction);
    if (Engine::UiImage* image = m_image.Get()) {
        if (const CurrencyAsset* asset =
                ApplicationManager::assets().GetCurrencyAsset(_currency.type)) {
            UI::ShowIcon(*image, asset->sprite);
        }
    }
    m_currency = _currency;
    m_isUIToWorld = _isUIToWorld;
    m_targetPosition = _worldTarget;
    // Needs the three fields set above: GetCurrencyUIPosition falls back on m_targetPosition.
    m_position = m_isUIToWorld ? GetCurrencyUIPosition(m_currency.type)
                               : UI::UIFollower::WorldToScreen(m_targetPosition.GetPosition());
    const float screenHeight = Engine::CanvasSystem::Of(GetEngine()).GetScreenSize().y;
    // At a screen height of 1080 the default 0.05 gives 54 pixels, so the draw lies between -54
    // and 54. Only y is set: the swing is vertical.
    const float swing = m_randomOffsetMax * screenHeight;
    m_randomOffset = {0.0f, GetEngine().GetRandom().Range(-swing, swing)};
    m_routine = StartRoutine(FlyRoutine());
}

bool WorldToUIFlyingCurrency::CounterIconPosition(std::string_view currencyType,
                                                  Engine::Vector2& icon) {
    ICurrencyUITargets* targets = CurrencyUITargets::Get();
    return targets != nullptr && targets->GetCurrencyIconPosition(currencyType, icon);
}

Engine::Vector2 WorldToUIFlyingCurrency::GetCurrencyUIPosition(std::string_view currencyType) {
    Engine::Vector2 icon;
    if (CounterIconPosition(currencyType, icon)) {
        return icon;
    }
    return UI::UIFollower::WorldToScreen(m_targetPosition.GetPosition());
}

void WorldToUIFlyingCurrency::Place() {
    // An animation time of zero goes straight to the end instead of dividing by zero.
    const float p =
        m_animationTime > 0.0f
            ? Engine::Maths::Clamp(m_transition, 0.0f, m_animationTime) / m_animationTime
            : 1.0f;
    const float e =
        Engine::Evaluate(m_isUIToWorld ? m_animationEaseFromUI : m_animationEaseToUI, p);
    const Engine::Vector2 world = UI::UIFollower::WorldToScreen(m_targetPosition.GetPosition());
    ICurrencyUITargets* targets = CurrencyUITargets::Get();
    // Asked for before the icon position is looked up, and repeated at every placing so the
    // counter stays up during the flight. Spending does not force it to show.
    if (targets != nullptr && !m_isUIToWorld) {
        targets->ShowCurrencyCounterInstant(m_currency.type);
    }
    // GetCurrencyUIPosition, with the world end's screen point and the top bar already in hand;
    // without a bar the currency's name is not even read.
    Engine::Vector2 icon;
    // Both ends are then the same point, and only the swing moves the icon.
    if (targets == nullptr || !targets->GetCurrencyIconPosition(m_currency.type, icon)) {
        icon = world;
    }
    const Engine::Vector2 from = m_isUIToWorld ? icon : world;
    const Engine::Vector2 to = m_isUIToWorld ? world : icon;
    m_position = Engine::Vector2::Lerp(from, to, e);
    // Out to the side over the first half, back over the second.
    const float s = e <= 0.5f ? Engine::Evaluate(Engine::Ease::OutSine, 2.0f * e)
                              : 1.0f - Engine::Evaluate(Engine::Ease::InQuart, 2.0f * (e - 0.5f));
    // The factor s is 0 at both ends and 1 halfway. At e = 0.25 it is about 0.71 and at 0.75 about
    // 0.94, so an offset of 54 pixels gives 38 and 51.
    const Engine::Vector2 placed = m_position + m_randomOffset * s;
    GetTransform().SetPosition({placed.x, placed.y, 0.0f});
}

Engine::Routine WorldToUIFlyingCurrency::FlyRoutine() {
    // Placed before the first wait, so a reused icon does not linger where its last flight ended.
    Place();
    co_await Engine::NextFrame{};
    // The last step may overshoot the time; Place clamps it, so the path ends exactly on its goal.
    while (m_transition < m_animationTime) {
        m_transition += GetTime().GetDeltaTime();
        Place();
        co_await Engine::NextFrame{};
    }
    // Delivery is settled by the callback below, so the undelivered call must be gone before the
    // icon goes home.
    m_onUndelivered = nullptr;
    if (m_onCurrencyArrived) {
        m_onCurrencyArrived(m_currency);
    }
    ReturnToPool<WorldToUIFlyingCurrencyPool>(*this);
}

} // namespace Tovel

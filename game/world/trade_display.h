#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "game/economy/currency_bubble_display.h"
#include "game/economy/pool.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

class TradeAsset;

// One row of a trading post's panel: the good it takes and what it pays per item.
class TradeDisplay : public Engine::Component {
public:
    const TradeAsset* tradeAsset = nullptr;
    Engine::Handle<CurrencyBubbleDisplay> m_baseCurrencyDisplay;
    Engine::Handle<CurrencyBubbleDisplay> m_givenCurrencyDisplay;

    // The taken good's icon alone, the paid currency's icon with its amount; both shown.
    void Init(const Currency& baseCurrency, const Currency& tradedCurrency,
              const TradeAsset* asset);
    void RefreshCurrencyGiven(std::uint64_t tradedCurrencyAmount);
};

// The pooled panel over a trading post listing what it accepts and pays. While it is shown it
// follows the post's rate upgrades.
class TradeConditionDisplay : public Engine::Component, public IPooledElement {
public:
    Engine::Handle<UI::TransformTweenAnim> m_transformTweenAnim;
    // A row; its root carries a TradeDisplay.
    Engine::Template m_tradeDisplayTemplate;
    Engine::Handle<Engine::GameObject> m_tradeDisplaysRectTFM;
    Engine::Handle<Engine::GameObject> m_follow;
    Engine::Handle<UI::UIFollower> m_uiFollower;

    // One row per trade (rows are made once and reused; extra ones are hidden), following
    // `traderTransform`; a given name renames the panel "TradeConditionDisplay_" + name.
    void Init(const std::vector<const TradeAsset*>& tradeList, Engine::GameObject* traderTransform,
              const std::string& name);
    void Show(bool instant);
    void Hide(bool instant);
    // Rows whose trade is raised by that upgrade show their new value per item.
    void RefreshConditionDisplay(const std::string& upgradeName);

    const std::vector<Engine::Handle<TradeDisplay>>& tradeDisplayList() const {
        return m_tradeDisplayList;
    }

    void OnElementWasTakenFromPool() override {}
    void OnElementWasPutInPool() override { m_upgradeDone.Disconnect(); }
    void OnDestroy() override { m_upgradeDone.Disconnect(); }

private:
    std::vector<Engine::Handle<TradeDisplay>> m_tradeDisplayList;
    Engine::Connection m_upgradeDone;
};

class TradeConditionDisplayPool : public Pool<TradeConditionDisplay, TradeConditionDisplayPool> {};

// Units paid per item of the trade at the saved upgrade level; never below 0.
std::uint64_t TradeValuePerItem(const TradeAsset& trade);

} // namespace Tovel

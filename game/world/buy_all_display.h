#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/economy/currency.h"
#include "game/economy/currency_bubble_display.h"
#include "game/economy/pool.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"

#include <string>

namespace Tovel {

// The price bubble over a world-travel spot: a currency bubble that hangs over its anchor and
// pops in and out. Pooled (WorldSwapDisplayPool).
class BuyAllDisplay : public Engine::Component, public IPooledElement {
public:
    Engine::Handle<UI::TransformTweenAnim> m_transformTweenAnim;
    Engine::Handle<UI::UIFollower> m_uiFollower;
    Engine::Handle<CurrencyBubbleDisplay> m_currencyDisplay;

    // Hangs over the anchor, hidden at once.
    void Init(Engine::GameObject* traderTransform);
    BuyAllDisplay& Show(bool instant);
    void Hide(bool instant);
    // The currency's icon with its amount after the prefix.
    void RefreshBuyDisplay(const Currency& currencyToSet, const std::string& prefix);
    // The same, an amount of 0 reading "FREE".
    void RefreshTextDisplay(const Currency& currencyToSet, const std::string& prefix);

    void OnElementWasTakenFromPool() override {}
    void OnElementWasPutInPool() override {}
};

class WorldSwapDisplayPool : public Pool<BuyAllDisplay, WorldSwapDisplayPool> {};

} // namespace Tovel

/*
 * Passes calls on to the bubble's follower, tween and currency display, skipping a part whose
 * handle is empty.
 */
#include "game/world/buy_all_display.h"

namespace Tovel {

void BuyAllDisplay::Init(Engine::GameObject* traderTransform) {
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->transformToFollow = traderTransform;
    }
    // Hidden after the anchor is set and without animation, so a reused bubble does not play its
    // exit over the new spot.
    Hide(true);
}

BuyAllDisplay& BuyAllDisplay::Show(bool instant) {
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(true, instant);
    }
    // Returns itself so that a refresh can be chained to the call.
    return *this;
}

void BuyAllDisplay::Hide(bool instant) {
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(false, instant);
    }
}

void BuyAllDisplay::RefreshBuyDisplay(const Currency& currencyToSet, const std::string& prefix) {
    if (CurrencyBubbleDisplay* bubble = m_currencyDisplay.Get()) {
        bubble->Init(currencyToSet, true, prefix);
    }
}

void BuyAllDisplay::RefreshTextDisplay(const Currency& currencyToSet, const std::string& prefix) {
    if (CurrencyBubbleDisplay* bubble = m_currencyDisplay.Get()) {
        bubble->InitText(currencyToSet, true, prefix);
    }
}

} // namespace Tovel

#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "game/economy/currency.h"
#include "game/economy/pool.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"

#include <cstdint>
#include <string>

namespace Tovel {

// A price bubble over a world object: the currency's icon and, when asked, its amount in the
// short big-number form. Pooled (CurrencyBubbleDisplayPool).
class CurrencyBubbleDisplay : public Engine::Component, public IPooledElement {
public:
    // ---- Authored ----
    Engine::Handle<Engine::UiImage> m_currencyIcon;
    Engine::Handle<Engine::UiImage> m_currencyOutlineIcon;
    // May be absent.
    Engine::Handle<Engine::Label> m_currencyText;
    bool m_useOutline = false;
    Engine::Handle<UI::UIFollower> m_uiFollower;
    bool m_useTweenOnShow = false;
    Engine::Handle<UI::TransformTweenAnim> m_transformTweenAnim;

    // Follows the object at the offset (always with the outline), then the short Init.
    void Init(const Currency& currency, Engine::GameObject* transformToFollow,
              Engine::Vector3 uiWorldOffset, bool showText, const std::string& textPrefix);
    // The currency's icons; the text, when there is one, is hidden without showText, else
    // shows the prefix and the amount.
    void Init(const Currency& currency, bool showText, const std::string& textPrefix);
    // The same, but an amount of 0 shows "FREE".
    void InitText(const Currency& currency, bool showText, const std::string& textPrefix);
    // The amount alone, without prefix.
    void RefreshAmount(std::uint64_t tradedCurrencyAmount);
    void Show();
    void Hide(bool instant);

    void OnElementWasTakenFromPool() override {}
    void OnElementWasPutInPool() override {}

private:
    void SetText(bool showText, const std::string& text);
};

class CurrencyBubbleDisplayPool : public Pool<CurrencyBubbleDisplay, CurrencyBubbleDisplayPool> {};

} // namespace Tovel

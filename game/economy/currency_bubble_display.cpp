/*
 * Fills a price bubble from a currency: the type name is looked up as an asset for the icons, and
 * the amount is shortened for the label. The long Init ties the bubble to a world object, then
 * hands over to the short one, which InitText also builds on. Parts that are not there are
 * skipped.
 */
#include "game/economy/currency_bubble_display.h"

#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/ui/icon_library.h"
#include "game/util/math_helper.h"

namespace Tovel {

namespace {

std::string ShortAmount(std::uint64_t amount) {
    return MathHelper::ConvertToEngineeringNotation(amount, 3, 2);
}

} // namespace

void CurrencyBubbleDisplay::Init(const Currency& currency, Engine::GameObject* transformToFollow,
                                 Engine::Vector3 uiWorldOffset, bool showText,
                                 const std::string& textPrefix) {
    // Must be set before the short Init, which reads it. It is not cleared again here, so a reused
    // bubble keeps its outline.
    m_useOutline = true;
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->SetWorldOffset(uiWorldOffset);
        follower->transformToFollow = transformToFollow;
        follower->SetEnabled(true);
    }
    Init(currency, showText, textPrefix);
}

void CurrencyBubbleDisplay::Init(const Currency& currency, bool showText,
                                 const std::string& textPrefix) {
    const CurrencyAsset* asset = ApplicationManager::assets().GetCurrencyAsset(currency.type);
    // When the type has no asset, the icon keeps its former picture while the amount is still
    // shown.
    if (Engine::UiImage* icon = m_currencyIcon.Get(); icon != nullptr && asset != nullptr) {
        UI::ShowIcon(*icon, asset->sprite);
    }
    if (Engine::UiImage* outline = m_currencyOutlineIcon.Get()) {
        outline->SetEnabled(m_useOutline);
        if (asset != nullptr && m_useOutline) {
            UI::ShowIcon(*outline, asset->outlineSprite);
        }
    }
    SetText(showText, textPrefix + ShortAmount(currency.amount));
}

void CurrencyBubbleDisplay::InitText(const Currency& currency, bool showText,
                                     const std::string& textPrefix) {
    Init(currency, showText, textPrefix);
    // Replaces the text just written, so a free price also loses its prefix.
    if (currency.amount == 0) {
        SetText(showText, "FREE");
    }
}

void CurrencyBubbleDisplay::RefreshAmount(std::uint64_t tradedCurrencyAmount) {
    if (Engine::Label* label = m_currencyText.Get()) {
        label->SetText(ShortAmount(tradedCurrencyAmount));
    }
}

void CurrencyBubbleDisplay::SetText(bool showText, const std::string& text) {
    if (Engine::Label* label = m_currencyText.Get()) {
        label->GetGameObject().SetActive(showText);
        label->SetText(text);
    }
}

void CurrencyBubbleDisplay::Show() {
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get(); anim && m_useTweenOnShow) {
        anim->Show(true, false);
    } else {
        GetGameObject().SetActive(true);
    }
}

void CurrencyBubbleDisplay::Hide(bool instant) {
    // Without the tween the object is switched off at once, whatever `instant` says.
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get(); anim && m_useTweenOnShow) {
        anim->Show(false, instant);
    } else {
        GetGameObject().SetActive(false);
    }
}

} // namespace Tovel

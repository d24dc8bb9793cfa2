/*
 * The setters store a choice, apply it to its image where there is one, and leave the three
 * shadows to RefreshShadows, which derives them afresh from the flags. Every image is optional.
 * The veil flag is a plain field, so a change to it shows only when the plus is next coloured or
 * the shadows are next refreshed.
 */
#include "game/economy/currency_display.h"

#include "engine/core/game_object.h"
#include "game/data/currency_asset.h"
#include "game/ui/icon_library.h"

namespace Tovel {

namespace {

void EnableImage(const Engine::Handle<Engine::UiImage>& image, bool enabled) {
    if (Engine::UiImage* shown = image.Get()) {
        shown->SetEnabled(enabled);
    }
}

Engine::Sprite SpriteOf(const Engine::Handle<Engine::UiImage>& image) {
    const Engine::UiImage* shown = image.Get();
    return shown != nullptr ? shown->GetSprite() : Engine::Sprite{};
}

} // namespace

void CurrencyDisplay::SetCurrencyAsset(const CurrencyAsset* asset) {
    m_currencyAsset = asset;
    // A null asset is remembered, but the images keep their last look.
    if (asset == nullptr) {
        return;
    }
    if (Engine::UiImage* icon = m_iconImg.Get()) {
        UI::ShowIcon(*icon, asset->sprite);
    }
    if (Engine::UiImage* outline = m_iconOutlineImg.Get()) {
        UI::ShowIcon(*outline, asset->outlineSprite);
    }
    if (Engine::UiImage* plus = m_plusOutlineImg.Get()) {
        plus->SetColor(m_isBlackVeil ? Engine::Color::Grey() : asset->currencyColor);
    }
}

Engine::Sprite CurrencyDisplay::IconSprite() const {
    return SpriteOf(m_iconImg);
}

// Replaces the picture only; currencyAsset() still returns the asset set before.
void CurrencyDisplay::SetIconSprite(const Engine::Sprite& sprite) {
    if (Engine::UiImage* icon = m_iconImg.Get()) {
        icon->SetSprite(sprite);
    }
}

Engine::Sprite CurrencyDisplay::IconOutlineSprite() const {
    return SpriteOf(m_iconOutlineImg);
}

void CurrencyDisplay::SetIconOutlineSprite(const Engine::Sprite& sprite) {
    if (Engine::UiImage* outline = m_iconOutlineImg.Get()) {
        outline->SetSprite(sprite);
    }
}

void CurrencyDisplay::SetUsePlusIcon(bool use) {
    m_usePlusIcon = use;
    if (Engine::UiImage* plus = m_plusOutlineImg.Get()) {
        plus->GetGameObject().SetActive(use);
    }
    RefreshShadows();
}

void CurrencyDisplay::SetUseOutline(bool use) {
    m_useOutline = use;
    // The image must be switched before the refresh, which reads its enabled state to decide on
    // the outline's shadow.
    EnableImage(m_iconOutlineImg, use);
    RefreshShadows();
}

void CurrencyDisplay::SetUseShadow(bool use) {
    m_useShadow = use;
    RefreshShadows();
}

// The icon's shadow and the outline's exclude each other: with shadows and outline on, no plus and
// no veil, only the outline's is enabled.
void CurrencyDisplay::RefreshShadows() {
    const bool shadows = m_useShadow && !m_isBlackVeil;
    const Engine::UiImage* outline = m_iconOutlineImg.Get();
    EnableImage(m_iconShadow, shadows && !m_useOutline);
    EnableImage(m_iconOutlineShadow,
                shadows && m_useOutline && outline != nullptr && outline->IsEnabled());
    EnableImage(m_plusOutlineShadow, shadows && m_usePlusIcon);
}

} // namespace Tovel

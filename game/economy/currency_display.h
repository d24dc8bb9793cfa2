#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/particles/particle_system_component.h"
#include "game/ui/push_button_skin_parts.h"

namespace Tovel {

struct CurrencyAsset;

// A small icon widget of a currency elsewhere in the interface (prices, rewards): the icon, an
// optional outline and "plus" outline, and a shadow under whichever of them is in use. A black
// veil (a locked look) greys the plus and drops the shadows.
class CurrencyDisplay : public Engine::Component, public UI::ISkinCurrencyDisplay {
public:
    // ---- Authored ----
    bool m_usePlusIcon = false;
    bool m_useOutline = true;
    bool m_useShadow = true;
    bool m_isBlackVeil = false;
    Engine::Handle<Engine::RectTransform> iconRectTfm;
    Engine::Handle<Engine::UiImage> m_iconImg;
    Engine::Handle<Engine::UiImage> m_iconShadow;
    Engine::Handle<Engine::UiImage> m_iconOutlineImg;
    Engine::Handle<Engine::UiImage> m_iconOutlineShadow;
    Engine::Handle<Engine::UiImage> m_plusOutlineImg;
    Engine::Handle<Engine::UiImage> m_plusOutlineShadow;
    // For the effects of whoever owns the display.
    Engine::Handle<Engine::ParticleSystemComponent> loopPS;
    Engine::Handle<Engine::ParticleSystemComponent> burstPS;

    const CurrencyAsset* currencyAsset() const { return m_currencyAsset; }
    void SetCurrencyAsset(const CurrencyAsset* asset) override;

    // ---- As a push button skin's currency display ----
    const CurrencyAsset* GetCurrencyAsset() const override { return m_currencyAsset; }
    Engine::RectTransform* GetIconRect() const override { return iconRectTfm.Get(); }
    Engine::ParticleSystemComponent* GetLoopParticles() const override { return loopPS.Get(); }
    Engine::ParticleSystemComponent* GetBurstParticles() const override { return burstPS.Get(); }
    Engine::Sprite IconSprite() const;
    void SetIconSprite(const Engine::Sprite& sprite);
    Engine::Sprite IconOutlineSprite() const;
    void SetIconOutlineSprite(const Engine::Sprite& sprite);
    bool UsePlusIcon() const { return m_usePlusIcon; }
    void SetUsePlusIcon(bool use);
    bool UseOutline() const { return m_useOutline; }
    void SetUseOutline(bool use);
    bool UseShadow() const { return m_useShadow; }
    void SetUseShadow(bool use);

private:
    // Each shadow only under its element in use, with shadows on and no black veil.
    void RefreshShadows();

    const CurrencyAsset* m_currencyAsset = nullptr;
};

} // namespace Tovel

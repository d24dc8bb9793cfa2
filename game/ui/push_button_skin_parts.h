#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system_component.h"

namespace Tovel {
struct CurrencyAsset;
}

namespace Tovel::UI {

// What a skin uses of the currency icon widgets of its counter. The currency display component
// of the economy implements it; the skin holds the displays as components and asks for this.
class ISkinCurrencyDisplay {
public:
    virtual ~ISkinCurrencyDisplay() = default;
    virtual const CurrencyAsset* GetCurrencyAsset() const = 0;
    virtual void SetCurrencyAsset(const CurrencyAsset* asset) = 0;
    // The icon's rectangle, or null.
    virtual Engine::RectTransform* GetIconRect() const = 0;
    virtual Engine::ParticleSystemComponent* GetLoopParticles() const = 0;
    virtual Engine::ParticleSystemComponent* GetBurstParticles() const = 0;
};

// The colour filter of a group of images (hue shift, saturation, value, grey-scale) that draws
// a skin's black veil in the colour-filter mode; the tinted canvas group implements it.
class IBlackVeilFilter {
public:
    virtual ~IBlackVeilFilter() = default;
    virtual void SetGrayscale(float grayscale) = 0;
    // (hue shift, saturation, value, grey-scale).
    virtual void SetHsvg(Engine::Vector4 hsvg) = 0;
    // Re-applies the filter to the images.
    virtual void UpdateAspect() = 0;
};

// A layout copier that keeps a graphic's black-veil twin in step; the layout helpers implement
// it. Copiers run by pass: rectangles, then horizontal layout groups, then layout elements.
class IBlackVeilCopier {
public:
    enum class Pass { RectTransform = 0, HorizontalLayoutGroup = 1, LayoutElement = 2 };
    virtual ~IBlackVeilCopier() = default;
    virtual Pass CopierPass() const = 0;
    virtual void CopyValues() = 0;
};

} // namespace Tovel::UI

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "game/ui/push_button_skin_parts.h"
#include "game/ui/tovel_image.h"

#include <vector>

namespace Tovel::UI {

// Gives every listed TovelImage one set of effect values: the colour filter that draws the
// black veil of buttons whose skin is in the colour-filter mode.
class TovelCanvasGroup : public Engine::Component, public IBlackVeilFilter {
public:
    std::vector<Engine::Handle<TovelImage>> m_tovelImages;
    Engine::Color outlineColor = Engine::Color::Black();
    float hueShift = 0.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float grayscale = 0.0f;

    // Lists every TovelImage below the group, inactive ones included.
    void FindAllChildImages();
    // Copies the group's values to every listed image and rebuilds its mesh; nothing without a
    // list. Run it after changing the values.
    void UpdateAspect() override;

    // The veil filter's values (applied by UpdateAspect).
    void SetGrayscale(float amount) override { grayscale = amount; }
    void SetHsvg(Engine::Vector4 hsvg) override;
};

} // namespace Tovel::UI

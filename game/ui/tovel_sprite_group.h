#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "game/ui/tovel_sprite_renderer.h"

#include <vector>

namespace Tovel::UI {

// Gives every listed TovelSpriteRenderer one set of effect values.
class TovelSpriteGroup : public Engine::Component {
public:
    std::vector<Engine::Handle<TovelSpriteRenderer>> m_tovelSprites;
    Engine::Color color = Engine::Color::White();
    float hueShift = 0.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float grayscale = 0.0f;

    // Lists every TovelSpriteRenderer below the group, inactive ones included.
    void FindAllSprites();
    // After an edit of the values: each listed sprite takes them and writes its renderer.
    void PushValues();
};

} // namespace Tovel::UI

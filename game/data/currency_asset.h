#pragma once

#include "engine/math/color.h"
#include "game/data/sprite_description.h"

#include <string>

namespace Tovel {

// One currency. Its name is the currency's key everywhere (saved money, inventories, counters).
struct CurrencyAsset {
    std::string name;
    // Name of the sound-library entry played on a gain with sound feedback; empty for none.
    std::string soundToPlay;
    SpriteDescription sprite;
    SpriteDescription outlineSprite;
    Engine::Color currencyColor = Engine::Color::White();
    bool animationUseStackModel = false;
    bool stackable = false;
    // Name of the model built for one item of the carried stack.
    std::string stackTemplate;
    bool stackTemplateIs2DItem = false;
};

} // namespace Tovel

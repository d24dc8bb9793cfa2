#pragma once

#include "engine/canvas/label.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <vector>

namespace Tovel::UI {

// Picks the font size of a set of texts by the screen's shape: smallSize below a width to
// height ratio of 1.5 (portrait and narrow screens), bigSize otherwise.
struct TextResizer {
    static constexpr float WideRatio = 1.5f;

    std::vector<Engine::Handle<Engine::Label>> texts;
    int bigSize = 0;
    int smallSize = 0;

    // For the screen size the canvases use.
    void Resize();
    void Resize(Engine::Vector2 screenSize);
};

} // namespace Tovel::UI

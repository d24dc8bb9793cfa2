#include "game/ui/text_resizer.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"

namespace Tovel::UI {

void TextResizer::Resize() {
    Resize(Engine::CanvasSystem::Of(Engine::Engine::Current()).GetScreenSize());
}

void TextResizer::Resize(Engine::Vector2 screenSize) {
    // A screen without height counts as wide rather than dividing by zero.
    const bool narrow = screenSize.y > 0.0f && screenSize.x / screenSize.y < WideRatio;
    const int size = narrow ? smallSize : bigSize;
    for (const auto& handle : texts) {
        if (Engine::Label* text = handle.Get()) {
            text->SetFontSize(static_cast<float>(size));
        }
    }
}

} // namespace Tovel::UI

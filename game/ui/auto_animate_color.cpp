/*
 * Recolours a graphic over time, with derived classes supplying it through Target(). Given two or
 * more colours, Update writes the colour each frame, so a SetValue lasts only until the next
 * Update.
 */
#include "game/ui/auto_animate_color.h"

#include "engine/core/time.h"

namespace Tovel::UI {

void AAutoAnimateColor::SetValue(int index) {
    Engine::Graphic* graphic = Target();
    if (graphic != nullptr && index >= 0 && static_cast<std::size_t>(index) < colors.size()) {
        graphic->SetColor(colors[static_cast<std::size_t>(index)]);
    }
}

void AAutoAnimateColor::Start() {
    m_startTime = GetTime().GetTime();
}

void AAutoAnimateColor::Update() {
    Engine::Graphic* graphic = Target();
    if (graphic == nullptr || colors.size() < 2) {
        return;
    }
    // Subtracting in double and narrowing only the difference keeps the precision when game time
    // is large. At speed 0.5, 3 s after start reads the curve at 1.5.
    const auto elapsed = static_cast<float>(GetTime().GetTime() - m_startTime);
    graphic->SetColor(Engine::Color::Lerp(colors[0], colors[1], curve.Evaluate(elapsed * speed)));
}

} // namespace Tovel::UI

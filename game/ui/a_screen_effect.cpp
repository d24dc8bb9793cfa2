#include "game/ui/a_screen_effect.h"

#include "engine/canvas/canvas_system.h"

namespace Tovel::UI {

const Engine::ShaderMaterial* AScreenEffect::OnRenderImage() {
    SetParameters();
    return &material;
}

Engine::Vector2 AScreenEffect::ScreenSize() const {
    return Engine::CanvasSystem::Of(GetEngine()).GetScreenSize();
}

} // namespace Tovel::UI

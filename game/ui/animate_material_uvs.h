#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

#include <string>

namespace Tovel::UI {

// Scrolls a texture of one of the renderer's own materials on game time (it stops while the
// game is frozen), after all other updates of the frame.
class AnimateMaterialUVs final : public Engine::Component {
public:
    int materialIndex = 0;
    Engine::Vector2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    Engine::Vector2 uvOffset;

    void LateUpdate() override;
};

} // namespace Tovel::UI

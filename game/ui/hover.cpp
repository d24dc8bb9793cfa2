/*
 * Moves an object up and down along a cosine; Start must run before Update, which reads the middle
 * and swing worked out there.
 */
#include "game/ui/hover.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <cmath>

namespace Tovel::UI {

void Hover::Start() {
    hoverHeight = (maxHeight + minHeight) / 2.0f;
    hoverRange = maxHeight - minHeight;
}

void Hover::Update() {
    Engine::Transform& transform = GetTransform();
    Engine::Vector3 position = transform.GetLocalPosition();
    // With the default heights 2 and 0 the middle is 1 and the swing 2, so y runs from -1 to 3.
    position.y =
        hoverHeight + static_cast<float>(std::cos(GetTime().GetTime() * hoverSpeed)) * hoverRange;
    transform.SetLocalPosition(position);
}

} // namespace Tovel::UI

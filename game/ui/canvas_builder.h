#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"

#include <string>

namespace Tovel::UI {

// Small helpers for interface trees built by code.

// A root canvas drawn at the given sort order, with a group over the whole tree.
Engine::GameObject& MakeOverlayCanvas(Engine::GameObject& root, int sortingOrder);
// Scales a root canvas with the screen: a phone held upright (720 x 1280) lays out at `scale`
// pixels a unit, and every other shape keeps the geometric mean of its width and height ratios,
// so the same layout reads from a tall phone to a wide desktop window.
Engine::CanvasScale& AddScreenShapeScale(Engine::GameObject& root, float scale = 1.0f);
// A child element stretched over its parent's whole rectangle.
Engine::GameObject& CreateStretchedElement(Engine::GameObject& parent, std::string name);
// A child element of a fixed size, centred in its parent.
Engine::GameObject& CreateCentredElement(Engine::GameObject& parent, std::string name,
                                         Engine::Vector2 size);
// An image of a plain colour on the element.
Engine::UiImage& AddColorImage(Engine::GameObject& element, Engine::Color color);
// A white disc registered with the engine's render assets, for round icons and plates (it
// slices into a pill).
Engine::Sprite RegisterRoundSprite(Engine::Engine& engine);

} // namespace Tovel::UI

#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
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
// A child element of a fixed size whose anchor and pivot are the same point of its parent
// ((0, 1) the top-left corner, (0.5, 0.5) the centre), placed at an offset from that point.
Engine::RectTransform& CreateAnchoredElement(Engine::GameObject& parent, std::string name,
                                             Engine::Vector2 anchor, Engine::Vector2 position,
                                             Engine::Vector2 size);
// A label over the element's whole rectangle that lets touches through. Light text gets a dark
// rim (ReadableOnAnyGround).
Engine::Label& AddLabel(Engine::GameObject& element, std::string text, float size,
                        Engine::Color color,
                        Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// Light text is given a dark rim so it reads over the bright and the dark parts of the world;
// dark text is left as it is (it sits on light plates).
void ReadableOnAnyGround(Engine::Label& label);
// An image of a plain colour on the element.
Engine::UiImage& AddColorImage(Engine::GameObject& element, Engine::Color color);
// A white disc registered with the engine's render assets, for round icons and plates (it
// slices into a pill).
Engine::Sprite RegisterRoundSprite(Engine::Engine& engine);

} // namespace Tovel::UI

#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// Tween shortcuts for interface values. Each tween has the component as its target
// (KillByTarget(&component)) and is linked to it, so it stops silently when it is destroyed.
Engine::Tween TweenAlpha(Engine::CanvasGroup& group, float end, float duration);
Engine::Tween TweenAnchorPos(Engine::RectTransform& rect, Engine::Vector2 end, float duration);
Engine::Tween TweenAnchorMin(Engine::RectTransform& rect, Engine::Vector2 end, float duration);
Engine::Tween TweenAnchorMax(Engine::RectTransform& rect, Engine::Vector2 end, float duration);
Engine::Tween TweenFill(Engine::UiImage& image, float end, float duration);

} // namespace Tovel::UI

#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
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

// A popup's group fading in (shown: it takes touches at once) or out (it lets them through at
// once), on real time with the out-quart easing, replacing the running fade; linked to the
// owner. Nothing without a group.
void FadePopupGroup(Engine::Tween& running, Engine::CanvasGroup* group, bool shown, float duration,
                    const Engine::Component& owner);

} // namespace Tovel::UI

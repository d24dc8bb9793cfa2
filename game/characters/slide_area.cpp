/*
 * Turns touches that begin inside a region into a slide delta, with the raw axes taking precedence
 * over them. PollTouches passes the touches to the pointer handlers, which leave the movement in
 * pointerDelta and raise the actions. Update moves pointerDelta into delta before it polls, so the
 * two fields must keep that order.
 */
#include "game/characters/slide_area.h"

#include "engine/core/time.h"
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

using Engine::Vector2;

Vector2 SlideArea::ScreenSize() const {
    return Engine::InputSystem::Of(GetEngine()).GetInput().ScreenSize();
}

Engine::ScreenRect SlideArea::Region() const {
    if (area.width > 0.0f && area.height > 0.0f) {
        return area;
    }
    const Vector2 screen = ScreenSize();
    return {0.0f, 0.0f, screen.x, screen.y};
}

// Stores the touch relative to the region's centre, in pixels and as a share of half the screen.
// On a screen 1000 wide with the region covering it, x = 750 gives 250 and a ratio of 0.5. On
// failure the previous values stay.
bool SlideArea::PlaceTouch(Vector2 screenPosition) {
    const Vector2 screen = ScreenSize();
    if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y) ||
        !(canvasScaleFactor > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) {
        return false;
    }
    const Engine::ScreenRect region = Region();
    const Vector2 centre{region.x + region.width * 0.5f, region.y + region.height * 0.5f};
    const Vector2 local = (screenPosition - centre) / canvasScaleFactor;
    touchPosition = local * canvasScaleFactor;
    touchPosRatio = {2.0f * touchPosition.x / screen.x, 2.0f * touchPosition.y / screen.y};
    return true;
}

void SlideArea::OnPointerDown(Vector2 screenPosition) {
    // Counted even if the position is refused, because the matching OnPointerUp counts down either
    // way.
    ++m_touchCount;
    if (!PlaceTouch(screenPosition)) {
        return;
    }
    pointerDelta = {};
    onPointerDownAction.Raise();
}

void SlideArea::OnDrag(Vector2 screenPosition, Vector2 screenDelta) {
    const float screenHeight = ScreenSize().y;
    if (!(screenHeight > 0.0f) || !std::isfinite(screenDelta.x) || !std::isfinite(screenDelta.y)) {
        return;
    }
    // Both axes are divided by the height, so a drag keeps its direction. With height 1000 and
    // orthographicSize 5, 100 pixels become 1 unit.
    pointerDelta = screenDelta / screenHeight * (2.0f * orthographicSize);
    PlaceTouch(screenPosition);
    if (pointerDelta.x != 0.0f) {
        onHorizontalSlideAction.Raise();
    }
}

void SlideArea::OnPointerUp() {
    // OnEnable resets the count, so a later lift must not take it below zero.
    if (m_touchCount > 0) {
        --m_touchCount;
    }
    pointerDelta = {};
    touchPosRatio = {};
    touchPosition = {};
}

void SlideArea::OnEnable() {
    m_touchCount = 0;
}

void SlideArea::OnDisable() {
    // Forgotten fingers are not picked up again until they begin a new touch inside the region.
    m_fingers.clear();
}

void SlideArea::Start() {
    pointerDelta = {};
    delta = {};
}

void SlideArea::PollTouches() {
    const Engine::Input& input = Engine::InputSystem::Of(GetEngine()).GetInput();
    const Engine::ScreenRect region = Region();
    for (const Engine::Touch& touch : input.Touches()) {
        const bool held =
            std::find(m_fingers.begin(), m_fingers.end(), touch.fingerId) != m_fingers.end();
        if (!held) {
            const bool inside =
                touch.position.x >= region.x && touch.position.x <= region.x + region.width &&
                touch.position.y >= region.y && touch.position.y <= region.y + region.height;
            // A finger that slides in from outside is ignored, while a held one keeps dragging
            // after it leaves the region.
            if (touch.phase == Engine::TouchPhase::Began && inside) {
                m_fingers.push_back(touch.fingerId);
                OnPointerDown(touch.position);
            }
            continue;
        }
        if (touch.phase == Engine::TouchPhase::Moved) {
            OnDrag(touch.position, touch.deltaPosition);
        } else if (touch.phase == Engine::TouchPhase::Ended ||
                   touch.phase == Engine::TouchPhase::Canceled) {
            std::erase(m_fingers, touch.fingerId);
            OnPointerUp();
        }
    }
    // Fingers that vanished without an end (focus lost) lift too.
    std::erase_if(m_fingers, [&](int finger) {
        const auto touches = input.Touches();
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const auto& touch) {
            return touch.fingerId == finger;
        });
        if (!present) {
            OnPointerUp();
        }
        return !present;
    });
}

void SlideArea::Update() {
    // The delta first, then this frame's pointer events: a drag shows in the next frame's delta.
    const Engine::Input& input = Engine::InputSystem::Of(GetEngine()).GetInput();
    const float horizontal = input.GetAxisRaw("Horizontal");
    const float vertical = input.GetAxisRaw("Vertical");
    if (horizontal == 0.0f && vertical == 0.0f) {
        if (pointerDelta != Vector2{}) {
            delta = {pointerDelta.x, horizontalOnly ? 0.0f : pointerDelta.y};
            // Used up here, so one drag event lasts one frame and a finger at rest gives zero.
            pointerDelta = {};
        } else {
            delta = {};
        }
    } else {
        // Scaled by frame time: a full axis at 0.02 seconds gives 0.04, or 2 units a second at any
        // frame rate.
        delta = Vector2{horizontal, horizontalOnly ? 0.0f : vertical} *
                (GetTime().GetDeltaTime() * 2.0f);
    }
    PollTouches();
}

} // namespace Tovel

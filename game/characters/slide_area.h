#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/render/render_frame.h"

#include <vector>

namespace Tovel {

// A screen region that turns finger drags into a per-frame delta (in world units of the main
// camera's orthographic view). Fingers that go down inside `area` are followed until they lift;
// the pointer handlers are public so a canvas can drive it instead of the polling.
class SlideArea final : public Engine::Component {
public:
    Engine::Event<> onPointerDownAction;
    Engine::Event<> onHorizontalSlideAction;
    bool horizontalOnly = false;
    // Last drag step, and the per-frame output: a drag step for exactly one frame.
    Engine::Vector2 pointerDelta;
    Engine::Vector2 delta;
    // Press position from the area's centre (pixels), and that position over half the screen.
    Engine::Vector2 touchPosition;
    Engine::Vector2 touchPosRatio;

    // The region in screen pixels (bottom-left origin); empty means the whole screen.
    Engine::ScreenRect area;
    float canvasScaleFactor = 1.0f;
    // Of the main camera; the camera layer sets it.
    float orthographicSize = 5.0f;

    bool isMoving() const { return m_touchCount > 0; }
    bool moved() const { return pointerDelta.SqrMagnitude() >= 1e-10f; }

    void OnPointerDown(Engine::Vector2 screenPosition);
    void OnDrag(Engine::Vector2 screenPosition, Engine::Vector2 screenDelta);
    void OnPointerUp();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Engine::ScreenRect Region() const;
    Engine::Vector2 ScreenSize() const;
    // False when the position cannot be placed (not finite, no screen).
    bool PlaceTouch(Engine::Vector2 screenPosition);
    void PollTouches();

    int m_touchCount = 0;
    std::vector<int> m_fingers;
};

} // namespace Tovel

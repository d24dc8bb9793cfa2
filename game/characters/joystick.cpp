/*
 * Turns a finger, a scripted direction or the raw axes into one input vector, all through OnDrag,
 * so that dead zone, axis limit and length cut apply alike. Update first reads the input and then
 * places the images, so they show this frame's state. The dynamic layout changes the result
 * through its virtual methods: the press moves the base and HandleInput pulls it along.
 */
#include "game/characters/joystick.h"

#include "engine/input/input_system.h"
#include "engine/math/maths.h"
#include "game/characters/joystick_settings.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

using Engine::Vector2;

namespace {

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Degrees between the vector and up; the vector is not zero.
float AngleFromUp(Vector2 v) {
    // Rounding can push the ratio just past 1, where acos gives NaN.
    const float cosine = std::clamp(v.y / v.Magnitude(), -1.0f, 1.0f);
    return std::acos(cosine) * Engine::Maths::Rad2Deg;
}

} // namespace

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(m_input.x, AxisOptions::Horizontal) : m_input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(m_input.y, AxisOptions::Vertical) : m_input.y;
}

// Snaps one axis to -1, 0 or 1. With both axes in use, the angle from up decides whether this axis
// takes part: an input of (0.3, 0.9) lies about 18 degrees from up, so horizontal gives 0 and
// vertical 1, while (0.6, 0.6) at 45 degrees gives 1 on both. A value other than zero also means
// m_input is not zero, as AngleFromUp needs.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0.0f) {
        return 0.0f;
    }
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) {
        return sign;
    }
    const float angle = AngleFromUp(m_input);
    if (snapAxis == AxisOptions::Horizontal) {
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

bool Joystick::AreImagesVisible() const {
    return m_forceJoystickVisibility || JoystickSettings::isJoystickVisible();
}

// The test is a square, not a circle: with the centre at (160, 160) and radius 128, a touch at
// (280, 280) is accepted though it is about 170 pixels away.
bool Joystick::Accepts(Vector2 screenPosition) const {
    const Vector2 offset = screenPosition - GetBackgroundPosition();
    return std::fabs(offset.x) <= backgroundRadius && std::fabs(offset.y) <= backgroundRadius;
}

void Joystick::OnPointerDown(Vector2 screenPosition) {
    OnDrag(screenPosition);
}

void Joystick::OnDrag(Vector2 screenPosition) {
    if (!canInput || !IsFinite(screenPosition)) {
        return;
    }
    // A radius of zero would divide by zero; the smallest sensible one is a pixel.
    const float radius = std::max(backgroundRadius, 1.0f);
    // With the centre at (160, 160) and radius 128, a finger at (224, 160) gives (0.5, 0).
    m_input = (screenPosition - GetBackgroundPosition()) / radius;
    // The unused axis is dropped before the length is taken, so it counts neither towards the dead
    // zone nor towards the pull of a dynamic base.
    if (axisOptions == AxisOptions::Horizontal) {
        m_input.y = 0.0f;
    } else if (axisOptions == AxisOptions::Vertical) {
        m_input.x = 0.0f;
    }
    HandleInput(m_input.Magnitude(), m_input.Normalized());
    // Taken after HandleInput has cut m_input to length 1, so the handle stays within handleRange
    // radii of the background.
    m_handleOffset = m_input * (radius * handleRange);
}

void Joystick::HandleInput(float magnitude, Vector2 normalised) {
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) {
            m_input = normalised;
        }
    } else {
        m_input = {};
    }
}

void Joystick::OnPointerUp() {
    m_input = {};
    m_handleOffset = {};
}

// Unlike OnPointerUp alone, this also forgets who holds the joystick, so a finger still on the
// screen has to begin a new touch to steer again.
void Joystick::LetGo() {
    m_fingerId = -1;
    m_scriptHeld = false;
    m_keyboardHeld = false;
    OnPointerUp();
}

void Joystick::OnDisable() {
    LetGo();
}

void Joystick::PollTouches() {
    const Engine::Input& input = Engine::InputSystem::Of(GetEngine()).GetInput();
    // While a finger holds the joystick, other touches are ignored. A resting finger changes
    // nothing, so its last input stays in force.
    if (m_fingerId >= 0) {
        for (const Engine::Touch& touch : input.Touches()) {
            if (touch.fingerId != m_fingerId) {
                continue;
            }
            if (touch.phase == Engine::TouchPhase::Ended ||
                touch.phase == Engine::TouchPhase::Canceled) {
                LetGo();
            } else if (touch.phase == Engine::TouchPhase::Moved) {
                OnDrag(touch.position);
            }
            return;
        }
        // The touch vanished without an end (focus lost): let go as if it ended.
        LetGo();
        return;
    }
    for (const Engine::Touch& touch : input.Touches()) {
        if (touch.phase == Engine::TouchPhase::Began && Accepts(touch.position)) {
            m_scriptHeld = false;
            m_keyboardHeld = false;
            m_fingerId = touch.fingerId;
            OnPointerDown(touch.position);
            return;
        }
    }
}

void Joystick::ReadKeyboard() {
    const Engine::Input& input = Engine::InputSystem::Of(GetEngine()).GetInput();
    const Vector2 axes{input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")};
    if (axes != Vector2{} && canInput) {
        m_keyboardHeld = true;
        // The keys act as a finger one radius out. On the fixed layout, axes of (1, 1) have length
        // 1.41 and are cut to about (0.71, 0.71).
        OnDrag(GetBackgroundPosition() + axes * std::max(backgroundRadius, 1.0f));
    } else if (m_keyboardHeld) {
        // Releases just once, and only what the keys steered. Doing it in every idle frame would
        // wipe input that a canvas sets through the pointer handlers.
        m_keyboardHeld = false;
        OnPointerUp();
    }
}

void Joystick::Update() {
    ReadInput();
    PlaceImages();
}

void Joystick::PlaceImages() {
    const bool shown = AreImagesVisible() && IsBackgroundShown();
    for (const Engine::Handle<Engine::UiImage>& image : m_joystickImageList) {
        if (Engine::UiImage* drawn = image.Get()) {
            drawn->SetEnabled(shown);
        }
    }
    if (!shown) {
        return;
    }
    if (Engine::RectTransform* background = m_backgroundRect.Get()) {
        background->SetAnchoredPosition(GetBackgroundPosition());
    }
    if (Engine::RectTransform* handle = m_handleRect.Get()) {
        handle->SetAnchoredPosition(GetHandlePosition());
    }
}

void Joystick::ReadInput() {
    PollTouches();
    if (m_fingerId >= 0) {
        return;
    }
    const std::optional<Vector2> scripted =
        Engine::InputSystem::Of(GetEngine()).GetScriptedJoystick();
    if (scripted) {
        m_keyboardHeld = false;
        const float radius = std::max(backgroundRadius, 1.0f);
        if (!m_scriptHeld) {
            m_scriptHeld = true;
            // The press point is kept for the whole hold, because a dynamic base can move away
            // from it. A scripted (0, 1) with radius 128 is a finger 128 pixels above this point.
            m_scriptPressPosition = ScriptPressPosition();
            OnPointerDown(m_scriptPressPosition);
        }
        OnDrag(m_scriptPressPosition + *scripted * radius);
        return;
    }
    if (m_scriptHeld) {
        // The end of the script lifts its finger; the keys are read from the next frame on.
        LetGo();
        return;
    }
    ReadKeyboard();
}

bool DynamicJoystick::Accepts(Vector2 screenPosition) const {
    Engine::ScreenRect area = activationArea;
    // Written as a negation so that a NaN size also falls back to the whole screen.
    if (!(area.width > 0.0f && area.height > 0.0f)) {
        const Vector2 screen = Engine::InputSystem::Of(GetEngine()).GetInput().ScreenSize();
        area = {0.0f, 0.0f, screen.x, screen.y};
    }
    return screenPosition.x >= area.x && screenPosition.x <= area.x + area.width &&
           screenPosition.y >= area.y && screenPosition.y <= area.y + area.height;
}

Vector2 DynamicJoystick::ScriptPressPosition() const {
    // The middle of the authored layout, wherever the last press left the base.
    return backgroundPosition;
}

void DynamicJoystick::OnPointerDown(Vector2 screenPosition) {
    if (IsFinite(screenPosition)) {
        // The base moves before the drag below measures from it, so the press itself gives zero
        // input.
        m_basePosition = screenPosition;
        m_pressed = true;
    }
    Joystick::OnPointerDown(screenPosition);
}

void DynamicJoystick::OnPointerUp() {
    m_pressed = false;
    Joystick::OnPointerUp();
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised) {
    if (magnitude > moveThreshold) {
        // Moves the base just far enough to leave the finger moveThreshold radii away. With
        // threshold 1, radius 128 and length 1.5 it moves 64 pixels towards the finger. The base
        // class then cuts the input to length 1.
        m_basePosition = GetBackgroundPosition() + normalised * ((magnitude - moveThreshold) *
                                                                 std::max(backgroundRadius, 1.0f));
    }
    Joystick::HandleInput(magnitude, normalised);
}

} // namespace Tovel

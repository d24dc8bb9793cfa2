#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/render/render_frame.h"

#include <optional>
#include <vector>

namespace Tovel {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

// The on-screen joystick. Screen values are pixels with the origin at the bottom-left corner.
//
// Input: the handle's offset from the background's centre over the background radius, limited
// to the axis option, zero up to the dead zone and cut to length 1; `handleRange` only scales
// how far the handle is drawn. Each frame the joystick reads, in this order of priority:
//   - the finger it holds: a touch that began on it (on the background for the fixed layout,
//     anywhere in `activationArea` for the dynamic one); it steers while it moves and lets go
//     when it ends;
//   - the scripted direction of the input system (headless scripts), as a finger held at that
//     offset that moves every frame;
//   - the raw "Horizontal" / "Vertical" axes (keyboard, pad) while nothing holds it.
// The pointer handlers are public so a canvas can drive the joystick instead of the polling.
//
// `canInput` false freezes it: moves of the finger are ignored (the finger stays held, so a
// later move steers again once input is allowed and the joystick was released).
class Joystick : public Engine::Component {
public:
    // Settings.
    float handleRange = 1.0f; // handle travel in background radii
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Engine::Vector2 backgroundPosition{160.0f, 160.0f}; // centre, where the layout puts it
    float backgroundRadius = 128.0f;
    bool canInput = true;
    // Draw the images even when the saved setting hides them.
    bool m_forceJoystickVisibility = false;
    // What is drawn of it, on a canvas in screen pixels: the background and the handle, placed
    // on GetBackgroundPosition() / GetHandlePosition() each frame, and every image, enabled
    // while the images are visible and the background shown.
    Engine::Handle<Engine::RectTransform> m_backgroundRect;
    Engine::Handle<Engine::RectTransform> m_handleRect;
    std::vector<Engine::Handle<Engine::UiImage>> m_joystickImageList;

    float Horizontal() const;
    float Vertical() const;
    Engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool isMoving() const { return m_input != Engine::Vector2{}; }
    // The unsnapped input.
    Engine::Vector2 RawInput() const { return m_input; }

    virtual void OnPointerDown(Engine::Vector2 screenPosition);
    void OnDrag(Engine::Vector2 screenPosition);
    // Input and handle back to zero. The held finger, if any, stays held: its next move steers
    // again (the input manager releases a frozen joystick this way).
    virtual void OnPointerUp();

    // What the drawing needs: centre of the background now, the handle's screen position, and
    // whether each part shows.
    virtual Engine::Vector2 GetBackgroundPosition() const { return backgroundPosition; }
    Engine::Vector2 GetHandlePosition() const { return GetBackgroundPosition() + m_handleOffset; }
    // The images show when forced or when the saved setting says so; steering works either way.
    bool AreImagesVisible() const;
    virtual bool IsBackgroundShown() const { return true; }

    void OnDisable() override;
    void Update() override;

protected:
    Joystick() = default;

    // A touch that begins here takes the joystick.
    virtual bool Accepts(Engine::Vector2 screenPosition) const;
    // Where a scripted finger goes down.
    virtual Engine::Vector2 ScriptPressPosition() const { return GetBackgroundPosition(); }
    // Given the formatted input's length and direction, before the dead zone applies.
    virtual void HandleInput(float magnitude, Engine::Vector2 normalised);

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
    void ReadInput();
    void PlaceImages();
    // Lets go of whatever holds it, as a lifted finger.
    void LetGo();
    void PollTouches();
    void ReadKeyboard();

    Engine::Vector2 m_input;
    Engine::Vector2 m_handleOffset;
    // The finger that holds it, or -1.
    int m_fingerId = -1;
    bool m_scriptHeld = false;
    Engine::Vector2 m_scriptPressPosition;
    bool m_keyboardHeld = false;
};

class FixedJoystick final : public Joystick {
public:
    FixedJoystick() = default;
};

// The base goes down where the finger does, shows only while held, and is pulled along when the
// finger goes more than `moveThreshold` radii away from it.
class DynamicJoystick final : public Joystick {
public:
    DynamicJoystick() = default;

    float moveThreshold = 1.0f;
    // Where a touch can begin; an empty rectangle means the whole screen.
    Engine::ScreenRect activationArea;

    void OnPointerDown(Engine::Vector2 screenPosition) override;
    void OnPointerUp() override;
    Engine::Vector2 GetBackgroundPosition() const override {
        return m_basePosition.value_or(backgroundPosition);
    }
    bool IsBackgroundShown() const override { return m_pressed; }

protected:
    bool Accepts(Engine::Vector2 screenPosition) const override;
    Engine::Vector2 ScriptPressPosition() const override;
    void HandleInput(float magnitude, Engine::Vector2 normalised) override;

private:
    bool m_pressed = false;
    // Where the last press put the base; the authored position until then.
    std::optional<Engine::Vector2> m_basePosition;
};

} // namespace Tovel

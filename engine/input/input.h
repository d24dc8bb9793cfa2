#pragma once

#include "engine/math/vector.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger (or the mouse, as finger 0) on the screen. Positions are pixels with the origin at
// the bottom-left corner and y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition; // moved since the previous frame
};

enum class Key {
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    W,
    A,
    S,
    D,
    Escape,
    Space,
    Enter,
    F11,
    F9,
    F10,
    Count
};

// Key names as scripts and settings write them ("LeftArrow", "W", "Space", ...), matched
// without regard to ASCII case.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class GamepadButton { A, B, Start, Count };

// The input state one frame reads. The feeder (the window's event pump, or a script when
// headless) calls NewFrame once before feeding each frame's events; everything read between
// two NewFrame calls describes that one frame.
//
// Touch phases: a touch reads Began in the frame it went down, Moved or Stationary while held,
// and Ended in the frame it went up; then it is gone. A tap that went down and up between two
// frames still reads Began in one frame and Ended in the next, so no tap is lost.
class Input {
public:
    // Frame reading.
    std::size_t TouchCount() const { return m_touches.size(); }
    // Touches in the order they went down; index 0 is the earliest still on the screen.
    const Touch& GetTouch(std::size_t index) const { return m_touches[index]; }
    std::span<const Touch> Touches() const { return m_touches; }

    bool GetKey(Key key) const { return m_keys[Index(key)].held; }
    bool GetKeyDown(Key key) const { return m_keys[Index(key)].down; }
    bool GetKeyUp(Key key) const { return m_keys[Index(key)].up; }
    bool GetGamepadButton(GamepadButton b) const { return m_buttons[Index(b)].held; }
    bool GetGamepadButtonDown(GamepadButton b) const { return m_buttons[Index(b)].down; }

    // "Horizontal" (left/right arrows, A/D, the stick's x) and "Vertical" (down/up arrows,
    // S/W, the stick's y, up positive), -1..1, unsmoothed: keys read -1, 0 or 1, the stick
    // its dead-zoned value; the larger in magnitude wins. Any other name reads 0.
    float GetAxisRaw(std::string_view axis) const;
    // Escape or the gamepad's B went down this frame.
    bool BackPressed() const {
        return GetKeyDown(Key::Escape) || GetGamepadButtonDown(GamepadButton::B);
    }
    Vector2 ScreenSize() const { return m_screenSize; }

    // Feeding.
    void NewFrame();
    void FeedKey(Key key, bool down);
    void FeedGamepadButton(GamepadButton button, bool down);
    // Stick position, y up; values within the dead zone read as zero.
    void FeedGamepadStick(Vector2 stick);
    void FeedPointerDown(int fingerId, Vector2 position);
    void FeedPointerMove(int fingerId, Vector2 position);
    void FeedPointerUp(int fingerId, Vector2 position);
    // The system took the touch away (window lost focus): it ends as Canceled.
    void FeedPointerCancel(int fingerId);
    // Releases everything held (focus lost), as if each key and finger went up.
    void FeedReleaseAll();
    void FeedScreenSize(Vector2 size) { m_screenSize = size; }

    static constexpr float StickDeadZone = 0.2f;

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct TouchSlot {
        bool endPending = false; // went up in the frame it went down
        TouchPhase endPhase = TouchPhase::Ended;
    };

    template <typename E>
    static std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    static void Press(ButtonState& s, bool down);
    Touch* FindTouch(int fingerId, std::size_t* index = nullptr);
    void EndTouch(int fingerId, TouchPhase phase, const Vector2* position);

    std::vector<Touch> m_touches;
    std::vector<TouchSlot> m_slots; // parallel to m_touches
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::array<ButtonState, static_cast<std::size_t>(GamepadButton::Count)> m_buttons{};
    Vector2 m_stick;
    Vector2 m_screenSize{1280.0f, 720.0f};
};

} // namespace Tovel::Engine

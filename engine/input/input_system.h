#pragma once

#include "engine/core/engine_system.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/math/vector.h"

#include <functional>
#include <optional>
#include <vector>

namespace Tovel::Engine {

class Engine;

// Owns the engine's Input. Feeders (the window's event pump, a script, tests) call the Feed*
// operations at any time; the events wait in order until the next frame's input step, which
// ends the previous frame's input state (Input::NewFrame), plays the script events that are
// due, and then applies the waiting events. So whatever feeds it, a frame reads one
// consistent state from its first line of game code to its last.
class InputSystem final : public IEngineSystem {
public:
    // The engine's input system, added on first use.
    static InputSystem& Of(Engine& engine);
    static InputSystem& Current();

    const Input& GetInput() const { return m_input; }

    void FeedKey(Key key, bool down);
    void FeedGamepadButton(GamepadButton button, bool down);
    void FeedGamepadStick(Vector2 stick);
    void FeedPointerDown(int fingerId, Vector2 position);
    void FeedPointerMove(int fingerId, Vector2 position);
    void FeedPointerUp(int fingerId, Vector2 position);
    void FeedPointerCancel(int fingerId);
    // Also lets go of the scripted joystick.
    void FeedReleaseAll();
    void FeedScreenSize(Vector2 size);
    // A direction on the on-screen joystick (-1..1 per axis of its handle range) that scripts
    // give instead of a finger; the joystick reads it in place of a touch. Empty: released.
    void FeedScriptedJoystick(std::optional<Vector2> direction);
    std::optional<Vector2> GetScriptedJoystick() const { return m_scriptedJoystick; }

    // Plays the script's events at their times (unscaled seconds since the run began, so a
    // frozen game still gets its input), replacing a script already playing.
    void PlayScript(InputScript script);
    bool IsScriptFinished() const { return !m_script || m_script->IsFinished(); }

    void OnInput(Engine& engine) override;

    // One input as a frame applies it. The application's pause and focus changes are kept the
    // same way, so that a recording holds everything the session was given.
    struct InputEvent {
        enum class Kind {
            Key,
            GamepadButton,
            GamepadStick,
            PointerDown,
            PointerMove,
            PointerUp,
            PointerCancel,
            ReleaseAll,
            ScreenSize,
            ScriptedJoystick,
            ScriptedJoystickRelease,
            ApplicationPause,
            ApplicationFocus,
        };
        Kind kind = Kind::ReleaseAll;
        int id = 0; // key, button or finger
        Vector2 value;
        bool down = false; // key and button presses, pause and focus states
        bool operator==(const InputEvent&) const = default;
    };
    static constexpr int EventKindCount = static_cast<int>(InputEvent::Kind::ApplicationFocus) + 1;

    // Told of each event as a frame applies it, in order; empty stops the telling.
    void SetRecorder(std::function<void(const InputEvent&)> recorder) {
        m_recorder = std::move(recorder);
    }
    // Replays: while live input is dropped, the Feed* calls (the window, a bot) are ignored and
    // only the recorded events given here are applied, at the next input step, in order.
    void SetLiveInputDropped(bool dropped) { m_liveInputDropped = dropped; }
    void FeedRecorded(const InputEvent& event) { m_pending.push_back(event); }

private:
    using Pending = InputEvent;
    using Kind = InputEvent::Kind;

    void Apply(const Pending& event, Engine& engine);
    void Feed(const Pending& event);

    Input m_input;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_applying;
    std::optional<Vector2> m_scriptedJoystick;
    std::optional<InputScriptPlayer> m_script;
    std::function<void(const InputEvent&)> m_recorder;
    bool m_liveInputDropped = false;
};

} // namespace Tovel::Engine

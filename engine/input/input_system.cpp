/*
 * Queues input events as they arrive and applies them to one Input once per frame. The public Feed
 * methods pack their arguments into a Pending and pass it to Feed. OnInput opens the new frame,
 * lets the script add its due events to the same queue, then hands each event to the recorder, if
 * one is set, and to Apply. Scripted and live events thus take the same path.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"

namespace Tovel::Engine {

// Adds the system on first use, so callers get a reference without having to register it.
InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* system = engine.GetSystem<InputSystem>()) {
        return *system;
    }
    return engine.AddSystem<InputSystem>();
}

InputSystem& InputSystem::Current() {
    return Of(Engine::Current());
}

void InputSystem::FeedKey(Key key, bool down) {
    Feed({Kind::Key, static_cast<int>(key), {}, down});
}

void InputSystem::FeedGamepadButton(GamepadButton button, bool down) {
    Feed({Kind::GamepadButton, static_cast<int>(button), {}, down});
}

void InputSystem::FeedGamepadStick(Vector2 stick) {
    Feed({Kind::GamepadStick, 0, stick, false});
}

void InputSystem::FeedPointerDown(int fingerId, Vector2 position) {
    Feed({Kind::PointerDown, fingerId, position, false});
}

void InputSystem::FeedPointerMove(int fingerId, Vector2 position) {
    Feed({Kind::PointerMove, fingerId, position, false});
}

void InputSystem::FeedPointerUp(int fingerId, Vector2 position) {
    Feed({Kind::PointerUp, fingerId, position, false});
}

void InputSystem::FeedPointerCancel(int fingerId) {
    Feed({Kind::PointerCancel, fingerId, {}, false});
}

void InputSystem::FeedReleaseAll() {
    Feed({Kind::ReleaseAll, 0, {}, false});
}

void InputSystem::FeedScreenSize(Vector2 size) {
    Feed({Kind::ScreenSize, 0, size, false});
}

// Letting go needs its own kind, because a direction of (0, 0) still counts as a held joystick.
void InputSystem::FeedScriptedJoystick(std::optional<Vector2> direction) {
    Feed(direction ? Pending{Kind::ScriptedJoystick, 0, *direction, false}
                   : Pending{Kind::ScriptedJoystickRelease, 0, {}, false});
}

void InputSystem::Feed(const Pending& event) {
    if (!m_liveInputDropped) {
        m_pending.push_back(event);
    }
}

// Replaces a script that is still playing. Event times are measured on the engine's unscaled
// clock, not from this call, so events already in the past are all fed at the next OnInput.
void InputSystem::PlayScript(InputScript script) {
    m_script.emplace(std::move(script));
}

// The meaning of the fields depends on kind: id holds a key, a button or a finger, and down
// doubles as the paused or focused flag.
void InputSystem::Apply(const Pending& event, Engine& engine) {
    switch (event.kind) {
    case Kind::Key:
        m_input.FeedKey(static_cast<Key>(event.id), event.down);
        break;
    case Kind::GamepadButton:
        m_input.FeedGamepadButton(static_cast<GamepadButton>(event.id), event.down);
        break;
    case Kind::GamepadStick:
        m_input.FeedGamepadStick(event.value);
        break;
    case Kind::PointerDown:
        m_input.FeedPointerDown(event.id, event.value);
        break;
    case Kind::PointerMove:
        m_input.FeedPointerMove(event.id, event.value);
        break;
    case Kind::PointerUp:
        m_input.FeedPointerUp(event.id, event.value);
        break;
    case Kind::PointerCancel:
        m_input.FeedPointerCancel(event.id);
        break;
    case Kind::ReleaseAll:
        m_input.FeedReleaseAll();
        // The scripted joystick is kept outside m_input, so it has to be let go separately.
        m_scriptedJoystick.reset();
        break;
    case Kind::ScreenSize:
        m_input.FeedScreenSize(event.value);
        break;
    case Kind::ScriptedJoystick:
        m_scriptedJoystick = event.value;
        break;
    case Kind::ScriptedJoystickRelease:
        m_scriptedJoystick.reset();
        break;
    case Kind::ApplicationPause:
        engine.SetApplicationPaused(event.down);
        break;
    case Kind::ApplicationFocus:
        engine.SetApplicationFocus(event.down);
        break;
    }
}

void InputSystem::OnInput(Engine& engine) {
    // Comes before any event is applied; run later, it would wipe the edges this frame's events
    // had just set.
    m_input.NewFrame();
    if (m_script) {
        // Runs before the swap so that the script's events apply this frame, after the live ones
        // already queued.
        m_script->FeedDue(engine.GetTime().GetUnscaledTime(), *this, engine);
    }
    // Swapped out first: applying never feeds, but a pause sent by the script runs game code.
    m_applying.swap(m_pending);
    for (const Pending& event : m_applying) {
        if (m_recorder) {
            m_recorder(event);
        }
        Apply(event, engine);
    }
    // Has to be empty before the next swap, or these events would return to m_pending and be
    // applied again.
    m_applying.clear();
}

} // namespace Tovel::Engine

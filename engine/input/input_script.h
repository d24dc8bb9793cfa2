#pragma once

#include "engine/input/input.h"
#include "engine/math/vector.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

class Engine;
class InputSystem;

// Timed input for headless runs, one event per line (format in content/scripts/README.md):
//   <time> joystick <x> <y>     hold the on-screen joystick in that direction
//   <time> release              let go of the joystick
//   <time> tap <x> <y>          touch the screen point (pixels, bottom-left origin) and lift
//   <time> press <x> <y>        put a finger down there and keep it down
//   <time> drag <x> <y>         move the finger that is down to the point
//   <time> lift                 lift that finger where it is
//   <time> key <name> down|up   a keyboard key (names as KeyFromName reads them)
//   <time> pause | resume       the application goes to the background and back
// Times are seconds, never decreasing; '#' starts a comment; blank lines are skipped.
enum class ScriptAction { Joystick, Release, Tap, Press, Drag, Lift, Key, Pause, Resume };

struct ScriptEvent {
    double time = 0.0;
    ScriptAction action = ScriptAction::Release;
    Vector2 point; // joystick direction, or the finger's position
    Key key = Key::Count;
    bool down = false;
    bool operator==(const ScriptEvent&) const = default;
};

struct InputScript {
    std::vector<ScriptEvent> events;
};

struct InputScriptParseResult {
    InputScript script;
    // One message per malformed line, "<source>:<line>: <what is wrong>".
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// `source` names the text in messages (the file name).
InputScriptParseResult ParseInputScript(std::string_view text, std::string_view source = "script");
// Reads and parses the file; an unreadable file is one error naming it.
InputScriptParseResult LoadInputScript(const std::filesystem::path& path);

// Walks a script by time. Used by InputSystem::PlayScript.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

    // Feeds every event due at `now` that was not fed yet; pause and resume go to the engine.
    void FeedDue(double now, InputSystem& input, Engine& engine);
    bool IsFinished() const { return m_next >= m_script.events.size(); }

private:
    InputScript m_script;
    std::size_t m_next = 0;
    // Where the finger that `press` put down is, for `drag` and `lift`.
    std::optional<Vector2> m_fingerDown;
};

} // namespace Tovel::Engine

/*
 * Parses a text script of timed input and plays it back frame by frame. ParseInputScript cuts the
 * text into lines, SplitWords cuts a line into words and ParseAction fills one ScriptEvent from
 * them. A malformed line adds an error and is left out, and parsing goes on with the next, so one
 * pass reports problems from the whole text. InputScriptPlayer then walks the events with a single
 * cursor, which relies on the times never decreasing, as the parser ensures.
 */
#include "engine/input/input_script.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/atomic_file.h"

#include <charconv>
#include <cmath>

namespace Tovel::Engine {
namespace {

// Script times are compared against frame times that are sums of 1/60; this keeps an event
// written at 1.0 in the frame that ends at 1.0.
constexpr double TimeTolerance = 1e-6;

// The words are views into the line, so the script text has to outlive them. Runs of spaces and
// tabs count as one gap and give no empty words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word has to be used up, so "1.5s" fails instead of reading as 1.5. from_chars also
// accepts "inf" and "nan", which the last check turns away.
bool ParseNumber(std::string_view word, double& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
}

bool ParsePoint(std::string_view x, std::string_view y, Vector2& point) {
    double px = 0.0;
    double py = 0.0;
    // The 1e9 limit keeps the values well inside float's range for the narrowing below.
    if (!ParseNumber(x, px) || !ParseNumber(y, py) || std::fabs(px) > 1e9 || std::fabs(py) > 1e9) {
        return false;
    }
    point = {static_cast<float>(px), static_cast<float>(py)};
    return true;
}

// Fills the event from the words after the time, or says what is wrong.
std::string ParseAction(const std::vector<std::string_view>& words, ScriptEvent& event) {
    const std::string_view action = words[1];
    // Needs at least the time and the action in words; with fewer, this unsigned subtraction would
    // wrap. ParseInputScript checks that before calling.
    const std::size_t args = words.size() - 2;
    const struct {
        std::string_view name;
        ScriptAction action;
    } pointed[] = {{"joystick", ScriptAction::Joystick},
                   {"tap", ScriptAction::Tap},
                   {"press", ScriptAction::Press},
                   {"drag", ScriptAction::Drag}};
    for (const auto& candidate : pointed) {
        if (action == candidate.name) {
            // The count is tested first, so words[2] and words[3] are read only when they exist.
            if (args != 2 || !ParsePoint(words[2], words[3], event.point)) {
                return "expected '<time> " + std::string(action) + " <x> <y>'";
            }
            event.action = candidate.action;
            return {};
        }
    }
    if (action == "key") {
        if (args != 2 || (words[3] != "down" && words[3] != "up")) {
            return "expected '<time> key <name> down|up'";
        }
        const std::optional<Key> key = KeyFromName(words[2]);
        if (!key) {
            return "unknown key '" + std::string(words[2]) + "'";
        }
        event.action = ScriptAction::Key;
        event.key = *key;
        event.down = words[3] == "down";
        return {};
    }
    const struct {
        std::string_view name;
        ScriptAction action;
    } bare[] = {{"release", ScriptAction::Release},
                {"lift", ScriptAction::Lift},
                {"pause", ScriptAction::Pause},
                {"resume", ScriptAction::Resume}};
    for (const auto& candidate : bare) {
        if (action == candidate.name) {
            if (args != 0) {
                return "'" + std::string(action) + "' takes nothing after it";
            }
            event.action = candidate.action;
            return {};
        }
    }
    // Reached when neither table nor "key" matched; names are compared exactly, so "Tap" is
    // unknown.
    return "unknown action '" + std::string(action) + "'";
}

} // namespace

InputScriptParseResult ParseInputScript(std::string_view text, std::string_view source) {
    InputScriptParseResult result;
    double lastTime = 0.0;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // start ends up one past the size after the last line, which stops the loop. For "a\nb", size
    // 3, the lines end at 1 and 3 and start goes 0, 2, 4. Empty text still makes one pass, over an
    // empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // Takes off the carriage return of a Windows line ending, without which "up" would arrive
        // as "up\r" and not match.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        const auto fail = [&](const std::string& what) {
            result.errors.push_back(std::string(source) + ":" + std::to_string(lineNumber) + ": " +
                                    what);
        };
        ScriptEvent event;
        if (!ParseNumber(words[0], event.time) || event.time < 0.0) {
            fail("expected a time in seconds (a number, 0 or more) first, got '" +
                 std::string(words[0]) + "'");
            continue;
        }
        if (words.size() < 2) {
            fail("expected an action after the time");
            continue;
        }
        if (const std::string problem = ParseAction(words, event); !problem.empty()) {
            fail(problem);
            continue;
        }
        // Compared with the last accepted line, as rejected lines leave lastTime alone. After 1.0,
        // a second 1.0 passes, 0.5 is reported, and a following 0.8 is reported too.
        if (event.time < lastTime) {
            fail("time goes back (an earlier line is at a later time)");
            continue;
        }
        lastTime = event.time;
        result.script.events.push_back(event);
    }
    return result;
}

InputScriptParseResult LoadInputScript(const std::filesystem::path& path) {
    std::string text;
    if (const FileReadResult read = ReadWholeFile(path, text); !read) {
        InputScriptParseResult result;
        result.errors.push_back(path.string() + ": cannot be read (" + read.error + ")");
        return result;
    }
    return ParseInputScript(text, path.string());
}

// Input events go through the system's Feed methods, which only queue them, while pause and resume
// act on the engine before this returns.
void InputScriptPlayer::FeedDue(double now, InputSystem& input, Engine& engine) {
    // Several events can fall due in one call, as after a long frame, and they are fed in script
    // order. An event at 1.0 is due at 0.9999995, since the tolerance lifts that to 1.0000005.
    while (m_next < m_script.events.size() && m_script.events[m_next].time <= now + TimeTolerance) {
        const ScriptEvent& event = m_script.events[m_next++];
        switch (event.action) {
        case ScriptAction::Joystick:
            input.FeedScriptedJoystick(event.point);
            break;
        case ScriptAction::Release:
            input.FeedScriptedJoystick(std::nullopt);
            break;
        case ScriptAction::Tap:
            // Both halves go in together; Input spreads them out so that the tap reads Began in
            // one frame and Ended in the next.
            input.FeedPointerDown(0, event.point);
            input.FeedPointerUp(0, event.point);
            break;
        case ScriptAction::Press:
            // Lifts the earlier press first, at its last known point, because Input takes a down
            // for a finger still on the screen as a move.
            if (m_fingerDown) {
                input.FeedPointerUp(0, *m_fingerDown);
            }
            input.FeedPointerDown(0, event.point);
            m_fingerDown = event.point;
            break;
        // Without a finger down there is nothing to move or lift.
        case ScriptAction::Drag:
            if (m_fingerDown) {
                input.FeedPointerMove(0, event.point);
                // Kept up to date so that a later lift ends the touch where the drag left it.
                m_fingerDown = event.point;
            }
            break;
        case ScriptAction::Lift:
            if (m_fingerDown) {
                input.FeedPointerUp(0, *m_fingerDown);
                m_fingerDown.reset();
            }
            break;
        case ScriptAction::Key:
            input.FeedKey(event.key, event.down);
            break;
        case ScriptAction::Pause:
            engine.SetApplicationPaused(true);
            break;
        case ScriptAction::Resume:
            engine.SetApplicationPaused(false);
            break;
        }
    }
}

} // namespace Tovel::Engine

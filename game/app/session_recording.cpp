/*
 * Turns a session into replay text and back, records one from a running engine, and plays one into
 * another. SessionRecorder hooks the input system, pause and focus events and the clock, and
 * appends to a SessionRecording that the caller owns; SessionPlayer holds its own recording and
 * hands it out through BeforeFrame, which is to be called before each frame. Both count frames
 * with the engine's frame counter, which ties an input to its frame. The text form ends in a
 * fingerprint that the parser checks before it reads a record.
 */
#include "game/app/session_recording.h"

#include "engine/core/engine.h"
#include "game/app/application_manager.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace Tovel {

namespace {

using InputEvent = Engine::InputSystem::InputEvent;
constexpr std::string_view Header = "tovel-replay 1";

// 64-bit FNV-1a: each byte is mixed in by xor before the multiply. The cast keeps bytes above 127
// from being sign-extended, which would change the hash where char is signed. Changing it would
// make files already written fail to parse.
std::uint64_t Fingerprint(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

// Shortest form that reads back to the same value.
template <typename T>
std::string Exact(T value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "0";
}

// File names and contents can hold spaces and line breaks, which would split a record; as hex they
// stay one word, so "A\n" becomes 410a.
std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // from_chars stops at the first character it cannot use, so "4g" reads as 4 with one
        // character left; the end check rejects it.
        if (ec != std::errc{} || end != text.data() + i + 2) {
            return std::nullopt;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // The loop runs once more at the very end of the line, so an empty last word is kept: "file 61
    // " gives three words, the last empty, which is how a file with no bytes is written. An empty
    // line gives one empty word, so ReadLine can take w[0].
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

template <typename T>
bool Number(std::string_view word, T& out, int base = 10) {
    const char* end = word.data() + word.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<T>) {
        read = std::from_chars(word.data(), end, out);
    } else {
        read = std::from_chars(word.data(), end, out, base);
    }
    // The whole word must be used: "12x" fails, and so does a value too large for the type.
    // Unsigned types also refuse a minus sign.
    return !word.empty() && read.ec == std::errc{} && read.ptr == end;
}

bool Flag(std::string_view word, bool& out) {
    if (word != "0" && word != "1") {
        return false;
    }
    out = word == "1";
    return true;
}

// One line after the header; false when it does not read.
bool ReadLine(const std::vector<std::string_view>& w, SessionRecording& r) {
    const std::string_view key = w[0];
    if (key == "seed" && w.size() == 2) {
        return Number(w[1], r.seed);
    }
    if (key == "content" && w.size() == 2) {
        return Number(w[1], r.contentHash, 16);
    }
    if (key == "headless" && w.size() == 2) {
        return Flag(w[1], r.headless);
    }
    if (key == "offline" && w.size() == 2) {
        return Flag(w[1], r.offline);
    }
    if (key == "autoplay" && w.size() == 2) {
        return Flag(w[1], r.autoplay);
    }
    if (key == "file" && w.size() == 3) {
        std::optional<std::string> name = FromHex(w[1]);
        std::optional<std::string> bytes = FromHex(w[2]);
        if (!name || !bytes || name->empty()) {
            return false;
        }
        r.startFiles.emplace_back(std::move(*name), std::move(*bytes));
        return true;
    }
    if (key == "clock" && w.size() == 2) {
        return Number(w[1], r.clockReadings.emplace_back());
    }
    if (key == "frames" && w.size() == 3) {
        double delta = 0.0;
        std::uint32_t count = 0;
        // A day of frames at most, as a session may last.
        if (!Number(w[1], delta) || !Number(w[2], count) ||
            r.frameDeltas.size() + count > 86400u * 240u) {
            return false;
        }
        r.frameDeltas.insert(r.frameDeltas.end(), count, delta);
        return true;
    }
    if (key == "input" && w.size() == 8) {
        SessionRecording::Input input;
        int kind = 0;
        if (!Number(w[1], input.frame) || !Flag(w[2], input.betweenFrames) || !Number(w[3], kind) ||
            kind < 0 || kind >= Engine::InputSystem::EventKindCount ||
            !Number(w[4], input.event.id) || !Number(w[5], input.event.value.x) ||
            !Number(w[6], input.event.value.y) || !Flag(w[7], input.event.down)) {
            return false;
        }
        input.event.kind = static_cast<InputEvent::Kind>(kind);
        // In frame order, so the player walks them once.
        if (!r.inputs.empty() && input.frame < r.inputs.back().frame) {
            return false;
        }
        r.inputs.push_back(input);
        return true;
    }
    return false;
}

} // namespace

// ReadLine takes the kinds of record in whatever order, but clock readings, frames and inputs are
// each appended as read, so their own order must be kept.
std::string FormatSessionRecording(const SessionRecording& r) {
    std::string text = std::string(Header) + "\n";
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.contentHash));
    text += "seed " + std::to_string(r.seed) + "\ncontent " + hash + "\n";
    text += std::string("headless ") + (r.headless ? "1" : "0") + "\n";
    text += std::string("offline ") + (r.offline ? "1" : "0") + "\n";
    text += std::string("autoplay ") + (r.autoplay ? "1" : "0") + "\n";
    for (const auto& [name, bytes] : r.startFiles) {
        text += "file " + Hex(name) + " " + Hex(bytes) + "\n";
    }
    for (const std::uint32_t reading : r.clockReadings) {
        text += "clock " + std::to_string(reading) + "\n";
    }
    // Runs of equal durations: a headless session is one line.
    for (std::size_t i = 0; i < r.frameDeltas.size();) {
        // Durations 0.02, 0.02, 0.04 give "frames 0.02 2" and "frames 0.04 1".
        std::size_t end = i;
        while (end < r.frameDeltas.size() && r.frameDeltas[end] == r.frameDeltas[i]) {
            ++end;
        }
        text += "frames " + Exact(r.frameDeltas[i]) + " " + std::to_string(end - i) + "\n";
        i = end;
    }
    for (const SessionRecording::Input& input : r.inputs) {
        const InputEvent& e = input.event;
        text += "input " + std::to_string(input.frame) + (input.betweenFrames ? " 1 " : " 0 ") +
                std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.id) + " " +
                Exact(e.value.x) + " " + Exact(e.value.y) + (e.down ? " 1" : " 0") + "\n";
    }
    // Covers all lines so far, the last newline included but not the end line; the parser hashes
    // the same stretch.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fingerprint(text)));
    return text + "end " + hash + "\n";
}

SessionRecordingParse ParseSessionRecording(std::string_view text) {
    SessionRecordingParse result;
    if (!text.starts_with(std::string(Header) + "\n")) {
        result.error =
            "line 1: not a replay file (it must begin with \"" + std::string(Header) + "\")";
        return result;
    }
    const std::size_t endLine = text.rfind("\nend ");
    std::uint64_t written = 0;
    // The tests run in this order because the arithmetic needs a found end line and a final
    // newline. Skipping the 5 characters of "\nend " and leaving out the last newline gives the
    // digits: with endLine at 100 and a text of 122 characters, 122 - 100 - 6 = 16.
    if (endLine == std::string_view::npos || !text.ends_with("\n") ||
        !Number(text.substr(endLine + 5, text.size() - endLine - 6), written, 16) ||
        written != Fingerprint(text.substr(0, endLine + 1))) {
        result.error = "the file is damaged or cut short (its closing fingerprint does not match)";
        return result;
    }
    std::size_t lineNumber = 1;
    std::size_t start = Header.size() + 1;
    // endLine is the newline that closes the last record, so the loop stops before the end line,
    // and with no records it does not run.
    while (start <= endLine) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view line = text.substr(start, newline - start);
        ++lineNumber;
        // A failure leaves the records read so far in the result, so error has to be checked
        // before the recording is used.
        if (!ReadLine(Words(line), result.recording)) {
            result.error = "line " + std::to_string(lineNumber) + ": cannot read \"" +
                           std::string(line.substr(0, 60)) + "\"";
            return result;
        }
        start = newline + 1;
    }
    return result;
}

SessionRecorder::SessionRecorder(Engine::Engine& engine, SessionRecording& recording)
    : m_engine(engine), m_recording(recording) {
    Engine::InputSystem::Of(engine).SetRecorder(
        [this](const InputEvent& event) { Keep(event, false); });
    // The window's changes come between frames; a script's come in the frame's input step,
    // before the frame's other input is applied, which is where a replay puts them.
    m_pause = engine.onApplicationPauseChanged.Connect([this](bool paused) {
        Keep({InputEvent::Kind::ApplicationPause, 0, {}, paused}, !m_engine.IsInFrame());
    });
    m_focus = engine.onApplicationFocusChanged.Connect([this](bool focused) {
        Keep({InputEvent::Kind::ApplicationFocus, 0, {}, focused}, !m_engine.IsInFrame());
    });
    ApplicationManager::SetUtcClock([this] {
        const std::uint32_t now = ApplicationManager::SystemClockNow();
        m_recording.clockReadings.push_back(now);
        return now;
    });
}

// The engine may be gone by now: its teardown still reads the clock.
SessionRecorder::~SessionRecorder() {
    ApplicationManager::SetUtcClock(nullptr);
}

void SessionRecorder::Keep(InputEvent event, bool betweenFrames) {
    // The counter still shows the last frame between frames, so 1 is added to name the coming one:
    // at count 41 a window pause is stored for frame 42, as is an input applied while the count is
    // 42.
    const std::uint64_t frame = m_engine.GetTime().GetFrameCount() + (betweenFrames ? 1 : 0);
    m_recording.inputs.push_back({frame, betweenFrames, event});
}

SessionPlayer::SessionPlayer(Engine::Engine& engine, SessionRecording recording)
    : m_engine(engine), m_recording(std::move(recording)) {
    Engine::InputSystem::Of(engine).SetLiveInputDropped(true);
    // A session that reads the clock more often than it was recorded has gone its own way;
    // the last reading then stands.
    ApplicationManager::SetUtcClock([this] {
        const std::vector<std::uint32_t>& readings = m_recording.clockReadings;
        if (readings.empty()) {
            return ApplicationManager::SystemClockNow();
        }
        // Readings 10 and 12 are given as 10, 12, 12, 12. The check above also keeps size() - 1
        // from wrapping round.
        const std::uint32_t now = readings[std::min(m_nextReading, readings.size() - 1)];
        ++m_nextReading;
        return now;
    });
}

SessionPlayer::~SessionPlayer() {
    ApplicationManager::SetUtcClock(nullptr);
}

std::optional<double> SessionPlayer::BeforeFrame() {
    if (m_nextFrame >= m_recording.frameDeltas.size()) {
        return std::nullopt;
    }
    const std::uint64_t frame = m_engine.GetTime().GetFrameCount() + 1;
    Engine::InputSystem& input = Engine::InputSystem::Of(m_engine);
    // Inputs rise by frame, so one index walks them; <= also hands over those for frames before
    // this one rather than letting one block the rest.
    for (;
         m_nextInput < m_recording.inputs.size() && m_recording.inputs[m_nextInput].frame <= frame;
         ++m_nextInput) {
        const SessionRecording::Input& recorded = m_recording.inputs[m_nextInput];
        if (!recorded.betweenFrames) {
            // Pause and focus changes made inside a frame also take this way, as the recorder
            // stored them with betweenFrames false.
            input.FeedRecorded(recorded.event);
        } else if (recorded.event.kind == InputEvent::Kind::ApplicationPause) {
            m_engine.SetApplicationPaused(recorded.event.down);
        } else {
            m_engine.SetApplicationFocus(recorded.event.down);
        }
    }
    return m_recording.frameDeltas[m_nextFrame++];
}

} // namespace Tovel

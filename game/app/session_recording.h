#pragma once

#include "engine/core/event.h"
#include "engine/input/input_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovel {

namespace Engine {
class Engine;
}

// Everything a session was given, so that it can be played again to the same saved bytes: how
// it started (seed, content, data folder), every frame's duration, every input and pause in the
// frame it came, and every reading of the wall clock.
struct SessionRecording {
    struct Input {
        std::uint64_t frame = 0;
        // Pauses and focus changes of the window come between two frames, before `frame`;
        // everything else is applied in the frame's input step.
        bool betweenFrames = false;
        Engine::InputSystem::InputEvent event;
        bool operator==(const Input&) const = default;
    };

    std::uint32_t seed = 1;
    std::uint64_t contentHash = 0;
    // Headless sessions read "now" from the game's clock; window sessions from the wall clock.
    bool headless = true;
    bool offline = false;
    bool autoplay = false;
    // The data folder's files when the session began, by name.
    std::vector<std::pair<std::string, std::string>> startFiles;
    std::vector<std::uint32_t> clockReadings;
    std::vector<double> frameDeltas;
    std::vector<Input> inputs;
    bool operator==(const SessionRecording&) const = default;
};

// The text of a replay file: one record per line, numbers written exactly, a fingerprint of all
// of it on the last line.
std::string FormatSessionRecording(const SessionRecording& recording);

struct SessionRecordingParse {
    SessionRecording recording;
    std::string error; // "line N: what is wrong", empty when the text is whole
};
SessionRecordingParse ParseSessionRecording(std::string_view text);

// Keeps what the engine is given while it lives: frame durations (told by the caller), the
// input system's applied events, pause and focus changes, and the wall clock the game reads.
// It must outlive the engine, whose teardown may still read the clock.
class SessionRecorder {
public:
    SessionRecorder(Engine::Engine& engine, SessionRecording& recording);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Before each frame, with the duration it will run.
    void BeforeFrame(double delta) { m_recording.frameDeltas.push_back(delta); }

private:
    void Keep(Engine::InputSystem::InputEvent event, bool betweenFrames);

    Engine::Engine& m_engine;
    SessionRecording& m_recording;
    Engine::Connection m_pause;
    Engine::Connection m_focus;
};

// Gives the engine a recorded session again, frame by frame. Live input is dropped meanwhile
// and the wall clock reads the recorded values in turn. It must outlive the engine.
class SessionPlayer {
public:
    SessionPlayer(Engine::Engine& engine, SessionRecording recording);
    ~SessionPlayer();
    SessionPlayer(const SessionPlayer&) = delete;
    SessionPlayer& operator=(const SessionPlayer&) = delete;

    // Hands over the next frame's pauses and input and gives its duration; none after the last.
    std::optional<double> BeforeFrame();
    std::size_t FrameCount() const { return m_recording.frameDeltas.size(); }
    bool Finished() const { return m_nextFrame >= m_recording.frameDeltas.size(); }

private:
    Engine::Engine& m_engine;
    SessionRecording m_recording;
    std::size_t m_nextFrame = 0;
    std::size_t m_nextInput = 0;
    std::size_t m_nextReading = 0;
};

} // namespace Tovel

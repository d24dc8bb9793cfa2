#pragma once

#include "engine/core/engine.h"
#include "game/app/command_line.h"
#include "game/app/currency_tally.h"
#include "game/app/game_content.h"
#include "game/app/session_recording.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Tovel {

// The value at the given fraction (0..1) of the sorted values (nearest rank); 0 for none.
double Percentile(std::vector<double> values, double fraction);

// One run of the game: the engine with its systems, the scenes, and the way the run ends.
// The same object runs headless (fixed frame time, a given number of seconds) and under a
// window (real clock, until the window closes).
class GameApp {
public:
    explicit GameApp(CommandLineOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Checks what the run needs before anything starts; false with a message when it cannot run.
    bool Prepare(std::string& error);

    // Boots the start-up scene, runs the given game seconds on the fixed frame time, quits as a
    // player would and writes the summary. Returns the process exit code.
    int RunHeadless();

    Engine::Engine& GetEngine() { return *m_engine; }
    const CommandLineOptions& Options() const { return m_options; }
    const std::filesystem::path& ContentDirectory() const { return m_contentDirectory; }

    // One frame, with its CPU time (of this thread) recorded for the summary.
    void Frame(double realDelta);
    // Frames on the fixed frame time, each recorded as Frame does, until the count or a quit.
    void RunHeadlessFrames(long long frames);
    // Quits as a player would (quit time recorded, data saved) and writes the summary, if asked.
    // False when the summary could not be written (the run then exits with 1).
    bool Finish();

    std::size_t FrameCount() const { return m_frameCpuMs.size(); }
    // Playing a recorded session: the window's own input, focus and clock are not the game's.
    bool IsReplaying() const { return m_player != nullptr; }
    // Each frame's CPU time in milliseconds, in order.
    const std::vector<double>& FrameCpuMs() const { return m_frameCpuMs; }
    // The frames' CPU time in milliseconds at the given fraction (0..1) of the sorted samples
    // (nearest rank); 0 before the first frame.
    double FrameCpuPercentile(double fraction) const { return Percentile(m_frameCpuMs, fraction); }

    // The scene the run opens first.
    static constexpr std::string_view InitSceneName = "InitScene";

private:
    void RegisterScenes();
    bool WriteSummary() const;
    // The replay's file read, checked against the content and played into the empty data
    // folder; false with a message when it cannot be.
    bool PrepareReplay(const std::filesystem::path& dataFolder, std::string& error);
    // The data folder's files as the recording begins.
    bool PrepareRecording(const std::filesystem::path& dataFolder, std::string& error);
    // One frame of the given duration, or the replay's next one (the last one quits).
    void RunFrame(double delta);
    bool WriteRecording() const;

    CommandLineOptions m_options;
    // The session's own kind, which a replay takes from its file whether it shows a window or not.
    bool m_sessionHeadless = false;
    SessionRecording m_recording;
    // Declared before the engine, so that they outlive it.
    std::unique_ptr<SessionRecorder> m_recorder;
    std::unique_ptr<SessionPlayer> m_player;
    std::filesystem::path m_contentDirectory;
    // Read and checked by Prepare; the scenes take it from here.
    std::shared_ptr<GameContent> m_content;
    std::unique_ptr<Engine::Engine> m_engine;
    std::vector<double> m_frameCpuMs;
    // Real seconds the game has now stood frozen (time scale 0, as behind an ad), and the
    // longest such stretch of the run.
    double m_frozenFor = 0.0;
    double m_longestFreeze = 0.0;
    CurrencyTally m_tally;
    bool m_finished = false;
    bool m_summaryWritten = true;
};

} // namespace Tovel

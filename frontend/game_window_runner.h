#pragma once

#include <chrono>

namespace Tovel {
class GameApp;
}

namespace Tovel::Frontend {

struct GameWindowRun {
    // When the program started, for the time to the first frame (--stats).
    std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();
};

// Runs the game in the SDL window on the real clock. The window opens first, so a machine
// without a display touches no saved data; then the game is prepared (GameApp::Prepare), the
// OpenGL ES renderer and the audio device are installed in the engine, rendering is turned on, and
// frames run until the window closes, the game quits (Escape, the back action, at the root panel
// or while loading), a quit signal comes (SIGTERM, SIGINT, SIGHUP) or the --seconds of game time
// have passed; then the game quits as a player would. Losing the focus or being minimised pauses
// the application, coming back resumes it. Vertical sync and the target frame rate follow the
// engine's clock settings as the game changes them. With --screenshot the last frame is written as
// a PNG; with --stats frame times and draw calls are printed at exit.
// Returns the process exit code: 0, 1 when the window or renderer failed or a screenshot could
// not be written, 2 when there is no display or the game cannot be prepared.
int RunGameWindow(GameApp& app, const GameWindowRun& run = {});

} // namespace Tovel::Frontend

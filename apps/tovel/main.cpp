/*
 * Turns the command line into one of a few outcomes: help text, a notification report, a game in a
 * window, or a headless game. ParseCommandLine fills the options, the checks after it settle usage
 * errors with exit code 2, and only then is GameApp built from them. A windowed game is handed to
 * RunGameWindow, while a headless one is prepared and run here.
 */
#include "engine/platform/data_folder.h"
#include "engine/platform/environment.h"
#include "engine/platform/quit_signals.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"
#include "game/notifications/notification_service.h"

#ifdef TOVEL_HAS_WINDOW
#include "frontend/game_window_runner.h"
#endif

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
#ifdef TOVEL_HAS_WINDOW
    // Declared before everything else, so it outlives app, which RunGameWindow uses together with
    // it.
    const Tovel::Frontend::GameWindowRun run;
#endif
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const Tovel::CommandLineResult parsed = Tovel::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "tovel: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(Tovel::CommandLineHelp("tovel").c_str(), stdout);
        return 0;
    }
    if (parsed.options.notifications) {
        const std::filesystem::path folder = Tovel::Engine::ResolveDataFolder(
            parsed.options.dataDir ? std::optional<std::filesystem::path>(*parsed.options.dataDir)
                                   : std::nullopt,
            Tovel::Engine::SystemEnvironment());
        std::fputs(Tovel::FileNotificationService::Describe(folder).c_str(), stdout);
        return 0;
    }
#ifndef TOVEL_HAS_WINDOW
    if (!parsed.options.headless) {
        std::fputs("tovel: this build has no window (built without SDL2 / OpenGL ES); run with "
                   "--headless\n",
                   stderr);
        return 2;
    }
#endif
    // A headless run has no window to close, so something must bound it: either --seconds or a
    // replay file.
    if (parsed.options.headless && !parsed.options.seconds && !parsed.options.replayFile) {
        std::fputs("tovel: --headless needs --seconds S (how much game time to run)\n", stderr);
        return 2;
    }
    // From here on, a termination signal quits as a player would (the game saves).
    Tovel::Engine::InstallQuitSignalHandlers();
    Tovel::GameApp app(parsed.options);
#ifdef TOVEL_HAS_WINDOW
    if (!parsed.options.headless) {
        return Tovel::Frontend::RunGameWindow(app, run);
    }
#endif
    std::string error;
    // Prepare must succeed before RunHeadless; otherwise its message is printed and the program
    // ends with 2.
    if (!app.Prepare(error)) {
        std::fprintf(stderr, "tovel: %s\n", error.c_str());
        return 2;
    }
    return app.RunHeadless();
}

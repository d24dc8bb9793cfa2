#include "game/app/command_line.h"
#include "game/app/game_app.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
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
    if (!parsed.options.headless) {
        std::fputs("tovel: this build has no window yet; run with --headless\n", stderr);
        return 2;
    }
    if (!parsed.options.seconds) {
        std::fputs("tovel: --headless needs --seconds S (how much game time to run)\n", stderr);
        return 2;
    }
    Tovel::GameApp app(parsed.options);
    std::string error;
    if (!app.Prepare(error)) {
        std::fprintf(stderr, "tovel: %s\n", error.c_str());
        return 2;
    }
    return app.RunHeadless();
}

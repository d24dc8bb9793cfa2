#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tovel {

// What `tovel` was asked to do. Every value is checked at parse time, so the rest of the game
// never sees a half-valid option.
struct CommandLineOptions {
    bool headless = false;
    bool help = false;
    bool offline = false;
    bool autoplay = false;
    bool stats = false;
    // Print the notifications scheduled in the data folder and exit.
    bool notifications = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> summaryFile;
    std::optional<std::string> scriptFile;
    std::optional<std::string> screenshotFile;
    std::optional<std::string> scene;
    // Game time to run before quitting as a player would; none means until the window closes
    // (headless runs need it).
    std::optional<double> seconds;
    std::uint32_t seed = 1;
};

struct CommandLineResult {
    CommandLineOptions options;
    std::string error; // empty when the command line is valid
    bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(std::span<const std::string_view> args);

// The text printed by --help.
std::string CommandLineHelp(std::string_view program);

} // namespace Tovel

#pragma once

#include "game/ads/simulated_ad_network.h"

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
    // Write the session (seed, content, data folder, every input and clock reading) to a file.
    std::optional<std::string> recordFile;
    // Play a recorded session again; the file gives what the options above would.
    std::optional<std::string> replayFile;
    // Game time to run before quitting as a player would; none means until the window closes
    // (headless runs need it).
    std::optional<double> seconds;
    std::uint32_t seed = 1;
    // The simulated ad network's behaviour; none means ads come from no network at all.
    std::optional<AdNetworkSettings> ads;
    // Ads come from the agent that shows simulated panels instead of the network (`--ads editor`).
    bool editorAds = false;
    // The window's size in screen points: portrait by default, as the game is played on phones.
    int windowWidth = 720;
    int windowHeight = 1280;
    bool windowSizeGiven = false;
};

// Window sizes `--window` accepts on each side.
inline constexpr int MinWindowSide = 64;
inline constexpr int MaxWindowSide = 16384;

struct CommandLineResult {
    CommandLineOptions options;
    std::string error; // empty when the command line is valid
    bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(std::span<const std::string_view> args);

// The text printed by --help.
std::string CommandLineHelp(std::string_view program);

} // namespace Tovel

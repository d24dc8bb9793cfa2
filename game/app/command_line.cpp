/*
 * Turns the program's arguments into checked options, or into one error message at the first
 * fault. Three tables drive it: flags that set a bool, shapes that set a window size, and options
 * that hand their text to a parser. ParseCommandLine walks the arguments once, looks each name up
 * in the tables and notes it in a set so that nothing is given twice. Rules about combinations run
 * after the walk, so the order of the arguments does not matter to them. The help text is written
 * by hand, apart from the tables.
 */
#include "game/app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>

namespace Tovel {

namespace {

// An option that takes a value. `apply` checks the text and stores the result, and returns an
// empty string on success or the message to show.
struct ValueOption {
    std::string_view name;
    std::function<std::string(CommandLineOptions&, std::string_view)> apply;
};

struct FlagOption {
    std::string_view name;
    bool CommandLineOptions::*field;
};

std::string ParseSeconds(CommandLineOptions& o, std::string_view v) {
    double seconds = 0.0;
    // from_chars stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12s" stops after 12 and is refused. It also reads "inf" and "nan"; nan slips through
    // both range comparisons, which is why isfinite is tested too.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // A day of game time is far more than any run needs, and keeps the frame count in range.
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(seconds) ||
        seconds < 0.0 || seconds > 86400.0) {
        return "--seconds needs a number of seconds between 0 and 86400, got \"" + std::string(v) +
               "\"";
    }
    o.seconds = seconds;
    return {};
}

std::string ParseSeed(CommandLineOptions& o, std::string_view v) {
    std::uint32_t seed = 0;
    // Reading into 32 unsigned bits lets from_chars do the range check: "4294967296" comes back as
    // out of range and "-1" as no number.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    if (ec != std::errc{} || end != v.data() + v.size()) {
        return "--seed needs a whole number from 0 to 4294967295, got \"" + std::string(v) + "\"";
    }
    o.seed = seed;
    return {};
}

std::string ParseAds(CommandLineOptions& o, std::string_view v) {
    if (v == "editor") {
        // The settings are stored for the simulated panel too: RegisterScenes switches the
        // configuration's ads on when `ads` holds a value, then picks the panel because of
        // `editorAds`.
        o.ads = AdNetworkSettings{};
        o.editorAds = true;
        return {};
    }
    AdNetworkSettingsResult parsed = ParseAdNetworkSettings(v);
    if (!parsed.error.empty()) {
        return parsed.error;
    }
    o.ads = parsed.settings;
    return {};
}

std::string ParseWindowSize(CommandLineOptions& o, std::string_view v) {
    const std::string error = "--window needs WIDTHxHEIGHT, each from " +
                              std::to_string(MinWindowSide) + " to " +
                              std::to_string(MaxWindowSide) + ", got \"" + std::string(v) + "\"";
    // Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for
    // the height, which the side check refuses because text remains after the number.
    const auto x = v.find('x');
    if (x == std::string_view::npos) {
        return error;
    }
    const auto side = [](std::string_view text, int& out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc{} && end == text.data() + text.size() && out >= MinWindowSide &&
               out <= MaxWindowSide;
    };
    int width = 0;
    int height = 0;
    if (!side(v.substr(0, x), width) || !side(v.substr(x + 1), height)) {
        return error;
    }
    o.windowWidth = width;
    o.windowHeight = height;
    return {};
}

// Makes the parser for an option that is kept as plain text. The lambda holds `name` as a view, so
// the caller must pass text that outlives the table, as the literals in kValues do.
auto StoreText(std::optional<std::string> CommandLineOptions::*field, std::string_view name) {
    return [field, name](CommandLineOptions& o, std::string_view v) -> std::string {
        if (v.empty()) {
            return std::string(name) + " needs a non-empty value";
        }
        o.*field = std::string(v);
        return {};
    };
}

const FlagOption kFlags[] = {
    {"--headless", &CommandLineOptions::headless},
    {"--help", &CommandLineOptions::help},
    {"-h", &CommandLineOptions::help},
    {"--offline", &CommandLineOptions::offline},
    {"--autoplay", &CommandLineOptions::autoplay},
    {"--stats", &CommandLineOptions::stats},
    {"--notifications", &CommandLineOptions::notifications},
};

const ValueOption kValues[] = {
    {"--data-dir", StoreText(&CommandLineOptions::dataDir, "--data-dir")},
    {"--content", StoreText(&CommandLineOptions::contentDir, "--content")},
    {"--summary", StoreText(&CommandLineOptions::summaryFile, "--summary")},
    {"--script", StoreText(&CommandLineOptions::scriptFile, "--script")},
    {"--screenshot", StoreText(&CommandLineOptions::screenshotFile, "--screenshot")},
    {"--scene", StoreText(&CommandLineOptions::scene, "--scene")},
    {"--record", StoreText(&CommandLineOptions::recordFile, "--record")},
    {"--replay", StoreText(&CommandLineOptions::replayFile, "--replay")},
    {"--seconds", ParseSeconds},
    {"--seed", ParseSeed},
    {"--ads", ParseAds},
    {"--window", ParseWindowSize},
};

constexpr const char* kOneWindowSize =
    "give the window's size once: --window, --portrait or --landscape";

// Shorthands for the window's shape; each is one more way to give its size.
struct ShapeOption {
    std::string_view name;
    int width;
    int height;
};
// Both rows fill the same fields as --window. The sizes are repeated in the help text, and
// 720x1280 is also the default in CommandLineOptions, so change them together.
const ShapeOption kShapes[] = {
    {"--portrait", 720, 1280},
    {"--landscape", 1280, 720},
};

// Options that only a window run can honour.
std::string WindowOnlyError(const CommandLineOptions& o) {
    if (!o.headless) {
        return {};
    }
    if (o.screenshotFile) {
        return "--screenshot needs a window run; it cannot be used with --headless";
    }
    if (o.stats) {
        return "--stats needs a window run; it cannot be used with --headless";
    }
    // The size fields have defaults, so a flag is needed to tell a size that was asked for from
    // one that was not.
    if (o.windowSizeGiven) {
        return "--window, --portrait and --landscape need a window run; they cannot be used "
               "with --headless";
    }
    return {};
}

// A replay takes the session's start from its file and plays it into a folder of its own.
std::string ReplayError(const CommandLineOptions& o, const std::set<std::string_view>& seen) {
    // Tested before the early return below, since it holds for a recording without a replay.
    if (o.recordFile && o.scene) {
        return "--record records the game; it cannot be used with --scene";
    }
    if (!o.replayFile) {
        return {};
    }
    for (const std::string_view taken :
         {"--record", "--seed", "--script", "--autoplay", "--offline", "--seconds", "--scene"}) {
        // Looks at what was typed, not at the option values: `--seed 1` equals the default seed
        // and could not be told apart from no --seed by its value.
        if (seen.contains(taken)) {
            return "--replay plays the recorded session as it was; it cannot be used with " +
                   std::string(taken);
        }
    }
    if (!o.dataDir) {
        return "--replay needs --data-dir DIR (an empty folder the session is played into)";
    }
    return {};
}

} // namespace

// On an error the options read so far stay in the result, so test ok() before using them.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
    CommandLineResult result;
    // A second value would silently win over the first, so each option may be given once.
    std::set<std::string_view> seen;
    const auto once = [&](std::string_view name) {
        // insert reports false for a name already in the set. Callers pass one agreed name per
        // option, so -h counts as --help and --portrait as --window.
        if (!seen.insert(name).second) {
            result.error = std::string(name) + " is given more than once";
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--ads=fill=0.5,latency=2" gives the name "--ads" and the
        // value "fill=0.5,latency=2". An argument without the leading dashes is left whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        bool known = false;
        for (const FlagOption& flag : kFlags) {
            if (arg == flag.name) {
                if (inlineValue) {
                    result.error = std::string(arg) + " takes no value";
                    return result;
                }
                // -h and --help are one option.
                if (!once(flag.field == &CommandLineOptions::help ? "--help" : flag.name)) {
                    return result;
                }
                result.options.*flag.field = true;
                known = true;
            }
        }
        for (const ShapeOption& shape : kShapes) {
            if (arg != shape.name) {
                continue;
            }
            known = true;
            if (inlineValue) {
                result.error = std::string(arg) + " takes no value";
                return result;
            }
            // A second size would silently win over the first.
            if (!once("--window")) {
                result.error = kOneWindowSize;
                return result;
            }
            result.options.windowWidth = shape.width;
            result.options.windowHeight = shape.height;
            result.options.windowSizeGiven = true;
        }
        for (const ValueOption& option : kValues) {
            if (arg != option.name) {
                continue;
            }
            known = true;
            if (!once(option.name)) {
                // once() has already written its general message; a size gets the one that names
                // all three ways to give it.
                if (option.name == "--window") {
                    result.error = kOneWindowSize;
                }
                return result;
            }
            std::string_view value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Moves the outer loop past the value. The next argument is taken as it stands,
                // even with leading dashes, so `--seconds -1` reaches ParseSeconds and gets its
                // range message.
                value = args[++i];
            } else {
                result.error = std::string(arg) + " needs a value";
                return result;
            }
            if (std::string error = option.apply(result.options, value); !error.empty()) {
                result.error = std::move(error);
                return result;
            }
            // `|=` keeps the mark when other options follow, as in `--portrait --seed 2`, where
            // plain assignment would clear it.
            result.options.windowSizeGiven |= option.name == "--window";
        }
        if (!known) {
            // args[i] is still the whole argument here, with any "=value" part that was cut from
            // `arg`.
            result.error = "unknown option \"" + std::string(args[i]) + "\" (see --help)";
            return result;
        }
    }
    // Only one message is kept: the replay rules are tried when the window rules found nothing.
    result.error = WindowOnlyError(result.options);
    if (result.error.empty()) {
        result.error = ReplayError(result.options, seen);
    }
    return result;
}

// Only the usage line depends on `program`. The rest is fixed text: a new table row, default or
// exit code has to be added here by hand.
std::string CommandLineHelp(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [options]\n\n";
    text += R"(Options:
  --headless          run without a window (tests, simulation, benchmarks)
  --data-dir DIR      folder of the saved game and preferences
                      (default: $XDG_DATA_HOME/tovel, else ~/.local/share/tovel)
  --content DIR       folder of the authored content (default: the build's content/)
  --seconds S         run S seconds of game time, then quit as a player would
  --seed N            seed of the game's random numbers (default 1)
  --ads fill=F,latency=S,fail=F
                      play ads from a simulated network: share of loads filled,
                      seconds a load takes, share of shows that fail to display
  --ads editor        play every ad as a simulated panel, with no network behind it
  --summary FILE      write a JSON summary of the run to FILE at exit
  --script FILE       play timed input from FILE (joystick, taps, keys, pause/resume)
  --autoplay          let a bot play
  --offline           behave as if the device had no internet connection
  --scene NAME        open the named scene instead of the game (ui-gallery: every
                      widget of the interface; showcase: every model and icon under
                      the game's light; their saved files go to a folder of the
                      scene's name inside the default data folder unless --data-dir
                      is given)
  --record FILE       write the session to FILE: seed, content fingerprint, the data
                      folder's files at the start, every input and clock reading
  --replay FILE       play a recorded session again, in the window or --headless, into
                      the empty folder given by --data-dir, to the same saved game
  --screenshot FILE   write a PNG of the last frame (window only)
  --stats             print frame time and draw-call figures at exit (window only)
  --window WxH        the window's size (default 720x1280, portrait; resizable)
  --portrait          the same as --window 720x1280
  --landscape         the same as --window 1280x720
  --notifications     print the reminders scheduled from the data folder and exit
  -h, --help          print this help and exit

Each option may be given once.
Exit codes: 0 success; 1 the summary or the screenshot could not be written;
2 bad command line, unusable data folder, missing content, no display, or a
damaged replay file or one recorded with other content.
)";
    return text;
}

} // namespace Tovel

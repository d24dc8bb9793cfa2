/*
 * Hands argument lists to ParseCommandLine and checks what comes back: either ok() with the
 * options filled in, or an error text that says what was wrong. Where given options are read back,
 * ok() is asserted first and the error printed, since a refused command line has no options worth
 * comparing. The bad input sits in one table, matched by fragments of the message, and the
 * accepted window sizes sit in another. Paths such as "s.json" are compared as plain strings.
 */
#include "game/app/command_line.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tovel {
namespace {

// Lets a test write its arguments as a braced list. The vector is gone once this returns, but the
// views inside it point at string literals, which last for the whole run.
CommandLineResult Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, ParsesEveryOptionInBothSpellings) {
    // Values come both as the next argument and after an equals sign: "--seconds=2.5" is one
    // argument, while "--seed" and "42" are two. Switches such as --offline stand between them, so
    // a switch that swallowed its neighbour would upset the options after it.
    const CommandLineResult r =
        Parse({"--headless", "--data-dir", "/tmp/d", "--seconds=2.5", "--seed", "42", "--summary",
               "s.json", "--offline", "--autoplay", "--content=c", "--script", "x.txt"});
    // Stops on a failed parse, because seconds is dereferenced below and must hold a value.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.summaryFile, "s.json");
    EXPECT_TRUE(r.options.offline);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.contentDir, "c");
    EXPECT_EQ(r.options.scriptFile, "x.txt");
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
    // The number rows differ in kind: 1e400 is too large for a double, nan is refused although
    // many parsers read it as a number, and 4294967296 is 2^32, one more than an unsigned 32-bit
    // value holds. Repeats count across spellings, so "--seed 1 --seed=2" and "-h --help" both
    // fail. An option that needs a window clashes with --headless whichever comes first.
    const struct {
        std::vector<std::string_view> args;
        // A fragment of the message, so the text around it can change without touching the table.
        const char* expected;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "--seconds needs a number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "1e400"}, "--seconds needs a number"},
        {{"--seconds", "5x"}, "--seconds needs a number"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--data-dir="}, "--data-dir needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seed", "1", "--seed=2"}, "--seed is given more than once"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given more than once"},
        {{"--offline", "--offline"}, "--offline is given more than once"},
        {{"-h", "--help"}, "--help is given more than once"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot needs a window run"},
        {{"--stats", "--headless"}, "--stats needs a window run"},
        {{"--window", "720"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "x1280"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "720x"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x1280"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "720x99999"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "-720x1280"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "720x1280x3"}, "--window needs WIDTHxHEIGHT"},
        {{"--portrait=yes"}, "--portrait takes no value"},
        {{"--portrait", "--landscape"}, "give the window's size once"},
        {{"--landscape", "--window", "800x600"}, "give the window's size once"},
        {{"--headless", "--portrait"}, "need a window run"},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = Parse(c.args);
        // Goes on after a failure, so one run shows all the wrong rows; the expected text tells
        // which row it was.
        EXPECT_FALSE(r.ok()) << c.expected;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

// The accepting side of the --headless rows above: without that switch the run has a window, so
// both options are allowed, together and along with --seconds.
TEST(CommandLine, WindowRunsTakeTheScreenshotAndTheStats) {
    const CommandLineResult r = Parse({"--screenshot", "s.png", "--stats", "--seconds", "1"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.screenshotFile, "s.png");
    EXPECT_TRUE(r.options.stats);
}

TEST(CommandLine, TheWindowIsPortraitUnlessGivenAnotherShape) {
    // The empty row fixes the default, 720 by 1280. --portrait asks for that same size,
    // --landscape swaps the two numbers, and --window takes the width first, so 2560x1080 gives a
    // width of 2560.
    const struct {
        std::vector<std::string_view> args;
        int width;
        int height;
    } cases[] = {
        {{}, 720, 1280},
        {{"--window", "1080x1920"}, 1080, 1920},
        {{"--window=2560x1080"}, 2560, 1080},
        {{"--landscape"}, 1280, 720},
        {{"--portrait"}, 720, 1280},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = Parse(c.args);
        // Leaves the whole test, so the rows after a refused one are not run.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.windowWidth, c.width);
        EXPECT_EQ(r.options.windowHeight, c.height);
    }
}

TEST(CommandLine, AdsTakesTheNetworkSettingsAndRefusesBadOnes) {
    const std::string_view good[] = {"--headless", "--ads", "fill=0.8,latency=2,fail=0.1"};
    const CommandLineResult parsed = ParseCommandLine(good);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(parsed.options.ads.has_value());
    // 0.8 has no exact binary form, so the comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(parsed.options.ads->fill, 0.8);
    EXPECT_DOUBLE_EQ(parsed.options.ads->latency, 2.0);
    EXPECT_DOUBLE_EQ(parsed.options.ads->fail, 0.1);
    EXPECT_FALSE(parsed.options.editorAds);
    // The word editor stands in place of the settings list and has two effects: ads holds a value
    // and editorAds is true.
    const std::string_view editor[] = {"--headless", "--ads", "editor"};
    const CommandLineResult simulated = ParseCommandLine(editor);
    ASSERT_TRUE(simulated.ok()) << simulated.error;
    EXPECT_TRUE(simulated.options.ads.has_value()) << "the simulated panels switch ads on";
    EXPECT_TRUE(simulated.options.editorAds);
    // Without --ads the optional stays empty, so its presence is what tells ads on from ads off.
    const std::string_view none[] = {"--headless"};
    EXPECT_FALSE(ParseCommandLine(none).options.ads.has_value());
    const std::string_view bad[] = {"--ads=fill=2"};
    EXPECT_NE(ParseCommandLine(bad).error.find("--ads"), std::string::npos);
}

// Looks for each name as a substring, so the layout of the help is free. The list is kept by hand:
// a new option goes untested here until it is added.
TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = CommandLineHelp("tovel");
    for (const char* option :
         {"--headless", "--data-dir", "--content", "--seconds", "--seed", "--summary", "--script",
          "--autoplay", "--offline", "--scene", "--screenshot", "--stats", "--window", "--portrait",
          "--landscape", "--help", "--ads"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace Tovel

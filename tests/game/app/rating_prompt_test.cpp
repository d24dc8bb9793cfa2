/*
 * Checks when the rating prompt may appear and what it remembers. The gate is a plain function of
 * settings, stored state and three moments in time, so its rules are tested with fixed numbers and
 * no clock. LoggedRatingPrompt adds counting, showing and storage on top: it must be initialised
 * before it shows anything, and a later prompt on the same store picks up its values.
 */
#include "engine/platform/key_value_store.h"
#include "game/app/rating_prompt.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

constexpr std::uint32_t Hour = 3600;
constexpr std::uint32_t Install = 1'700'000'000;

// Three events, two hours after the install, ten minutes (1/6 h) after the launch, a day
// between showings.
RatingPromptSettings Settings() {
    // The order is events, hours between showings, hours after the install, hours after the
    // launch. One sixth of an hour is 600 seconds.
    return {3, 24.0f, 2.0f, 1.0f / 6.0f};
}

// Each rule at its boundary, one second before and after.
TEST(RatingPromptGate, EachRuleHoldsTheRequestUntilItsBoundary) {
    const std::uint32_t launch = Install + 3 * Hour;
    // The launch is three hours after the install, so the two-hour install delay is already over
    // and only the ten minutes after the launch decide.
    const std::uint32_t open = launch + 600;
    struct Case {
        const char* name;
        RatingPromptState state;
        RatingPromptMoments moments;
        bool allowed;
    };
    // State is {events, last shown}, moments are {now, install, launch}. The clock cases matter
    // because the times are unsigned: five seconds before the launch would wrap to a huge wait if
    // simply subtracted, and open the gate.
    const Case cases[] = {
        {"all waited", {3, 0}, {open, Install, launch}, true},
        {"one event short", {2, 0}, {open, Install, launch}, false},
        {"launch delay: a second before", {3, 0}, {open - 1, Install, launch}, false},
        {"install delay: a second before",
         {3, 0},
         {Install + 2 * Hour - 1, Install, Install},
         false},
        {"install delay: at it", {3, 0}, {Install + 2 * Hour, Install, Install + Hour}, true},
        {"cooldown: a second before", {3, open}, {open + 24 * Hour - 1, Install, launch}, false},
        {"cooldown: a second after", {3, open}, {open + 24 * Hour + 1, Install, launch}, true},
        {"clock set back before the launch", {3, 0}, {launch - 5, Install, launch}, false},
        {"clock set back before the last showing",
         {3, open},
         {open - Hour, Install, launch},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRatingPromptAllowed(Settings(), c.state, c.moments), c.allowed) << c.name;
    }
}

TEST(RatingPromptGate, NegativeOrNanDelaysAskForNothing) {
    // All moments are equal, so no time has passed and a single positive delay would refuse. A
    // comparison with NaN is false, so its result depends on how the check is written.
    const RatingPromptSettings settings{0, -1.0f, std::nanf(""), -5.0f};
    EXPECT_TRUE(IsRatingPromptAllowed(settings, {0, Install}, {Install, Install, Install}));
}

// The prompt shows itself only through its gate, starts the cooldown when shown or put off,
// and keeps what it counted in the preferences for the next run.
TEST(LoggedRatingPrompt, ShowsThroughItsGateAndRemembersItAcrossRuns) {
    Testing::TempFolder folder;
    Engine::KeyValueStore store(folder.Path() / "preferences.json");
    // Ten hours after both install and launch, so the delays are over and only Init, the event
    // count and the cooldown can hold the prompt back.
    const RatingPromptMoments late{Install + 10 * Hour, Install, Install};
    {
        LoggedRatingPrompt prompt(&store);
        prompt.Configure(Settings());
        int shown = 0;
        auto counting = prompt.onPromptShown.Connect([&] { ++shown; });
        prompt.Show(late);
        EXPECT_EQ(shown, 0) << "not initialised yet";
        prompt.Init();
        prompt.RegisterCustomEvent();
        prompt.RegisterCustomEvent();
        prompt.Show(late);
        EXPECT_EQ(shown, 0) << "two events of three";
        prompt.RegisterCustomEvent();
        prompt.Show(late);
        EXPECT_EQ(shown, 1);
        prompt.Show({late.now + Hour, Install, Install});
        EXPECT_EQ(shown, 1) << "within the cooldown";
        // Later than the showing, so the value read back below proves that putting the prompt off
        // restarts the cooldown.
        prompt.PressNeutralButton(late.now + 2 * Hour);
    }
    LoggedRatingPrompt next(&store);
    next.Configure(Settings());
    next.Init();
    // Showing the prompt does not use up the counted events.
    EXPECT_EQ(next.State().customEvents, 3);
    EXPECT_EQ(next.State().lastShownOrPostponed, late.now + 2 * Hour);
}

TEST(LoggedRatingPrompt, DamagedStoredValuesStartAfresh) {
    Testing::TempFolder folder;
    Engine::KeyValueStore store(folder.Path() / "preferences.json");
    // No number, a negative one, one above the 32-bit maximum of 4294967295, and one with trailing
    // text that a lenient parser would read as 12.
    for (const char* text : {"soon", "-12", "99999999999", "12x"}) {
        store.SetInt(LoggedRatingPrompt::CustomEventsKey, -4);
        store.SetString(LoggedRatingPrompt::LastShownKey, text);
        LoggedRatingPrompt prompt(&store);
        prompt.Init();
        EXPECT_EQ(prompt.State().customEvents, 0) << text;
        EXPECT_EQ(prompt.State().lastShownOrPostponed, 0u) << text;
    }
}

} // namespace
} // namespace Tovel

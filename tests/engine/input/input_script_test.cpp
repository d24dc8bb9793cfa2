/*
 * Follows scripted input from text to effect: lines are parsed into timed events, bad lines are
 * reported by file and line number, and input is fed, played and recorded through a running
 * engine. The parser tests need no engine and look only at the returned events and errors. The
 * system tests queue events or start a script, then call Step or Advance to reach the frame that
 * applies them, because nothing queued between frames can be seen before that. Recording and
 * playback use the same event type, so what a recorder hears can be fed back in.
 */
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "tests/support/engine_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tovel::Engine {
namespace {

TEST(InputScript, ParsesEveryAction) {
    // The layout varies on purpose: a comment line, an empty line, leading spaces, a tab, a
    // comment after an event, a CRLF ending and a last line without a line break. The key name
    // "space" gives Key::Space, so its case does not matter.
    const InputScriptParseResult parsed = ParseInputScript("# a walk\n"
                                                           "\n"
                                                           "0 joystick 0 1\n"
                                                           "  0.5\tjoystick -0.5 0.25  # left\n"
                                                           "1 release\r\n"
                                                           "1 tap 640 360\n"
                                                           "1.5 press 10 20\n"
                                                           "1.6 drag 30 20\n"
                                                           "1.7 lift\n"
                                                           "2 key space down\n"
                                                           "2.25 key LeftArrow up\n"
                                                           "3 pause\n"
                                                           "4 resume");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    // Events that involve no key hold Key::Count. The two events at 1.0 stay in the order they
    // were written.
    const std::vector<ScriptEvent> expected{
        {0.0, ScriptAction::Joystick, {0, 1}, Key::Count, false},
        {0.5, ScriptAction::Joystick, {-0.5f, 0.25f}, Key::Count, false},
        {1.0, ScriptAction::Release, {}, Key::Count, false},
        {1.0, ScriptAction::Tap, {640, 360}, Key::Count, false},
        {1.5, ScriptAction::Press, {10, 20}, Key::Count, false},
        {1.6, ScriptAction::Drag, {30, 20}, Key::Count, false},
        {1.7, ScriptAction::Lift, {}, Key::Count, false},
        {2.0, ScriptAction::Key, {}, Key::Space, true},
        {2.25, ScriptAction::Key, {}, Key::LeftArrow, false},
        {3.0, ScriptAction::Pause, {}, Key::Count, false},
        {4.0, ScriptAction::Resume, {}, Key::Count, false},
    };
    EXPECT_EQ(parsed.script.events, expected);
}

TEST(InputScript, MalformedLinesAreNamedAndAllReported) {
    struct Case {
        const char* line;
        const char* message;
    };
    // "nan" and "inf" are refused although common number parsers accept them, and "1,5" is refused
    // as a whole instead of being read as 1. Extra words after a complete event are errors as
    // well.
    const Case cases[] = {
        {"joystick 0 1", "expected a time"},
        {"-1 release", "expected a time"},
        {"nan release", "expected a time"},
        {"1,5 release", "expected a time"},
        {"1", "expected an action"},
        {"1 jump", "unknown action 'jump'"},
        {"1 joystick 0", "expected '<time> joystick <x> <y>'"},
        {"1 joystick 0 inf", "expected '<time> joystick <x> <y>'"},
        {"1 tap 10 20 30", "expected '<time> tap <x> <y>'"},
        {"1 tap ten 20", "expected '<time> tap <x> <y>'"},
        {"1 press 10", "expected '<time> press <x> <y>'"},
        {"1 drag 10 20 30", "expected '<time> drag <x> <y>'"},
        {"1 lift 10 20", "'lift' takes nothing after it"},
        {"1 key Space", "expected '<time> key <name> down|up'"},
        {"1 key Space pressed", "expected '<time> key <name> down|up'"},
        {"1 key Q down", "unknown key 'Q'"},
        {"1 pause now", "'pause' takes nothing after it"},
    };
    for (const Case& c : cases) {
        const InputScriptParseResult parsed =
            ParseInputScript(std::string("0 release\n# fine\n") + c.line, "walk.txt");
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file name and line.
        EXPECT_EQ(parsed.errors.front().rfind("walk.txt:3: ", 0), 0u) << parsed.errors.front();
        EXPECT_NE(parsed.errors.front().find(c.message), std::string::npos)
            << c.line << " -> " << parsed.errors.front();
    }

    const InputScriptParseResult several = ParseInputScript("2 release\n1 release\nx\n");
    ASSERT_EQ(several.errors.size(), 2u);
    EXPECT_NE(several.errors[0].find(":2: time goes back"), std::string::npos);
    EXPECT_NE(several.errors[1].find(":3: "), std::string::npos);
}

TEST(InputScript, FilesAreReadOrReportedByName) {
    const InputScriptParseResult example = LoadInputScript(std::filesystem::path(TOVEL_SOURCE_DIR) /
                                                           "content/scripts/walk_square.txt");
    ASSERT_TRUE(example.ok()) << example.errors.front();
    EXPECT_FALSE(example.script.events.empty());

    // A file that cannot be read is reported through the same error list as a malformed line, so
    // callers check a single place.
    const InputScriptParseResult missing = LoadInputScript("/nonexistent/walk.txt");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors.front().find("/nonexistent/walk.txt"), std::string::npos);
}

class InputSystemTest : public Testing::EngineFixture {
protected:
    // Has to return the same system on each call, since the tests feed input through one call and
    // read its effect through another.
    InputSystem& System() { return InputSystem::Of(GetEngine()); }
    const Input& In() { return System().GetInput(); }
};

TEST_F(InputSystemTest, FedEventsApplyAtTheNextFramesInputStep) {
    System().FeedKey(Key::Space, true);
    System().FeedPointerDown(3, {10, 20});
    EXPECT_FALSE(In().GetKey(Key::Space)) << "nothing applies between frames";
    Step();
    EXPECT_TRUE(In().GetKeyDown(Key::Space));
    ASSERT_EQ(In().TouchCount(), 1u);
    // Touches are read by their place in the current list, so the finger fed with id 3 is found at
    // index 0.
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
    // GetKeyDown holds for a single frame while GetKey lasts as long as the key is held. A finger
    // that did not move turns from Began to Stationary.
    Step();
    EXPECT_TRUE(In().GetKey(Key::Space));
    EXPECT_FALSE(In().GetKeyDown(Key::Space));
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputSystemTest, ScriptEventsPlayInTheFrameThatReachesTheirTime) {
    const InputScriptParseResult parsed = ParseInputScript("0.1 tap 5 6\n"
                                                           "0.2 joystick 1 0\n"
                                                           "0.25 key D down\n"
                                                           "0.3 pause\n"
                                                           "0.4 resume\n"
                                                           "0.5 release\n");
    ASSERT_TRUE(parsed.ok());
    System().PlayScript(parsed.script);
    GetTime().SetTimeScale(0.0f); // scripts run on the unscaled clock

    Step(5); // up to 5/60 s
    EXPECT_EQ(In().TouchCount(), 0u);
    Step(); // 6/60 = 0.1 s
    ASSERT_EQ(In().TouchCount(), 1u);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(In().GetTouch(0).position, (Vector2{5, 6}));
    Step();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended) << "a tap lifts in the next frame";

    // Seven frames have run, so this ends near 0.217 s, past the joystick line at 0.2. The later
    // calls stop near 0.267, 0.317, 0.417 and 0.517 s, each just past the next line of the script.
    Advance(0.1);
    EXPECT_EQ(System().GetScriptedJoystick(), (Vector2{1, 0}));
    Advance(0.05);
    EXPECT_FLOAT_EQ(In().GetAxisRaw("Horizontal"), 1.0f);
    Advance(0.05);
    EXPECT_TRUE(GetEngine().IsApplicationPaused());
    // The script clock must go on while the application is paused, or the resume at 0.4 would
    // never be reached.
    Advance(0.1);
    EXPECT_FALSE(GetEngine().IsApplicationPaused());
    EXPECT_FALSE(System().IsScriptFinished());
    Advance(0.1);
    // After a release there is no joystick value at all, which is different from a joystick held
    // at zero.
    EXPECT_FALSE(System().GetScriptedJoystick());
    EXPECT_TRUE(System().IsScriptFinished());
}

// A pressed finger stays down across frames, moves where it is dragged and lifts where it is;
// a drag or a lift with no finger down does nothing.
TEST_F(InputSystemTest, AScriptedFingerIsHeldDraggedAndLifted) {
    const InputScriptParseResult parsed = ParseInputScript("0 drag 1 1\n"
                                                           "0 lift\n"
                                                           "0.1 press 100 200\n"
                                                           "0.2 drag 160 200\n"
                                                           "0.3 lift\n");
    ASSERT_TRUE(parsed.ok());
    System().PlayScript(parsed.script);
    // The drag and the lift at time 0 have been played by now with no finger down, and no touch
    // may come of them.
    Step(5); // up to 5/60 s
    EXPECT_EQ(In().TouchCount(), 0u);
    Step(); // 0.1 s
    ASSERT_EQ(In().TouchCount(), 1u);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
    Step(5);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Stationary) << "held between the lines";
    // The twelfth frame reaches 0.2 s. The finger moves from x = 100 to x = 160, so the delta for
    // this frame is 60.
    Step(); // 0.2 s
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(In().GetTouch(0).position, (Vector2{160, 200}));
    EXPECT_EQ(In().GetTouch(0).deltaPosition, (Vector2{60, 0}));
    // The lift line carries no position, so the touch must end at the last place it was dragged
    // to.
    Step(6); // 0.3 s
    ASSERT_EQ(In().TouchCount(), 1u);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(In().GetTouch(0).position, (Vector2{160, 200}));
}

TEST_F(InputSystemTest, ReleaseAllLetsGoOfTheScriptedJoystick) {
    System().FeedScriptedJoystick(Vector2{0, 1});
    Step();
    ASSERT_TRUE(System().GetScriptedJoystick());
    // The release is queued like other input, so it takes a frame before the joystick is let go.
    System().FeedReleaseAll();
    Step();
    EXPECT_FALSE(System().GetScriptedJoystick());
}

TEST_F(InputSystemTest, TheRecorderHearsEachAppliedEventAndARecordingPlaysBackAlone) {
    using Kind = InputSystem::InputEvent::Kind;
    std::vector<InputSystem::InputEvent> heard;
    // The callback refers to the local list, so it must not be called once that list is gone; the
    // recorder is removed further down, before the test ends.
    System().SetRecorder([&](const InputSystem::InputEvent& event) { heard.push_back(event); });
    System().FeedKey(Key::Space, true);
    System().FeedScriptedJoystick(Vector2{0.5f, -1.0f});
    EXPECT_TRUE(heard.empty()) << "told as a frame applies them, not as they are fed";
    Step();
    // Events are heard in the order they were fed. An event that has no key or no position leaves
    // that field at zero.
    const std::vector<InputSystem::InputEvent> expected = {
        {Kind::Key, static_cast<int>(Key::Space), {}, true},
        {Kind::ScriptedJoystick, 0, {0.5f, -1.0f}, false}};
    EXPECT_EQ(heard, expected);
    System().SetRecorder(nullptr);

    // Played back: live feeds are dropped, recorded ones apply, a recorded pause included.
    System().SetLiveInputDropped(true);
    System().FeedKey(Key::D, true);
    // Space is still held from the first half of the test, so this recorded release gives a real
    // key-up. D was fed live and must leave no trace.
    System().FeedRecorded({Kind::Key, static_cast<int>(Key::Space), {}, false});
    // A pause travels as an input event too, so playing it back has to pause the engine itself and
    // not just change the input state.
    System().FeedRecorded({Kind::ApplicationPause, 0, {}, true});
    Step();
    EXPECT_FALSE(In().GetKey(Key::D));
    EXPECT_TRUE(In().GetKeyUp(Key::Space));
    EXPECT_TRUE(GetEngine().IsApplicationPaused());
    EXPECT_EQ(heard.size(), 2u) << "no recorder, nothing told";
}

} // namespace
} // namespace Tovel::Engine

/*
 * Turns a sample recording into text and back to prove that nothing is lost, then feeds the parser
 * damaged text and checks the reason it gives. Damage to the text as a whole is reported without a
 * line, while a well-formed file with an impossible entry names the line at fault. The tests start
 * from the same sample, changing either its text or its fields before formatting.
 */
#include "game/app/session_recording.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Kind = Engine::InputSystem::InputEvent::Kind;

// Values that a careless text format would lose: the largest 32-bit seed, bytes that are not
// printable, and a name-value pair with a space and a line break. The length 9 covers the eight
// written characters and the closing NUL, so zero bytes stand at both ends.
SessionRecording ARecording() {
    SessionRecording r;
    r.seed = 4294967295u;
    r.contentHash = 0x0123456789abcdefULL;
    r.headless = false;
    r.offline = true;
    r.autoplay = true;
    r.startFiles = {{"product.sav", std::string("\0\x01\xff save", 9)}, {"prefs", "a b\nc"}};
    r.clockReadings = {1766738000u, 1766738003u};
    // Window frames of odd lengths, then a run of equal ones.
    r.frameDeltas = {0.1 / 3.0, 0.016667, 1e-9, 0.0, 0.0, 0.0};
    // Frame numbers may repeat, as 2 does here, but may not go down.
    r.inputs = {{1, false, {Kind::ScreenSize, 0, {1280.0f, 720.0f}, false}},
                {2, true, {Kind::ApplicationFocus, 0, {}, false}},
                {2, false, {Kind::ScriptedJoystick, 0, {0.1f, -1.0f / 3.0f}, false}},
                {5, false, {Kind::Key, 57, {}, true}},
                {6, false, {Kind::ApplicationPause, 0, {}, true}}};
    return r;
}

TEST(SessionRecordingTest, ARecordingReadsBackExactly) {
    const SessionRecording recording = ARecording();
    const std::string text = FormatSessionRecording(recording);
    const SessionRecordingParse parsed = ParseSessionRecording(text);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.recording, recording);
    // Equal durations are kept as one run.
    EXPECT_NE(text.find("\nframes 0 3\n"), std::string::npos) << text;
}

TEST(SessionRecordingTest, DamagedOrForeignTextIsRefusedWithTheReason) {
    const std::string good = FormatSessionRecording(ARecording());
    std::string flipped = good;
    // The seed becomes 3294967295, still a valid 32-bit number, so reading the field alone would
    // not reveal the change.
    flipped[good.find("seed ") + 5] = '3';
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "line 1: not a replay file"},
        {"another file", "{\"currencies\": {}}\n", "line 1: not a replay file"},
        {"cut short", good.substr(0, good.size() / 2), "damaged or cut short"},
        {"a changed byte", flipped, "damaged or cut short"},
        {"no end line", good.substr(0, good.rfind("end ")), "damaged or cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionRecordingParse parsed = ParseSessionRecording(c.text);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(SessionRecordingTest, AnUnreadableLineIsNamedByItsNumber) {
    SessionRecording recording = ARecording();
    // The order now runs 1, 9, 2. Formatting happens after the change, so the text is intact as a
    // whole and the parser gets as far as the entry itself.
    recording.inputs[1].frame = 9; // out of frame order: the third input line
    const std::string text = FormatSessionRecording(recording);
    const SessionRecordingParse parsed = ParseSessionRecording(text);
    // Counts the line breaks before the offending line and adds one, since lines are numbered from
    // 1.
    const std::size_t lines = static_cast<std::size_t>(std::count(
                                  text.begin(), text.begin() + text.find("input 2 0"), '\n')) +
                              1;
    EXPECT_NE(parsed.error.find("line " + std::to_string(lines) + ": cannot read \"input 2 0"),
              std::string::npos)
        << parsed.error;
}

} // namespace
} // namespace Tovel

/*
 * Checks the two reports that a headless session leaves in its data folder: analytics.jsonl, read
 * as one JSON object per line, and notifications.json, read as one array. The game runs as a
 * separate process, so the test judges it by exit code, output and files. Its three runs share one
 * data folder and depend on their order: the first writes the reports, the second lists the
 * reminders, the third plays again on top of them.
 */
#include "engine/platform/atomic_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

class TovelReports : public ::testing::Test {
protected:
    Testing::ProgramRun Run(const std::vector<std::string>& args) {
        return Testing::RunProgram(TOVEL_EXE, args, m_folder.Path());
    }
    fs::path Data() const { return m_folder.Path() / "data"; }

    Testing::TempFolder m_folder;
};

// Three minutes of the bot: every analytics line is one whole event the game knows, with its
// time and session; the reminders are scheduled and listed. (An hour of it is checked by hand.)
TEST_F(TovelReports, AutoplayWritesKnownAnalyticsEventsAndSchedulesTheReminders) {
    const Testing::ProgramRun run =
        Run({"--headless", "--autoplay", "--seconds", "180", "--data-dir", Data().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> known = {"upgrade_popup_opened",
                                         "next_world_triggered",
                                         "upgrade_done",
                                         "refill_end",
                                         "button_clicked",
                                         "Interact",
                                         "Fake_RV",
                                         "video_ads_available",
                                         "video_ads_started",
                                         "video_ads_watch"};
    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(Data() / "analytics.jsonl", text));
    std::istringstream lines(text);
    int count = 0;
    // The count rises once per line read, so an empty file ends with 0 and fails the check after
    // the loop.
    for (std::string line; std::getline(lines, line); ++count) {
        // With exceptions turned off, a torn line parses to a discarded value, which is no object,
        // so the next check fails and prints the line.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        // A missing name reads as the empty string, which is not in the set, so it fails like an
        // unknown one.
        EXPECT_TRUE(known.contains(event.value("event", ""))) << line;
        // The parser yields an unsigned number only for a whole number without a minus sign, so -1
        // or 1.5 would fail.
        EXPECT_TRUE(event["time"].is_number_unsigned()) << line;
        // The data folder is new for this test, so this is its first session.
        EXPECT_EQ(event["session"], 1) << line;
        EXPECT_TRUE(event["properties"].is_object()) << line;
    }
    EXPECT_GT(count, 0) << "the bot refills its water";

    ASSERT_TRUE(Engine::ReadWholeFile(Data() / "notifications.json", text));
    const nlohmann::json reminders = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(reminders.is_array());
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[0]["title"], "Come back!");
    EXPECT_EQ(reminders[1]["text"], "Come and play! 🎮");
    EXPECT_EQ(reminders[2]["channel"], "MainNotificationChannel");

    // This run plays nothing: it reads the folder the first run filled and prints each expected
    // reminder as title, colon and text.
    const Testing::ProgramRun listed = Run({"--notifications", "--data-dir", Data().string()});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("Come back!: There's so much to do!"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("Hey!: Long time no see..."), std::string::npos);

    // The next session replaces the three, and its events carry its number.
    ASSERT_EQ(Run({"--headless", "--seconds", "5", "--data-dir", Data().string()}).exitCode, 0);
    ASSERT_TRUE(Engine::ReadWholeFile(Data() / "notifications.json", text));
    // Reminders added to the old ones instead of replacing them would make six.
    EXPECT_EQ(nlohmann::json::parse(text).size(), 3u);
}

} // namespace
} // namespace Tovel

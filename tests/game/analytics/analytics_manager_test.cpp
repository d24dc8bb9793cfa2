/*
 * Checks the exact text that AnalyticsManager appends to its file, and that a failed write ends in
 * a log entry. The context callback supplies a fixed time and session, so whole lines can be
 * compared.
 */
#include "game/analytics/analytics_manager.h"
#include "tests/support/game_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

class AnalyticsManagerTest : public Testing::GameFixture {
protected:
    // SendEvent asks this callback for the time and session, which is why 1700000000 and 4 appear
    // in the expected lines.
    AnalyticsManagerTest() {
        AnalyticsManager::SetContext([] { return AnalyticsContext{1'700'000'000, 4}; });
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream file(GetDataDir() / std::string(AnalyticsManager::FileName));
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AnalyticsManagerTest, EventsAppendOneLineEachWithPropertiesInOrder) {
    AnalyticsManager::SendEvent("refill_end");
    // The property order is the caller's, not alphabetical: next_world_index stays ahead of
    // current_world_index.
    AnalyticsManager::SendEvent("next_world_triggered",
                                {{"next_world_index", 3}, {"current_world_index", 2}}, false);
    AnalyticsManager::SendEvent("video_ads_available",
                                {{"ad_type", std::string("rewarded")}, {"connection", true}}, true);
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            R"({"event":"refill_end","time":1700000000,"session":4,"properties":{}})",
            R"({"event":"next_world_triggered","time":1700000000,"session":4,"properties":{"next_world_index":3,"current_world_index":2}})",
            R"({"event":"video_ads_available","time":1700000000,"session":4,"properties":{"ad_type":"rewarded","connection":true}})",
        }));
}

TEST_F(AnalyticsManagerTest, HostileNamesStayOnOneValidLine) {
    // A raw newline would split the record in two, so it has to be written as an escape. The byte
    // 0xFF is not valid UTF-8 and comes out as EF BF BD, the encoding of the replacement character
    // U+FFFD.
    AnalyticsManager::SendEvent("button_clicked", {{"button_name", std::string("a\"b\nc\xff")}},
                                false);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "{\"event\":\"button_clicked\",\"time\":1700000000,\"session\":4,"
                        "\"properties\":{\"button_name\":"
                        "\"a\\\"b\\nc\xEF\xBF\xBD\"}}");
}

TEST_F(AnalyticsManagerTest, UnwritableFileIsLoggedNotThrown) {
    // A directory in the file's place makes opening it for writing fail. The event is then lost,
    // but the game goes on and the warning names the event.
    std::filesystem::create_directory(GetDataDir() / std::string(AnalyticsManager::FileName));
    AnalyticsManager::SendEvent("refill_end");
    EXPECT_TRUE(
        GetLog().Contains("Analytics event refill_end not written", Engine::LogLevel::Warning));
}

} // namespace
} // namespace Tovel

/*
 * Triggers real game actions and reads back what they wrote to the analytics file, one JSON object
 * per line. Events are parsed into ordered JSON so that the order of properties can be checked
 * along with their values. A second test compares the time and session fields with the game's
 * clock and saved session count.
 */
#include "engine/core/game_object.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/upgrade_asset.h"
#include "game/world/player_trigger.h"
#include "game/world/water_source.h"
#include "tests/game/data/fake_upgrade_levels.h"
#include "tests/support/game_fixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tovel {
namespace {

// The events the game sends from the code that exists so far, each from the code path that
// sends it, with its properties in order. (The button's event is checked with the button.)
class AnalyticsEventsTest : public Testing::GameFixture {
protected:
    // Reads the whole file again on each call. A file that does not exist yet gives an empty list,
    // so the count taken before the first event works too.
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> events;
        std::ifstream file(GetDataDir() / std::string(AnalyticsManager::FileName));
        for (std::string line; std::getline(file, line);) {
            events.push_back(nlohmann::ordered_json::parse(line));
        }
        return events;
    }
};

TEST_F(AnalyticsEventsTest, EachEventComesFromItsCodePathWithItsPropertiesInOrder) {
    Testing::FakeUpgradeLevels levels;
    levels.levels["PipeSize"] = 2;
    UpgradeAsset pipe;
    pipe.name = "PipeSize";

    Engine::GameObject& zone = GetEngine().CreateGameObject("RefillZone");
    // The zone is inactive while its parts are wired, so the refill behaviour first becomes active
    // with its trigger already set.
    zone.SetActive(false);
    PlayerTrigger& trigger = zone.AddComponent<PlayerTrigger>();
    zone.AddComponent<RefillWaterBehaviour>().m_playerTrigger = &trigger;
    zone.SetActive(true);

    struct Case {
        const char* event;
        std::function<void()> send;
        nlohmann::ordered_json properties;
    };
    const std::vector<Case> cases = {
        {"upgrade_done", [&] { pipe.Upgrade(levels); },
         nlohmann::ordered_json::parse(R"({"upgrade_type":"PipeSize","upgrade_level":3})")},
        {"refill_end", [&] { trigger.onTriggerExit.Raise(); }, nlohmann::ordered_json::object()},
    };
    for (const Case& c : cases) {
        const std::size_t before = Events().size();
        c.send();
        const std::vector<nlohmann::ordered_json> events = Events();
        // Exactly one new line must appear, which catches both an event that is missing and one
        // sent twice.
        ASSERT_EQ(events.size(), before + 1) << c.event;
        EXPECT_EQ(events.back()["event"], c.event);
        // Comparing the dumped text makes the order of the properties count.
        EXPECT_EQ(events.back()["properties"].dump(), c.properties.dump()) << c.event;
        EXPECT_TRUE(events.back()["time"].is_number_unsigned()) << c.event;
        EXPECT_TRUE(events.back()["session"].is_number_unsigned()) << c.event;
    }
}

TEST_F(AnalyticsEventsTest, TheTimeAndSessionAreTheGamesClockAndSavedSessionCount) {
    CreateApplicationManager();
    Boot();
    AnalyticsManager::SendEvent("refill_end");
    const std::vector<nlohmann::ordered_json> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["time"], utcNow);
    EXPECT_EQ(events.back()["session"], ApplicationManager::datas().sessionCount());
    // Rules out the case where both sides of the comparison above are zero.
    EXPECT_GE(events.back()["session"].get<std::uint32_t>(), 1u);
}

} // namespace
} // namespace Tovel

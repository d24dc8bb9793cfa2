/*
 * Loads content folders through LoadGameContent and tells fatal trouble from trouble the game can
 * play around. Content the game needs, when absent or unusable, gives a text in error. A layout
 * that cannot be used or a work spot out of reach leaves error empty, writes to the log at Error
 * level and changes the loaded layouts instead. The fixture holds a copy of the content that is
 * changed on disk before the load, and a LogCapture has to exist before the load whose messages it
 * is asked about.
 */
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/app/game_content.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogLevel;

// A copy of the shipped content that a test may change file by file.
class GameContentTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object with its own m_folder, so one test's changes
    // do not reach the next.
    void SetUp() override {
        fs::copy(DefaultContentDirectory(), m_folder.Path(), fs::copy_options::recursive);
    }
    nlohmann::json ReadJson(std::string_view relative) const {
        std::string text;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. After a failed read the parse is still tried, and it throws on text that is
        // not JSON.
        EXPECT_TRUE(Engine::ReadWholeFile(m_folder / relative, text));
        return nlohmann::json::parse(text);
    }
    void WriteJson(std::string_view relative, const nlohmann::json& json) const {
        m_folder.Write(relative, json.dump(2));
    }
    // The full path as it appears in log messages, for comparing text.
    std::string File(std::string_view relative) const { return (m_folder / relative).string(); }

    Testing::TempFolder m_folder;
};

TEST_F(GameContentTest, TheShippedContentLoadsWithAReadLayoutForEveryLevel) {
    LogCapture log;
    // Reads the shipped folder itself, not the fixture's copy.
    const GameContentResult loaded = LoadGameContent(DefaultContentDirectory());
    EXPECT_TRUE(loaded.error.empty()) << loaded.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    ASSERT_NE(loaded.content.assets, nullptr);
    // Layouts are found by the name in the level's layout field, not by the level's own name or
    // position.
    for (const auto& level : loaded.content.assets->levels()) {
        const auto layout = loaded.content.layouts.find(level->layout);
        // Must stop here if the layout is missing, as the next lines read through the iterator.
        ASSERT_NE(layout, loaded.content.layouts.end()) << level->layout;
        EXPECT_FALSE(layout->second.plantSpots.empty()) << level->layout;
        EXPECT_FALSE(layout->second.taskSpots.empty()) << level->layout;
    }
}

TEST_F(GameContentTest, ContentTheGameCannotDoWithoutIsAnError) {
    const struct {
        const char* removed;
        const char* error;
    } cases[] = {
        {"assets/currencies.json", "has no valid currency \"Soft\" (assets/currencies.json)"},
        {"assets/levels.json", "has no valid level (assets/levels.json, gameLevels)"},
        {"assets/plants.json", "has no valid plant visual (assets/plants.json, plantVisuals)"},
        {"assets/contents.json", "has no valid info of type CHARACTER_SKIN (assets/contents.json"},
    };
    for (const auto& c : cases) {
        // Each row removes a file from its own full copy, so one file is missing per load and the
        // rows do not affect each other.
        Testing::TempFolder folder;
        fs::copy(DefaultContentDirectory(), folder.Path(), fs::copy_options::recursive);
        fs::remove(folder / c.removed);
        LogCapture log;
        const GameContentResult loaded = LoadGameContent(folder.Path());
        // The error has to name both the folder and what it lacks. The two are looked for
        // separately, so the words between them are free.
        EXPECT_NE(loaded.error.find("the content folder " + folder.Path().string()),
                  std::string::npos)
            << loaded.error;
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
    }
    // With nothing in the folder at all, the error must at least name the currency.
    const Testing::TempFolder empty;
    LogCapture log;
    EXPECT_NE(LoadGameContent(empty.Path()).error.find("has no valid currency \"Soft\""),
              std::string::npos);
}

// Bad worlds and plant visuals keep their place, marked unusable: a list of nothing else is as
// good as none, and the layouts of the unusable worlds are not looked for.
TEST_F(GameContentTest, ListsOfOnlyUnusableLevelsOrPlantVisualsAreAnError) {
    const struct {
        const char* file;
        const char* list;
        const char* error;
    } cases[] = {
        {"assets/levels.json", "gameLevels", "has no valid level (assets/levels.json, gameLevels)"},
        {"assets/plants.json", "plantVisuals",
         "has no valid plant visual (assets/plants.json, plantVisuals)"},
    };
    for (const auto& c : cases) {
        nlohmann::json json = ReadJson(c.file);
        // Kept for the end of the pass: the rows share m_folder, and the second must fail by its
        // own list, not by the first one's.
        const nlohmann::json original = json;
        // An element that is no object, and one that lost a required field.
        nlohmann::json broken = json[c.list][0];
        broken.erase("name");
        // The list is still a well-formed array of two elements, so the error shows that usable
        // entries are what counts, not the length.
        json[c.list] = nlohmann::json::array({7, broken});
        WriteJson(c.file, json);
        LogCapture log;
        const GameContentResult loaded = LoadGameContent(m_folder.Path());
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << c.list << ": " << loaded.error;
        // Reached even when the check above fails, because EXPECT goes on where ASSERT would leave
        // the test.
        WriteJson(c.file, original);
    }
}

TEST_F(GameContentTest, ALayoutThatCannotBeUsedIsNamedAtStartAndGivesTheBareGround) {
    nlohmann::json levels = ReadJson(GameAssetsLoader::LevelsFile);
    // Points the second world at a layout with no file: the name nowhere is looked for as
    // levels/nowhere.json.
    levels["gameLevels"][1]["layout"] = "nowhere";
    WriteJson(GameAssetsLoader::LevelsFile, levels);
    // Taken from the content, so renaming the world does not break the expected message.
    const std::string orchard = levels["gameLevels"][1]["name"];
    LogCapture log;
    const GameContentResult loaded = LoadGameContent(m_folder.Path());
    EXPECT_TRUE(loaded.error.empty()) << "the other worlds still play: " << loaded.error;
    EXPECT_TRUE(log.Contains(File(GameAssetsLoader::LevelsFile) + ": level \"" + orchard +
                                 "\": its layout " + File("levels/nowhere.json") +
                                 " cannot be used; the world is a bare ground",
                             LogLevel::Error));
    // The fallback is stored under the name that failed, so a lookup by the level's layout field
    // finds an entry here as well.
    ASSERT_TRUE(loaded.content.layouts.contains("nowhere"));
    const LevelLayout& fallback = loaded.content.layouts.at("nowhere");
    EXPECT_TRUE(fallback.plantSpots.empty());
    // Bare, but not without a size: the ground keeps a width while no plant spots are made up.
    EXPECT_GT(fallback.ground.size.x, 0.0f);
}

TEST_F(GameContentTest, WorkSpotsOutOfTheFirstWorldsHoseAreLeftOutAtStart) {
    nlohmann::json upgrades = ReadJson(GameAssetsLoader::UpgradesFile);
    // Found by name, so the order of the upgrades does not matter. If none had this name, nothing
    // would change and the world_1 checks below would fail.
    for (nlohmann::json& upgrade : upgrades["upgrades"]) {
        if (upgrade["name"] == "World1_PipeSize") {
            // This base value is the reach that the log repeats as "3.0 m"; a spot beyond it is
            // left out of the layout.
            upgrade["upgradeBaseValue"] = 3.0;
        }
    }
    WriteJson(GameAssetsLoader::UpgradesFile, upgrades);
    LogCapture log;
    const GameContentResult loaded = LoadGameContent(m_folder.Path());
    EXPECT_TRUE(loaded.error.empty()) << loaded.error;
    // Task spots and trading posts are both held to the reach, and at 3.0 m neither list of
    // world_1 has an entry left.
    EXPECT_TRUE(loaded.content.layouts.at("world_1").taskSpots.empty());
    EXPECT_TRUE(loaded.content.layouts.at("world_1").tradingPosts.empty());
    EXPECT_FALSE(loaded.content.layouts.at("world_2").taskSpots.empty()) << "another hose";
    // This fragment names the file and the field, the next one the reason; the text between them
    // is not fixed.
    EXPECT_TRUE(
        log.Contains(File("levels/world_1.json") + ": taskSpots[0].position: ", LogLevel::Error));
    EXPECT_TRUE(log.Contains("out of the hose's first reach (3.0 m", LogLevel::Error));
}

} // namespace
} // namespace Tovel

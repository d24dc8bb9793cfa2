/*
 * Checks the level layouts from two sides. The content test loads each shipped layout and holds it
 * against the level assets that name it, so a bad data edit fails here. The parse tests feed small
 * JSON texts to ParseLevelLayout and look at both the resulting layout and the log. Together they
 * fix the reader's contract: a bad optional element is reported by file name and field path and
 * then dropped or defaulted, while a bad required part yields no layout at all.
 */
#include "engine/core/log.h"
#include "game/data/game_assets_loader.h"
#include "game/data/json_object_reader.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level_layout.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

// Every layout in the content folder reads without a message, every world names one, and the
// fields are big enough and inside their ground.
TEST(LevelLayoutContent, EveryLayoutLoadsCleanly) {
    // Captures from before the first load, so the two counts after the loop cover all the files
    // together.
    Engine::LogCapture log;
    const std::filesystem::path dir = DefaultContentDirectory() / "levels";
    std::set<std::string> names;
    // The directory order is unspecified, so this loop compares no layout with another; the check
    // on growing plant counts uses the order of the assets' levels instead.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::optional<LevelLayout> layout = LoadLevelLayout(entry.path());
        ASSERT_TRUE(layout) << entry.path();
        names.insert(entry.path().stem().string());
        EXPECT_EQ(layout->name, entry.path().stem().string());
        EXPECT_GE(layout->plantSpots.size(), 60u) << entry.path();
        const LayoutBox& ground = layout->ground;
        for (const LayoutPlantSpot& spot : layout->plantSpots) {
            // Half the size on either side of the centre: on a ground 40 wide centred at 0, x must
            // lie strictly between -20 and 20.
            EXPECT_LT(std::abs(spot.position.x - ground.center.x), ground.size.x / 2);
            EXPECT_LT(std::abs(spot.position.z - ground.center.z), ground.size.z / 2);
            // A position that rounding would change could not be matched with its saved key, so
            // content must already hold rounded coordinates.
            EXPECT_EQ(RoundPlantPosition(spot.position), spot.position) << "stable save keys";
        }
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);

    const std::unique_ptr<GameAssets> assets = GameAssetsLoader::Load(DefaultContentDirectory());
    ASSERT_FALSE(assets->levels().empty());
    // Starts at 0 so the first world passes; equal counts pass too, only a drop fails.
    std::size_t previous = 0;
    for (const auto& level : assets->levels()) {
        EXPECT_TRUE(names.contains(level->layout)) << level->layout;
        const auto layout =
            LoadLevelLayout(LevelLayoutPath(DefaultContentDirectory(), level->layout));
        ASSERT_TRUE(layout);
        EXPECT_GE(layout->plantSpots.size(), previous) << "later worlds have more plants";
        previous = layout->plantSpots.size();
        // Stops the test before the list is indexed for the pipe upgrade below.
        ASSERT_GE(level->upgradeAssets.size(), LevelAsset::RequiredUpgradeCount);

        // One pad of each kind, and every plant within the hose at its last pipe level.
        std::multiset<LayoutInteractArea::Kind> pads;
        for (const LayoutInteractArea& area : layout->interactAreas) {
            // A multiset keeps duplicates, so a second pad of the same kind makes the count 2 and
            // fails the check; a plain set would hide it.
            pads.insert(area.kind);
        }
        EXPECT_EQ(pads.count(LayoutInteractArea::Kind::Upgrade), 1u) << level->layout;
        EXPECT_EQ(pads.count(LayoutInteractArea::Kind::NextWorld), 1u) << level->layout;
        const UpgradeAsset& pipe = *level->upgradeAssets[LevelAsset::PipeSizeIndex];
        ASSERT_GT(pipe.maxUpgradeLevel, 0);
        // The hose length after the last pipe upgrade, which bounds how far from the rope start a
        // plant may be.
        const float longest = pipe.GetUpgradeTotalValueFromProgress(pipe.maxUpgradeLevel);
        const Engine::Vector3 ropeStart = layout->waterSource.ropeStart;
        for (const LayoutPlantSpot& spot : layout->plantSpots) {
            // Measured on the ground plane from x and z only, so the height of the rope start does
            // not count.
            EXPECT_LE(std::hypot(spot.position.x - ropeStart.x, spot.position.z - ropeStart.z),
                      longest)
                << level->layout;
        }
    }
}

TEST(LevelLayoutParse, BadElementsAreNamedAndSkipped) {
    Engine::LogCapture log;
    // Of the two walls the first has a negative size. Of the six spots only 0 and 5 are good: spot
    // 1 is 1 mm from spot 0 and counts as the same place, 2 lacks a coordinate, 3 has a zero
    // multiplier and 4 an unknown category.
    const nlohmann::json content = nlohmann::json::parse(R"({
        "ground": {"center": [0, -0.5, 0], "size": [10, 1, 10]},
        "startPosition": [0, 0, 0],
        "waterSource": {"ropeStart": [0, 1, 0], "refillCenter": [0, 0, 0], "refillRadius": 1},
        "walls": [{"center": [0, 0, 0], "size": [1, -1, 1]}, {"center": [1, 0, 0], "size": [1, 1, 1]}],
        "plantSpots": [
            {"position": [1, 0, 1]},
            {"position": [1.001, 0, 1]},
            {"position": [2, 0]},
            {"position": [3, 0, 3], "timeToGrowthMultiplier": 0},
            {"position": [4, 0, 4], "category": "Cactus"},
            {"position": [5, 0, 5], "plantVisualIndex": 2, "category": "Fruit"}
        ]
    })");
    const std::optional<LevelLayout> layout = ParseLevelLayout(content, "test.json");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->walls.size(), 1u);
    ASSERT_EQ(layout->plantSpots.size(), 2u);
    // Spot 5 of the JSON is now element 1, because skipped spots leave no gap. The messages below
    // still use the index in the JSON, so a designer can find the entry.
    EXPECT_EQ(layout->plantSpots[1].plantVisualIndex, 2);
    EXPECT_EQ(layout->plantSpots[1].category, PlantVisualCategory::Fruit);
    for (const char* field :
         {"test.json: walls[0].size", "test.json: plantSpots[1].position: another spot",
          "test.json: plantSpots[2].position", "test.json: plantSpots[3].timeToGrowthMultiplier",
          "test.json: plantSpots[4].category"}) {
        EXPECT_TRUE(log.Contains(field)) << field;
    }
}

// The smallest layout that reads, with `extra` fields after its required parts.
nlohmann::json LayoutWith(const std::string& extra) {
    // The literal closes only waterSource; the brace of the whole object is added after `extra`.
    // So `extra` must be empty or begin with a comma.
    return nlohmann::json::parse(R"({
        "ground": {"center": [0, -0.5, 0], "size": [40, 1, 40]},
        "startPosition": [0, 0, 0],
        "waterSource": {"ropeStart": [0, 1, 0], "refillCenter": [0, 0, 0], "refillRadius": 1})" +
                                 extra + "}");
}

TEST(LevelLayoutParse, TheSkyColourIsReadAndABadOneKeepsTheUsualColour) {
    // A default layout supplies the expected fallback, so the test stays right if the usual colour
    // changes.
    const LevelLayout usual;
    struct Case {
        const char* fields;
        Engine::Color sky;
        const char* message; // expected in the log, or null
    };
    // Covers a missing field, a good one, too few parts, a part out of range (2) and a wrong type.
    // The good one gives three parts and must come out with an alpha of 1.
    const Case cases[] = {
        {"", usual.skyColor, nullptr},
        {R"(, "skyColor": [1, 0.9, 0])", {1.0f, 0.9f, 0.0f, 1.0f}, nullptr},
        {R"(, "skyColor": [0, 0])", usual.skyColor,
         "c.json: skyColor: expected [red, green, blue]"},
        {R"(, "skyColor": [0.5, 2, 0.5])", usual.skyColor,
         "c.json: skyColor: expected [red, green, blue], each between 0 and 1"},
        {R"(, "skyColor": "blue")", usual.skyColor, "c.json: skyColor"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier case cannot satisfy a later
        // one.
        Engine::LogCapture log;
        const std::optional<LevelLayout> layout = ParseLevelLayout(LayoutWith(c.fields), "c.json");
        ASSERT_TRUE(layout) << c.fields;
        EXPECT_EQ(layout->skyColor, c.sky) << c.fields;
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message)) << c.fields;
        } else {
            // Matches the tail of the field's name, so any message about skyColor would fail a
            // case that should be silent.
            EXPECT_FALSE(log.Contains("Color")) << c.fields;
        }
    }
}

TEST(LevelLayoutParse, FarOffCoordinatesAreRefused) {
    Engine::LogCapture log;
    // Each list mixes refused and good entries, to show that one far-off value costs only its own
    // entry. Obstacle 2 has a good centre but a size of 1e6, so sizes are limited as well, and the
    // decor pair sits on the edge (1000) and just past it (-1000.5).
    const std::optional<LevelLayout> layout = ParseLevelLayout(LayoutWith(R"(,
        "obstacles": [{"center": [4.3e9, 0, 0], "size": [1, 1, 1]},
                      {"center": [1, 0, 1], "size": [1, 1, 1]},
                      {"center": [2, 0, 2], "size": [1, 1e6, 1]}],
        "plantSpots": [{"position": [0, -4.3e9, 3]}, {"position": [2, 0, 3]}],
        "decor": [{"model": "rock", "position": [0, 0, 1000]},
                  {"model": "rock", "position": [0, 0, -1000.5]}])"),
                                                               "far.json");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->obstacles.size(), 1u);
    EXPECT_FLOAT_EQ(layout->obstacles[0].center.x, 1.0f);
    ASSERT_EQ(layout->plantSpots.size(), 1u);
    EXPECT_FLOAT_EQ(layout->plantSpots[0].position.x, 2.0f);
    EXPECT_EQ(layout->decor.size(), 1u) << "1000 m is the edge, still allowed";
    for (const char* field : {"far.json: obstacles[0].center: each coordinate must lie between",
                              "far.json: obstacles[2].size", "far.json: plantSpots[0].position",
                              "far.json: decor[1].position"}) {
        EXPECT_TRUE(log.Contains(field, Engine::LogLevel::Error)) << field;
    }
    // The base text already has a startPosition; this relies on the parser letting the later
    // duplicate key replace it.
    EXPECT_FALSE(ParseLevelLayout(LayoutWith(R"(, "startPosition": [0, 0, 5e9])"), "s.json"))
        << "a far-off required part fails the layout";
}

TEST(LevelLayoutParse, WorkSpotsOutOfTheHosesFirstReachAreLeftOut) {
    // Zones of radius 1 around spots 5, 10.5 and 12 m from the rope start, with a 10 m hose.
    const nlohmann::json content = LayoutWith(R"(, "plantSpots": [],
        "taskSpots": [{"position": [3, 0, 4], "currency": "Corn", "radius": 1},
                      {"position": [0, 0, 10.5], "currency": "Corn", "radius": 1},
                      {"position": [12, 5, 0], "currency": "Corn", "radius": 1}],
        "tradingPosts": [{"position": [0, 0, -10.5], "trades": ["A"], "radius": 1},
                         {"position": [-12, 0, 0], "trades": ["A"], "radius": 1}])");
    {
        Engine::LogCapture log;
        const std::optional<LevelLayout> layout = ParseLevelLayout(content, "reach.json", 10.0f);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->taskSpots.size(), 2u);
        EXPECT_EQ(layout->tradingPosts.size(), 1u);
        EXPECT_TRUE(log.Contains("reach.json: taskSpots[2].position: 12.0 m from "
                                 "waterSource.ropeStart, out of the hose's first reach (10.0 m",
                                 Engine::LogLevel::Error));
        EXPECT_TRUE(
            log.Contains("reach.json: tradingPosts[1].position: 12.0 m", Engine::LogLevel::Error));
        // Exactly one error for each place left out, so the spots at 10.5 m caused none.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
    }
    Engine::LogCapture log;
    // Without the third argument the reach check is off, and even the spot at 12 m is kept.
    const std::optional<LevelLayout> unchecked = ParseLevelLayout(content, "reach.json");
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->taskSpots.size(), 3u) << "no reach given, nothing to check against";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST(LevelLayoutParse, PadsAndTheTruckAreRead) {
    Engine::LogCapture log;
    // Areas 0 and 1 are good, 2 has an unknown kind, and 3 lies 30 m from the rope start with a
    // reach of 10 m. Pads therefore follow the same reach rule as work spots.
    const std::optional<LevelLayout> layout = ParseLevelLayout(LayoutWith(R"(,
        "interactAreas": [{"kind": "upgrade", "position": [2, 0, 2]},
                          {"kind": "nextWorld", "position": [-2, 0, 2], "radius": 2},
                          {"kind": "shop", "position": [0, 0, 4]},
                          {"kind": "upgrade", "position": [0, 0, 30]}],
        "truck": {"position": [5, 0, 5], "rotation": 90})"),
                                                               "pads.json", 10.0f);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->interactAreas.size(), 2u);
    EXPECT_EQ(layout->interactAreas[0].kind, LayoutInteractArea::Kind::Upgrade);
    EXPECT_EQ(layout->interactAreas[1].kind, LayoutInteractArea::Kind::NextWorld);
    EXPECT_FLOAT_EQ(layout->interactAreas[1].radius, 2.0f);
    ASSERT_TRUE(layout->truck);
    EXPECT_FLOAT_EQ(layout->truck->rotation, 90.0f);
    EXPECT_TRUE(log.Contains("pads.json: interactAreas[2].kind: unknown value \"shop\"",
                             Engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("pads.json: interactAreas[3].position", Engine::LogLevel::Error))
        << "out of the hose's first reach";

    // The truck is optional, so a bad one is reported and left empty while the rest of the layout
    // still loads.
    const std::optional<LevelLayout> badTruck =
        ParseLevelLayout(LayoutWith(R"(, "truck": {"rotation": 90})"), "truck.json");
    ASSERT_TRUE(badTruck);
    EXPECT_FALSE(badTruck->truck) << "a truck without a place is left out";
    EXPECT_TRUE(log.Contains("truck.json: truck.position", Engine::LogLevel::Error));
}

TEST(LevelLayoutParse, APaletteAndSceneryPlacementsAreReadAndBadOnesKeepTheDefaults) {
    Engine::LogCapture log;
    const std::optional<LevelLayout> layout = ParseLevelLayout(LayoutWith(R"(,
        "palette": {"ground": "#E0C080", "foliage": "#204010", "water": "blue"},
        "decor": [{"model": "fence", "position": [1, 0, 1], "rotation": 90, "length": 12},
                  {"model": "path", "position": [0, 0, 0], "length": -3}])"),
                                                               "look.json");
    ASSERT_TRUE(layout);
    // Compared with a default palette rather than fixed numbers, so the defaults can change
    // without touching this test.
    const LayoutPalette defaults;
    // Hex pairs become fractions of 255: E0 is 224, about 0.878, and the 40 in the foliage colour
    // is 64, about 0.251. One step is about 0.004, so the tolerance of 0.001 would catch a value
    // that is off by one.
    EXPECT_NEAR(layout->palette.ground.r, 224.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(layout->palette.foliage.g, 64.0f / 255.0f, 1e-3f);
    EXPECT_EQ(layout->palette.water, defaults.water) << "a bad colour keeps the default";
    EXPECT_EQ(layout->palette.stone, defaults.stone) << "one left out too";
    EXPECT_TRUE(log.Contains("look.json: palette.water", Engine::LogLevel::Error));
    ASSERT_EQ(layout->decor.size(), 1u) << "the path with a negative length is left out";
    EXPECT_FLOAT_EQ(layout->decor[0].rotation, 90.0f);
    EXPECT_FLOAT_EQ(layout->decor[0].length, 12.0f);
    EXPECT_TRUE(log.Contains("look.json: decor[1].length", Engine::LogLevel::Error));
}

TEST(LevelLayoutParse, ListsLongerThanTheirLimitAreRefused) {
    std::string trades;
    // Running up to and including the limit makes one entry too many, the smallest list that must
    // be refused.
    for (std::size_t i = 0; i <= JsonObjectReader::ListLimit; ++i) {
        trades += (i == 0 ? "\"T\"" : ", \"T\"");
    }
    std::string obstacles;
    for (std::size_t i = 0; i <= LevelLayout::SceneryLimit; ++i) {
        obstacles += std::string(i == 0 ? "" : ", ") + R"({"center": [0, 0, 0]})";
    }
    Engine::LogCapture log;
    const std::optional<LevelLayout> layout =
        ParseLevelLayout(LayoutWith(R"(, "tradingPosts": [{"position": [1, 0, 1], "trades": [)" +
                                    trades + R"(]}, {"position": [2, 0, 2], "trades": ["T"]}],
                                    "obstacles": [)" +
                                    obstacles + "]"),
                         "big.json");
    ASSERT_TRUE(layout);
    // The two refusals differ in scope: too many trades cost only the post that holds them, too
    // many obstacles cost the whole list. The layout itself loads in both cases.
    ASSERT_EQ(layout->tradingPosts.size(), 1u) << "the post naming too many trades is refused";
    EXPECT_FLOAT_EQ(layout->tradingPosts[0].position.x, 2.0f);
    EXPECT_TRUE(layout->obstacles.empty());
    // The numbers are written out here while the lists are built from the constants, so changing
    // either limit means changing its message too.
    EXPECT_TRUE(log.Contains("big.json: tradingPosts[0].trades: 1001 entries, more than the "
                             "1000 allowed",
                             Engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("big.json: obstacles: 5001 entries, more than the 5000 allowed",
                             Engine::LogLevel::Error));
}

TEST(LevelLayoutParse, MissingRequiredPartsGiveNothing) {
    Engine::LogCapture log;
    // Everything but waterSource is present, so the failure can only come from that part.
    const nlohmann::json noWater = nlohmann::json::parse(R"({
        "ground": {"center": [0, 0, 0], "size": [10, 1, 10]}, "startPosition": [0, 0, 0],
        "plantSpots": []})");
    EXPECT_FALSE(ParseLevelLayout(noWater, "a.json"));
    EXPECT_TRUE(log.Contains("a.json: waterSource: missing field"));
    // A file that cannot be opened gives an empty result like a bad layout does, not an exception.
    EXPECT_FALSE(LoadLevelLayout("/nonexistent/level.json"));
    // Valid JSON whose root is an array, not an object, is refused as well.
    EXPECT_FALSE(ParseLevelLayout(nlohmann::json::array(), "b.json"));
}

} // namespace
} // namespace Tovel

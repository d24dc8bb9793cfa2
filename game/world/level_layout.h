#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/data/plant_visual_description.h"
#include "game/world/task_behaviour.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class GameAssets;

// A box placed in the world: centre and full edge lengths.
struct LayoutBox {
    Engine::Vector3 center;
    Engine::Vector3 size = Engine::Vector3::One();
};

enum class ObstacleShape { Box, Cylinder };

// Something solid the player walks around. A cylinder's diameter is size.x, its height size.y.
struct LayoutObstacle {
    ObstacleShape shape = ObstacleShape::Box;
    Engine::Vector3 center;
    Engine::Vector3 size = Engine::Vector3::One();
};

// One spot of the field. Its position keys the saved plant, so it is written in the layout and
// never generated.
struct LayoutPlantSpot {
    Engine::Vector3 position;
    PlantVisualCategory category = PlantVisualCategory::None;
    float timeToGrowthMultiplier = 1.0f;
    // -1: the visual is drawn at the first load.
    std::int32_t plantVisualIndex = -1;
};

struct LayoutWaterSource {
    // The fixed end of the hose.
    Engine::Vector3 ropeStart;
    // The refill zone, a sphere.
    Engine::Vector3 refillCenter;
    float refillRadius = 2.0f;
};

// A work spot: its zone (a sphere on the ground) and what it pays, by currency name.
struct LayoutTaskSpot {
    Engine::Vector3 position;
    std::string currency;
    TaskBehaviour::TaskSize size = TaskBehaviour::TaskSize::SmallTask;
    float radius = 1.2f;
    // Degrees about the vertical axis; the work point stands in front (+z).
    float rotation = 0.0f;
    bool onlyForAI = false;
};

// A trading post: its zone, the wider zone where its displays show, and its trades by name.
struct LayoutTradingPost {
    Engine::Vector3 position;
    std::vector<std::string> trades;
    float radius = 1.4f;
    float displayRadius = 4.0f;
    // Degrees about the vertical axis; the trader stands behind the zone (+z).
    float rotation = 0.0f;
};

// A floor pad: the upgrade pad, or the pad to the next world (open once the world is complete).
struct LayoutInteractArea {
    enum class Kind { Upgrade, NextWorld };
    Kind kind = Kind::Upgrade;
    Engine::Vector3 position;
    float radius = 1.3f;
};

// A spot that offers something in the interaction popup as soon as the player steps in: a
// collectible (Soft, a loot or the collectible achievement), the collection, a task-speed boost
// or a character with a choice of options.
struct LayoutInteractSpot {
    enum class Kind { Collectible, Collection, TaskSpeed, Choice };
    enum class Reward { Soft, Loot, Achievement };
    Kind kind = Kind::Collectible;
    Engine::Vector3 position;
    float radius = 1.1f;
    // Collectible: what it grants.
    Reward reward = Reward::Soft;
    std::uint64_t amount = 0;
    // Choice: the key its choice is remembered under, and the option labels (two or three).
    std::string choiceName;
    std::vector<std::string> options;
};

// The delivery truck whose load shows the world's progress.
struct LayoutTruck {
    Engine::Vector3 position;
    // Degrees about the vertical axis; the truck faces +z.
    float rotation = 0.0f;
};

// Scenery without gameplay (trees, rocks, flower beds, fences, paths): a model name and a place.
struct LayoutDecor {
    std::string model;
    Engine::Vector3 position;
    float scale = 1.0f;
    // Degrees about the vertical axis; a fence runs along x, a path along z.
    float rotation = 0.0f;
    // Fences and paths: how far they run, in metres.
    float length = 4.0f;
};

// The colours of a world's scenery; each one left out keeps the first world's.
struct LayoutPalette {
    Engine::Color ground{0.38f, 0.60f, 0.28f, 1.0f};
    Engine::Color water{0.24f, 0.52f, 0.86f, 1.0f};
    Engine::Color fence{0.72f, 0.52f, 0.32f, 1.0f};
    Engine::Color stone{0.58f, 0.58f, 0.62f, 1.0f};
    Engine::Color foliage{0.30f, 0.62f, 0.25f, 1.0f};
    Engine::Color trunk{0.50f, 0.33f, 0.20f, 1.0f};
    Engine::Color path{0.80f, 0.72f, 0.58f, 1.0f};
    Engine::Color soil{0.50f, 0.35f, 0.20f, 1.0f};
};

// A figure that moves on its own. A task worker works the task spot `task` (an index into
// taskSpots), strolls near it while it cools down and waits while someone else works it; a
// wanderer strolls around within wanderDistance and stands still while that spot is worked.
struct LayoutWorker {
    enum class Kind { TaskWorker, Wanderer };
    Kind kind = Kind::TaskWorker;
    Engine::Vector3 position;
    std::size_t task = 0;
    float wanderDistance = 4.0f;
};

// One world's layout as authored in content/levels/<name>.json.
struct LevelLayout {
    // Most walls, obstacles or decor items a layout may hold; other lists hold at most
    // JsonObjectReader::ListLimit entries. Longer lists are refused.
    static constexpr std::size_t SceneryLimit = 5000;
    // Largest coordinate or edge, in metres, of anything placed.
    static constexpr float CoordinateLimit = 1000.0f;

    std::string name;
    // The walkable ground; its top face is the floor.
    LayoutBox ground;
    Engine::Vector3 startPosition;
    std::vector<LayoutBox> walls;
    std::vector<LayoutObstacle> obstacles;
    LayoutWaterSource waterSource;
    std::vector<LayoutPlantSpot> plantSpots;
    std::vector<LayoutTaskSpot> taskSpots;
    std::vector<LayoutTradingPost> tradingPosts;
    std::vector<LayoutInteractArea> interactAreas;
    std::vector<LayoutInteractSpot> interactSpots;
    std::optional<LayoutTruck> truck;
    std::vector<LayoutDecor> decor;
    std::vector<LayoutWorker> workers;
    LayoutPalette palette;
    // The sky, which also lights the world from above.
    Engine::Color skyColor{0.7f, 0.75f, 0.87f, 1.0f};
};

// Each coordinate rounded to 2 decimals, halves to even: the form in which plant positions key
// the save.
Engine::Vector3 RoundPlantPosition(Engine::Vector3 position);

// content/levels/<layoutName>.json
std::filesystem::path LevelLayoutPath(const std::filesystem::path& contentDirectory,
                                      std::string_view layoutName);

// Reads and validates a layout. A bad element (a plant spot, a wall...) is logged with the file
// and field and skipped; a bad ground, start position or water source, or an unreadable file,
// gives nothing. With the hose's first reach (its length before any upgrade), a task spot or
// trading post whose zone the player cannot reach from waterSource.ropeStart is bad too. With the
// registry, a task spot's currency or a post's trade that it does not hold is reported; the spot
// keeps its place here and the world leaves the unknown part out when it is built.
std::optional<LevelLayout> LoadLevelLayout(const std::filesystem::path& file,
                                           std::optional<float> hoseReach = std::nullopt,
                                           const GameAssets* registry = nullptr);
// The same from parsed JSON; `file` names the source in messages.
std::optional<LevelLayout> ParseLevelLayout(const nlohmann::json& content, const std::string& file,
                                            std::optional<float> hoseReach = std::nullopt,
                                            const GameAssets* registry = nullptr);

// A world that still loads when its layout cannot be used: a bare ground, the water source in
// its middle, no plants.
LevelLayout FallbackLevelLayout(std::string name);

} // namespace Tovel

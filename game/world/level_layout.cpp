/*
 * Turns a world's JSON layout into a checked LevelLayout, or supplies a bare one that needs no
 * file. LoadLevelLayout reads the file and hands the JSON to ParseLevelLayout, which reads ground,
 * start and water source first and gives up if one of them fails. The optional lists follow, each
 * element filled by its own function and kept only if its reader has not failed. An Error marks
 * the reader failed, while a Report logs the problem and lets the element stay. Order matters: the
 * reach checks need the water source, and the workers need the number of accepted task spots.
 */
#include "game/world/level_layout.h"

#include "game/data/game_assets.h"
#include "game/data/json_object_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

namespace Tovel {

namespace {

// Layout files must spell these names exactly, case included. ReadNamed searches the table, while
// the choices shown in its error message are passed separately, so a new shape needs both changed.
constexpr std::array<EnumEntry<ObstacleShape>, 2> kObstacleShapeNames{{
    {"box", ObstacleShape::Box},
    {"cylinder", ObstacleShape::Cylinder},
}};

constexpr std::array<EnumEntry<LayoutInteractArea::Kind>, 2> kInteractAreaKindNames{{
    {"upgrade", LayoutInteractArea::Kind::Upgrade},
    {"nextWorld", LayoutInteractArea::Kind::NextWorld},
}};

constexpr std::array<EnumEntry<LayoutInteractSpot::Kind>, 4> kInteractSpotKindNames{{
    {"collectible", LayoutInteractSpot::Kind::Collectible},
    {"collection", LayoutInteractSpot::Kind::Collection},
    {"taskSpeed", LayoutInteractSpot::Kind::TaskSpeed},
    {"choice", LayoutInteractSpot::Kind::Choice},
}};

constexpr std::array<EnumEntry<LayoutInteractSpot::Reward>, 3> kRewardNames{{
    {"soft", LayoutInteractSpot::Reward::Soft},
    {"loot", LayoutInteractSpot::Reward::Loot},
    {"achievement", LayoutInteractSpot::Reward::Achievement},
}};

// Works in double so that the product with 100 is exact for a float. 0.125 gives 12.5, then 12,
// then 0.12, while 0.375 gives 37.5, then 38, then 0.38.
float RoundToHundredths(float value) {
    // The default rounding mode rounds halves to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// A point written [x, y, z].
bool ReadVector3(JsonObjectReader& r, std::string_view key, Engine::Vector3& out, bool required) {
    std::vector<float> values;
    if (!(required ? r.Require(key, values) : r.Read(key, values))) {
        return false;
    }
    // An absent optional key counts as success and leaves `out` untouched, so the caller keeps its
    // default.
    if (r.Find(key) == nullptr) {
        return true;
    }
    if (values.size() != 3) {
        r.Error(key, "expected [x, y, z]");
        return false;
    }
    // Far-off values lose the precision that physics and the saved plant positions rely on.
    const float limit = LevelLayout::CoordinateLimit;
    // Written as a negated comparison so that NaN is refused too. 1000 and -1000 pass, 1000.5 does
    // not.
    if (std::any_of(values.begin(), values.end(),
                    [limit](float v) { return !(std::fabs(v) <= limit); })) {
        r.Error(key, "each coordinate must lie between -" +
                         std::to_string(static_cast<int>(limit)) + " and " +
                         std::to_string(static_cast<int>(limit)));
        return false;
    }
    out = {values[0], values[1], values[2]};
    return true;
}

// A colour written [red, green, blue], each 0 to 1; a bad one is reported and `out` kept.
void ReadColor(JsonObjectReader& r, std::string_view key, Engine::Color& out) {
    std::vector<float> values;
    if (!r.Read(key, values) || r.Find(key) == nullptr) {
        return;
    }
    if (values.size() != 3 || std::any_of(values.begin(), values.end(),
                                          [](float v) { return !(v >= 0.0f && v <= 1.0f); })) {
        r.Report(key, "expected [red, green, blue], each between 0 and 1");
        return;
    }
    out = {values[0], values[1], values[2], 1.0f};
}

// ReadVector3 has already written `out` when an edge turns out to be zero or negative, so a bad
// size is kept out of the layout by the reader's failure, not by restoring a default. Edges also
// fall under the coordinate limit of 1000.
bool RequirePositiveSize(JsonObjectReader& r, std::string_view key, Engine::Vector3& out) {
    if (!ReadVector3(r, key, out, true)) {
        return false;
    }
    if (!(out.x > 0.0f && out.y > 0.0f && out.z > 0.0f)) {
        r.Error(key, "every edge must be greater than 0");
        return false;
    }
    return true;
}

// The results are ignored because the reader holds the failure: Failed() is asked after both
// fields are read, so one pass can report problems in both.
void ReadBox(JsonObjectReader& r, LayoutBox& box) {
    ReadVector3(r, "center", box.center, true);
    RequirePositiveSize(r, "size", box.size);
}

// A value named by one of `names`; `choices` lists them in the message for an unknown one.
template <typename E, std::size_t N>
void ReadNamed(JsonObjectReader& r, std::string_view key, E& out,
               const std::array<EnumEntry<E>, N>& names, std::string_view choices, bool required) {
    std::string name;
    if (!(required ? r.Require(key, name) : r.Read(key, name)) || r.Find(key) == nullptr) {
        return;
    }
    for (const auto& entry : names) {
        if (entry.name == name) {
            out = entry.value;
            return;
        }
    }
    r.Error(key, "unknown value \"" + name + "\" (" + std::string(choices) + ")");
}

// A missing shape means a box. All three edges must be positive for a cylinder as well, although
// its diameter comes from size.x alone.
void ReadObstacle(JsonObjectReader& r, LayoutObstacle& obstacle) {
    ReadNamed(r, "shape", obstacle.shape, kObstacleShapeNames, "box or cylinder", false);
    ReadVector3(r, "center", obstacle.center, true);
    RequirePositiveSize(r, "size", obstacle.size);
}

void ReadPlantSpot(JsonObjectReader& r, LayoutPlantSpot& spot) {
    ReadVector3(r, "position", spot.position, true);
    r.Read("category", spot.category);
    if (r.Read("timeToGrowthMultiplier", spot.timeToGrowthMultiplier) &&
        !(spot.timeToGrowthMultiplier > 0.0f)) {
        // Zero would bloom in no time and a negative factor would never grow.
        r.Error("timeToGrowthMultiplier", "must be greater than 0");
    }
    if (r.Read("plantVisualIndex", spot.plantVisualIndex) && spot.plantVisualIndex < -1) {
        r.Error("plantVisualIndex", "must be -1 (drawn at random) or more");
    }
}

void ReadWaterSource(JsonObjectReader& r, LayoutWaterSource& source) {
    ReadVector3(r, "ropeStart", source.ropeStart, true);
    ReadVector3(r, "refillCenter", source.refillCenter, true);
    // Unlike the radii of the other zones, this one must be given; the struct's default of 2.0
    // does not excuse leaving it out.
    if (r.Require("refillRadius", source.refillRadius) && !(source.refillRadius > 0.0f)) {
        r.Error("refillRadius", "must be greater than 0");
    }
}

// A radius left out keeps its struct default, such as 1.2 for a task spot. The callers here ignore
// the result, since Error already fails the element.
bool ReadPositiveRadius(JsonObjectReader& r, std::string_view key, float& radius) {
    if (r.Read(key, radius) && !(radius > 0.0f)) {
        r.Error(key, "must be greater than 0");
        return false;
    }
    return true;
}

void ReadTaskSpot(JsonObjectReader& r, LayoutTaskSpot& spot) {
    ReadVector3(r, "position", spot.position, true);
    if (r.Require("currency", spot.currency) && spot.currency.empty()) {
        r.Error("currency", "must not be empty");
    }
    r.Read("size", spot.size);
    ReadPositiveRadius(r, "radius", spot.radius);
    r.Read("rotation", spot.rotation);
    r.Read("onlyForAI", spot.onlyForAI);
}

void ReadTradingPost(JsonObjectReader& r, LayoutTradingPost& post) {
    ReadVector3(r, "position", post.position, true);
    if (r.Require("trades", post.trades) && post.trades.empty()) {
        r.Error("trades", "must name at least one trade");
    }
    ReadPositiveRadius(r, "radius", post.radius);
    ReadPositiveRadius(r, "displayRadius", post.displayRadius);
    r.Read("rotation", post.rotation);
}

void ReadInteractArea(JsonObjectReader& r, LayoutInteractArea& area) {
    ReadNamed(r, "kind", area.kind, kInteractAreaKindNames, "upgrade or nextWorld", true);
    ReadVector3(r, "position", area.position, true);
    ReadPositiveRadius(r, "radius", area.radius);
}

void ReadInteractSpot(JsonObjectReader& r, LayoutInteractSpot& spot) {
    // An unknown kind leaves the default Collectible in place, so the branch below still runs, but
    // the element has already failed and is dropped.
    ReadNamed(r, "kind", spot.kind, kInteractSpotKindNames,
              "collectible, collection, taskSpeed or choice", true);
    ReadVector3(r, "position", spot.position, true);
    ReadPositiveRadius(r, "radius", spot.radius);
    if (spot.kind == LayoutInteractSpot::Kind::Collectible) {
        ReadNamed(r, "reward", spot.reward, kRewardNames, "soft, loot or achievement", false);
        r.Read("amount", spot.amount);
    }
    if (spot.kind == LayoutInteractSpot::Kind::Choice) {
        if (r.Require("choiceName", spot.choiceName) && spot.choiceName.empty()) {
            r.Error("choiceName", "must not be empty");
        }
        if (r.Require("options", spot.options) &&
            (spot.options.size() < 2 || spot.options.size() > 3)) {
            r.Error("options", "must name two or three options");
        }
    }
}

void ReadTruck(JsonObjectReader& r, LayoutTruck& truck) {
    ReadVector3(r, "position", truck.position, true);
    r.Read("rotation", truck.rotation);
}

void ReadDecor(JsonObjectReader& r, LayoutDecor& decor) {
    if (r.Require("model", decor.model) && decor.model.empty()) {
        r.Error("model", "must not be empty");
    }
    ReadVector3(r, "position", decor.position, true);
    if (r.Read("scale", decor.scale) && !(decor.scale > 0.0f)) {
        r.Error("scale", "must be greater than 0");
    }
    r.Read("rotation", decor.rotation);
    // The limit keeps a fence or path within 1000 metres, the same bound as for coordinates. A
    // length that is given is checked whatever the model.
    if (r.Read("length", decor.length) &&
        !(decor.length > 0.0f && decor.length <= LevelLayout::CoordinateLimit)) {
        r.Error("length", "must be greater than 0 and at most " +
                              std::to_string(static_cast<int>(LevelLayout::CoordinateLimit)));
    }
}

void ReadPalette(JsonObjectReader& r, LayoutPalette& palette) {
    // The first pair is spelled out so that the list's element type can be deduced; the others
    // convert to it. Each pointer leads straight into the palette, so a colour left out keeps its
    // default.
    for (const auto& [key, colour] : {std::pair{"ground", &palette.ground},
                                      {"water", &palette.water},
                                      {"fence", &palette.fence},
                                      {"stone", &palette.stone},
                                      {"foliage", &palette.foliage},
                                      {"trunk", &palette.trunk},
                                      {"path", &palette.path},
                                      {"soil", &palette.soil}}) {
        r.Read(key, *colour);
    }
}

// taskSpotCount is the number of accepted task spots. With 3 of them, task may be 0 to 2; with
// none, every worker fails, a wanderer too, because both kinds must name a spot.
void ReadWorker(JsonObjectReader& r, LayoutWorker& worker, std::size_t taskSpotCount) {
    std::string kind;
    if (r.Require("kind", kind)) {
        if (kind == "task") {
            worker.kind = LayoutWorker::Kind::TaskWorker;
        } else if (kind == "wander") {
            worker.kind = LayoutWorker::Kind::Wanderer;
        } else {
            r.Error("kind", "must be \"task\" or \"wander\"");
        }
    }
    ReadVector3(r, "position", worker.position, true);
    std::uint32_t task = 0;
    if (r.Require("task", task) && task >= taskSpotCount) {
        r.Error("task",
                "must be the index of one of the " + std::to_string(taskSpotCount) + " task spots");
    }
    worker.task = task;
    ReadPositiveRadius(r, "wanderDistance", worker.wanderDistance);
}

// Reads every element of an optional list of at most `limit`; the bad ones are logged and left
// out.
template <typename T, typename F>
void ReadList(JsonObjectReader& root, std::string_view key, std::vector<T>& out, F&& read,
              std::size_t limit = JsonObjectReader::ListLimit) {
    if (root.Find(key) == nullptr) {
        return;
    }
    root.ForEachObject(
        key,
        [&](JsonObjectReader& element) {
            // A fresh item for each element, so fields left out get the struct's defaults and not
            // the previous element's values.
            T item;
            read(element, item);
            if (!element.Failed()) {
                out.push_back(std::move(item));
            }
        },
        limit);
}

// One decimal, for distances in messages.
std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

} // namespace

LevelLayout FallbackLevelLayout(std::string name) {
    LevelLayout layout;
    layout.name = std::move(name);
    // The box's top face lies at -0.5 + 1.0 / 2 = 0, level with the start position's height. It
    // spans -10 to 10 in x and z.
    layout.ground = {{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}};
    layout.waterSource = {{0.0f, 0.8f, 0.0f}, {0.0f, 0.5f, 0.0f}, 1.6f};
    layout.startPosition = {0.0f, 0.0f, -3.0f};
    return layout;
}

// Changing the rounding would change the keys of plants already saved, and also which spots
// ParseLevelLayout treats as duplicates.
Engine::Vector3 RoundPlantPosition(Engine::Vector3 position) {
    return {RoundToHundredths(position.x), RoundToHundredths(position.y),
            RoundToHundredths(position.z)};
}

std::filesystem::path LevelLayoutPath(const std::filesystem::path& contentDirectory,
                                      std::string_view layoutName) {
    return contentDirectory / "levels" / (std::string(layoutName) + ".json");
}

std::optional<LevelLayout> LoadLevelLayout(const std::filesystem::path& file,
                                           std::optional<float> hoseReach,
                                           const GameAssets* registry) {
    const std::optional<nlohmann::json> content = ReadJsonFile(file);
    if (!content) {
        return std::nullopt;
    }
    return ParseLevelLayout(*content, file.string(), hoseReach, registry);
}

std::optional<LevelLayout> ParseLevelLayout(const nlohmann::json& content, const std::string& file,
                                            std::optional<float> hoseReach,
                                            const GameAssets* registry) {
    JsonObjectReader root(file, {}, content);
    if (!root.IsObject()) {
        root.Error({}, "expected an object");
        return std::nullopt;
    }
    LevelLayout layout;
    root.Read("name", layout.name);
    root.ReadObject(
        "ground", [&](JsonObjectReader& r) { ReadBox(r, layout.ground); }, true);
    ReadVector3(root, "startPosition", layout.startPosition, true);
    root.ReadObject(
        "waterSource", [&](JsonObjectReader& r) { ReadWaterSource(r, layout.waterSource); }, true);
    // The required parts above fail the whole layout; a bad element below fails only itself.
    if (root.Failed()) {
        root.WarnUnknownFields();
        return std::nullopt;
    }
    ReadList(root, "walls", layout.walls, ReadBox, LevelLayout::SceneryLimit);
    ReadList(root, "obstacles", layout.obstacles, ReadObstacle, LevelLayout::SceneryLimit);
    ReadList(root, "decor", layout.decor, ReadDecor, LevelLayout::SceneryLimit);
    root.ReadObject("palette", [&](JsonObjectReader& r) { ReadPalette(r, layout.palette); });
    // A work spot the leashed player cannot step into would never be worked.
    const auto withinReach = [&](JsonObjectReader& r, Engine::Vector3 position, float radius) {
        // Without a known reach nothing is checked, and a failed element may still hold a default
        // position, which would add a misleading second error.
        if (!hoseReach || r.Failed()) {
            return;
        }
        const Engine::Vector3 ropeStart = layout.waterSource.ropeStart;
        // Height is ignored: the distance is measured in the x-z plane. The zone only has to
        // overlap the reach, so with a reach of 5 and a radius of 1.2 a spot 6 m away passes and
        // one 7 m away fails.
        const float distance = std::hypot(position.x - ropeStart.x, position.z - ropeStart.z);
        if (!(distance < *hoseReach + radius)) {
            r.Error("position",
                    Metres(distance) +
                        " m from waterSource.ropeStart, out of the hose's first reach (" +
                        Metres(*hoseReach) + " m and the zone's radius)");
        }
    };
    // A spot that is malformed or out of reach skips the currency lookup. An unknown currency is
    // only a Report, so the spot stays in the list and the workers' indices keep counting it.
    ReadList(root, "taskSpots", layout.taskSpots, [&](JsonObjectReader& r, LayoutTaskSpot& spot) {
        ReadTaskSpot(r, spot);
        withinReach(r, spot.position, spot.radius);
        if (registry != nullptr && !r.Failed() &&
            registry->GetCurrencyAsset(spot.currency) == nullptr) {
            r.Report("currency", "unknown currency \"" + spot.currency + "\"");
        }
    });
    ReadList(root, "tradingPosts", layout.tradingPosts,
             [&](JsonObjectReader& r, LayoutTradingPost& post) {
                 ReadTradingPost(r, post);
                 withinReach(r, post.position, post.radius);
                 // The null test is part of the loop condition, so without a registry no trade is
                 // looked up. Each unknown name gets its own report, such as trades[1] for the
                 // second entry.
                 for (std::size_t i = 0; registry != nullptr && i < post.trades.size(); ++i) {
                     if (registry->GetTradeAsset(post.trades[i]) == nullptr) {
                         r.Report("trades[" + std::to_string(i) + "]",
                                  "unknown trade \"" + post.trades[i] + "\"");
                     }
                 }
             });
    ReadList(root, "interactAreas", layout.interactAreas,
             [&](JsonObjectReader& r, LayoutInteractArea& area) {
                 ReadInteractArea(r, area);
                 withinReach(r, area.position, area.radius);
             });
    ReadList(root, "interactSpots", layout.interactSpots,
             [&](JsonObjectReader& r, LayoutInteractSpot& spot) {
                 ReadInteractSpot(r, spot);
                 withinReach(r, spot.position, spot.radius);
             });
    if (root.Find("truck") != nullptr) {
        LayoutTruck truck;
        // The failure is known only to the reader inside the callback, so this flag carries the
        // result out. It starts false, which also covers a callback that does not run;
        // layout.truck then stays empty.
        bool good = false;
        root.ReadObject("truck", [&](JsonObjectReader& r) {
            ReadTruck(r, truck);
            good = !r.Failed();
        });
        if (good) {
            layout.truck = truck;
        }
    }
    ReadList(root, "workers", layout.workers, [&](JsonObjectReader& r, LayoutWorker& worker) {
        ReadWorker(r, worker, layout.taskSpots.size());
    });
    ReadColor(root, "skyColor", layout.skyColor);

    // Two spots on one rounded position would share one saved plant: the later one is left out.
    std::set<std::tuple<float, float, float>> taken;
    root.ForEachObject("plantSpots", [&](JsonObjectReader& element) {
        LayoutPlantSpot spot;
        ReadPlantSpot(element, spot);
        // A failed spot returns before its key is inserted, so it does not block a good spot at
        // the same place.
        if (element.Failed()) {
            return;
        }
        const Engine::Vector3 key = RoundPlantPosition(spot.position);
        // The insertion yields false when the key is already there. x values of 1.001 and 1.004
        // both round to 1.0, so with equal y and z the second spot is dropped; 0.0 and -0.0 also
        // compare equal.
        if (!taken.insert({key.x, key.y, key.z}).second) {
            element.Error("position", "another spot is already at this position");
            return;
        }
        // The spot keeps its position as written; only the key is rounded.
        layout.plantSpots.push_back(spot);
    });
    root.WarnUnknownFields();
    // The root is not asked for Failed() again: errors in the optional parts cost only those
    // parts, and the rest of the layout is returned.
    return layout;
}

} // namespace Tovel

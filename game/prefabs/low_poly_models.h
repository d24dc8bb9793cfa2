#pragma once

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_ids.h"

#include <functional>
#include <string>
#include <string_view>

namespace Tovel::Prefabs::LowPoly {

// The game's models beyond the plain shapes: flat-shaded facets, colours baked into the
// vertices from one palette, so a model draws in one batch with the white tint whatever its parts.
// Sizes are metres; every model stands on y = 0 (a coin lies on it) and faces +z.
namespace Palette {
inline constexpr Engine::Color Gold{1.00f, 0.78f, 0.24f, 1.0f};
inline constexpr Engine::Color GoldDark{0.80f, 0.53f, 0.10f, 1.0f};
inline constexpr Engine::Color GoldLight{1.00f, 0.93f, 0.55f, 1.0f};
inline constexpr Engine::Color Wood{0.66f, 0.44f, 0.25f, 1.0f};
inline constexpr Engine::Color WoodDark{0.45f, 0.29f, 0.16f, 1.0f};
inline constexpr Engine::Color Leaf{0.36f, 0.68f, 0.26f, 1.0f};
inline constexpr Engine::Color LeafDark{0.22f, 0.48f, 0.18f, 1.0f};
inline constexpr Engine::Color Cream{0.98f, 0.95f, 0.86f, 1.0f};
inline constexpr Engine::Color Red{0.90f, 0.27f, 0.22f, 1.0f};
inline constexpr Engine::Color Stone{0.62f, 0.62f, 0.66f, 1.0f};
inline constexpr Engine::Color Upgrade{0.30f, 0.62f, 1.00f, 1.0f};
inline constexpr Engine::Color Glow{0.55f, 1.00f, 0.65f, 1.0f};
} // namespace Palette

// A point of a profile turned about the y axis: distance from the axis, height.
struct ProfilePoint {
    float radius;
    float y;
};

// The solid turned from `profile` (listed going up the outside, starting and ending on the axis
// unless `closed` joins the last point back to the first, as for a ring), with `segments`
// facets around. `ribDepth` pulls every other ring vertex in by that fraction (a pumpkin's ribs).
Engine::Mesh Turned(std::initializer_list<ProfilePoint> profile, int segments, Engine::Color color,
                    bool closed = false, float ribDepth = 0.0f);

// A gold coin lying flat, diameter `diameter`: bevelled rim and a raised mark on both faces.
Engine::Mesh Coin(float diameter);
// A cut stone, point down, `size` tall, in `color` with a lighter table.
Engine::Mesh Gem(float size, Engine::Color color);
// One piece of a good, about `size` across: corn, tomato and pumpkin by their currency names,
// anything else a faceted ball in `color`.
Engine::Mesh Good(std::string_view currencyName, float size, Engine::Color color);
// A wooden crate heaped with the good, `size` its outer edges: one item of a carried pile.
Engine::Mesh GoodsCrate(std::string_view currencyName, Engine::Vector3 size, Engine::Color color);

// A round tree `height` tall: a tapering trunk under three clumps of leaves.
Engine::Mesh Tree(float height, Engine::Color foliage, Engine::Color trunk);
// A boulder about `size` across, its corners pushed about by `seed`.
Engine::Mesh Rock(float size, Engine::Color color, unsigned seed);
// A picket fence along x, `length` long: posts about every 1.5 m and two rails.
Engine::Mesh Fence(float length, float height, Engine::Color color);
// Stepping stones along z, `length` long and 1 m wide.
Engine::Mesh StonePath(float length, Engine::Color color);

// A shed filling `size` (width x, height y, depth z): plank walls, a door at the front (-z) and
// a gable roof taking the top third.
Engine::Mesh Shed(Engine::Vector3 size, Engine::Color wall, Engine::Color roof);
// A market stall `width` wide, its counter at the front (-z) and a striped awning above.
Engine::Mesh Stall(float width, Engine::Color wood, Engine::Color stripe);
// The raised edge round a pad, diameter 1 (stretch it to the pad's), white for a tint.
Engine::Mesh PadRim();
// An arrow pointing up, standing in the xy plane, `height` tall.
Engine::Mesh UpArrow(float height, Engine::Color color);

// The mesh `key` in the engine's shared meshes, built once.
Engine::MeshId Shared(Engine::Engine& engine, const std::string& key,
                      const std::function<Engine::Mesh()>& build);
// A child of `pad` showing the rim round it, `diameter` across, tinted `color`.
Engine::MeshRenderer& AddPadRim(Engine::GameObject& pad, float diameter, Engine::Color color);

// Gives the object the model: a MeshFilter with the shared mesh and a MeshRenderer with the
// one lit material and a white tint (the colours are in the mesh).
Engine::MeshRenderer& AddModel(Engine::GameObject& object, Engine::MeshId mesh,
                               bool castShadows = true);

} // namespace Tovel::Prefabs::LowPoly

#pragma once

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_ids.h"

namespace Tovel {

// The procedural shapes the world is made of (engine/render/primitives.h).
enum class PrimitiveShape { Box, Plane, Cylinder, Sphere, Capsule, Cone, Plant, Sprout, Character };

// The mesh of a shape at a size, built once per shape and size in the engine's render assets, so
// objects of equal shape share it and draw as one batch. Size per shape: box: edges; plane:
// width, -, depth; cylinder, cone, capsule: diameter, height, -; sphere: diameter; plant,
// sprout, character: -, height, -.
Engine::MeshId SharedPrimitiveMesh(Engine::Engine& engine, PrimitiveShape shape,
                                   Engine::Vector3 size);

// Gives the object its look and returns the renderer: a MeshFilter with the shared mesh (for
// boxes, planes, spheres and cylinders one unit mesh, stretched to the size) and a
// MeshRenderer with the one shared lit material, coloured through its per-renderer tint (so
// differently coloured objects of one shape still batch). Flat things on the ground (floors,
// pads, water) pass castShadows false. Disabling the renderer hides the object.
Engine::MeshRenderer& AddMesh(Engine::GameObject& object, PrimitiveShape shape,
                              Engine::Vector3 size, Engine::Color color, bool castShadows = true);

} // namespace Tovel

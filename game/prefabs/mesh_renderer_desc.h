#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace Tovel {

// The procedural shapes the world is made of (engine/render/primitives.h).
enum class PrimitiveShape { Box, Plane, Cylinder, Sphere, Capsule, Cone, Plant, Character };

// What an object looks like: a procedural shape of a size, a material and a per-renderer look.
// The renderer integration builds (and shares) the mesh from the shape and size; disabling the
// component hides the object.
class MeshRendererDesc final : public Engine::Component {
public:
    MeshRendererDesc(PrimitiveShape shape, Engine::Vector3 size, Engine::Material material)
        : shape(shape), size(size), material(material) {}

    PrimitiveShape shape;
    // Box: edges. Plane: width, -, depth. Cylinder, cone: diameter, height, -. Sphere:
    // diameter. Capsule: diameter, height, -. Plant, character: -, height, -.
    Engine::Vector3 size;
    Engine::Material material;
    Engine::RendererProperties properties;
};

// Adds the look to the object and returns it.
inline MeshRendererDesc& AddMesh(Engine::GameObject& object, PrimitiveShape shape,
                                 Engine::Vector3 size, Engine::Color color) {
    Engine::Material material;
    material.baseColor = color;
    return object.AddComponent<MeshRendererDesc>(shape, size, material);
}

} // namespace Tovel

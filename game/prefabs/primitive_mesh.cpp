#include "game/prefabs/primitive_mesh.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"

#include <optional>

namespace Tovel {

namespace {

const char* ShapeName(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Box:
        return "box";
    case PrimitiveShape::Plane:
        return "plane";
    case PrimitiveShape::Cylinder:
        return "cylinder";
    case PrimitiveShape::Sphere:
        return "sphere";
    case PrimitiveShape::Capsule:
        return "capsule";
    case PrimitiveShape::Cone:
        return "cone";
    case PrimitiveShape::Plant:
        return "plant";
    case PrimitiveShape::Sprout:
        return "sprout";
    case PrimitiveShape::Character:
        return "character";
    }
    return "?";
}

// Round shapes are low-poly: a world holds hundreds of blossoms, heads and hands a few pixels
// wide, each drawn twice with its shadow. Pads and tanks are the large round things the camera
// sees: cylinders keep more sides.
constexpr int Around = 8;
constexpr int SphereRings = 6;
constexpr int CapsuleCapRings = 2;
constexpr int CylinderAround = 24;

Engine::Mesh BuildShapeMesh(PrimitiveShape shape, Engine::Vector3 size) {
    namespace P = Engine::Primitives;
    switch (shape) {
    case PrimitiveShape::Box:
        return P::Box(size);
    case PrimitiveShape::Plane:
        return P::Plane(size.x, size.z);
    case PrimitiveShape::Cylinder:
        return P::Cylinder(size.x * 0.5f, size.y, CylinderAround);
    case PrimitiveShape::Sphere:
        return P::Sphere(size.x * 0.5f, Around, SphereRings);
    case PrimitiveShape::Capsule:
        return P::Capsule(size.x * 0.5f, size.y, Around, CapsuleCapRings);
    case PrimitiveShape::Cone:
        return P::Cone(size.x * 0.5f, size.y, Around);
    case PrimitiveShape::Plant:
        return P::Plant(size.y);
    case PrimitiveShape::Sprout:
        return P::Sprout(size.y);
    case PrimitiveShape::Character:
        return P::Character(size.y);
    }
    return {};
}

// Every shape shows flat facets, the low-poly look the game's own models share.
Engine::Mesh BuildMesh(PrimitiveShape shape, Engine::Vector3 size) {
    if (shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane) {
        return BuildShapeMesh(shape, size);
    }
    return Engine::Primitives::Faceted(BuildShapeMesh(shape, size));
}

// Shapes whose mesh grows linearly with their size and keeps its normals under that growth are
// drawn from one unit mesh stretched to size: boxes, planes, spheres, upright cylinders, and the
// plants and figures, which only grow evenly with their height (so every plant model of a field
// draws in one batch). Cones and capsules change their slopes and caps with their proportions
// and keep a mesh a size.
std::optional<Engine::Vector3> StretchOf(PrimitiveShape shape, Engine::Vector3 size) {
    switch (shape) {
    case PrimitiveShape::Box:
        return size;
    case PrimitiveShape::Plane:
        return Engine::Vector3{size.x, 1.0f, size.z};
    case PrimitiveShape::Sphere:
        return Engine::Vector3{size.x, size.x, size.x};
    case PrimitiveShape::Cylinder:
        return Engine::Vector3{size.x, size.y, size.x};
    case PrimitiveShape::Plant:
    case PrimitiveShape::Sprout:
    case PrimitiveShape::Character:
        return Engine::Vector3::One() * size.y;
    default:
        return std::nullopt;
    }
}

} // namespace

Engine::MeshId SharedPrimitiveMesh(Engine::Engine& engine, PrimitiveShape shape,
                                   Engine::Vector3 size) {
    return Engine::RenderSystem::Of(engine).SharedMesh(
        Engine::RenderSystem::SharedMeshKey(ShapeName(shape), {size.x, size.y, size.z}),
        [&] { return BuildMesh(shape, size); });
}

Engine::MeshRenderer& AddMesh(Engine::GameObject& object, PrimitiveShape shape,
                              Engine::Vector3 size, Engine::Color color, bool castShadows) {
    const std::optional<Engine::Vector3> stretch = StretchOf(shape, size);
    Engine::MeshFilter& filter = object.AddComponent<Engine::MeshFilter>(
        SharedPrimitiveMesh(object.GetEngine(), shape, stretch ? Engine::Vector3::One() : size));
    if (stretch) {
        filter.SetStretch(*stretch);
    }
    Engine::MeshRenderer& renderer =
        object.AddComponent<Engine::MeshRenderer>(Engine::Material{}, castShadows);
    renderer.SetColor(color);
    return renderer;
}

} // namespace Tovel

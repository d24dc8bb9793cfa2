#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace Tovel::Engine::Primitives {

// Procedural meshes. Every triangle winds so that Mesh::RecalculateNormals' face normal points
// out of the solid, and the stored normals point outwards too (flat on boxes and planes,
// smooth on round shapes). Vertex colours are white unless a shape says otherwise.
// Segment counts are clamped to sensible ranges (at least 3 around, 2 along).

// Centred on the origin.
Mesh Box(Vector3 size = Vector3::One());
// In the xz plane at y = 0, facing up; `segments` squares a side.
Mesh Plane(float width = 10.0f, float depth = 10.0f, int segments = 1);
// Centred on the origin, along y.
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Total height, caps included (never less than the diameter); centred on the origin, along y.
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
// Base on y = 0, tip at y = height.
Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);

// Stacked shapes with vertex colours, standing on y = 0 and facing +z.
// A potted plant: pot, stem, leaves and a round head.
Mesh Plant(float height = 1.0f);
// A seedling: a mound of soil, a short stem and two broad leaves open like a V.
Mesh Sprout(float height = 1.0f);
// A gardener: feet, body, arms, head with a nose pointing forward.
Mesh Character(float height = 1.8f);

// The same surface with flat facets: every triangle gets vertices of its own whose normal is the
// triangle's face normal, so light breaks on each facet (the low-poly look). Positions, uv and
// colours are kept; triangles pointing past the vertices are left out.
Mesh Faceted(const Mesh& mesh);

// Adds `part` transformed into `into` (normals follow the inverse transpose), its vertex
// colours multiplied by `color`.
void Append(Mesh& into, const Mesh& part, const Matrix4& transform, Color color = Color::White());

} // namespace Tovel::Engine::Primitives

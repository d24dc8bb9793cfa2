#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Tovel::Engine {

enum class ColliderType { Sphere, Box, Capsule };
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// A collider's shape in its owner's local space. The owner's pose (position, rotation, scale)
// places it in the world: the centre is scaled and rotated, a box's size scales per axis, a
// sphere's radius by the largest scale, a capsule's height by its axis scale and its radius by
// the larger of the other two.
struct ColliderShape {
    ColliderType type = ColliderType::Sphere;
    Vector3 center;
    float radius = 0.5f;           // sphere and capsule
    Vector3 size = Vector3::One(); // box, full edge lengths
    float height = 2.0f;           // capsule, end to end including both caps
    CapsuleAxis axis = CapsuleAxis::Y;

    static ColliderShape Sphere(float radius, Vector3 center = {}) {
        ColliderShape s;
        s.type = ColliderType::Sphere;
        s.radius = radius;
        s.center = center;
        return s;
    }
    static ColliderShape Box(Vector3 size, Vector3 center = {}) {
        ColliderShape s;
        s.type = ColliderType::Box;
        s.size = size;
        s.center = center;
        return s;
    }
    static ColliderShape Capsule(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y,
                                 Vector3 center = {}) {
        ColliderShape s;
        s.type = ColliderType::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = axis;
        s.center = center;
        return s;
    }
};

struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// A shape placed in the world, reduced to a core plus a radius: spheres and capsules have a
// point or segment core (p0..p1), boxes a box core with no radius. Every query works on cores,
// which keeps one distance routine for every shape pair.
struct WorldShape {
    ColliderType type = ColliderType::Sphere;
    Vector3 p0;
    Vector3 p1;
    float radius = 0.0f;
    Vector3 center;      // box
    Quaternion rotation; // box
    Vector3 halfExtents; // box

    static WorldShape Place(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                            Vector3 scale);
    static WorldShape Segment(Vector3 a, Vector3 b, float radius);

    Aabb Bounds() const;
    bool IsBox() const { return type == ColliderType::Box; }
};

namespace PhysicsGeometry {

struct Closest {
    Vector3 onA;           // on the first core
    Vector3 onB;           // on the second core
    float distance = 0.0f; // between the cores, 0 when they intersect
};

// Closest points between the segment a..b and the core of the shape.
Closest SegmentToCore(Vector3 a, Vector3 b, const WorldShape& shape);
// Distance between the surfaces; 0 or less when they touch or overlap.
float Separation(const WorldShape& a, const WorldShape& b);
bool Overlap(const WorldShape& a, const WorldShape& b);

struct SweepResult {
    bool hit = false;
    bool startOverlap = false; // already touching or inside at distance 0
    float distance = 0.0f;
    Vector3 point;  // on the target's surface
    Vector3 normal; // from the target towards the moving shape; zero when unknown
};

// Moves the segment-cored shape `moving` along the unit direction and reports where it first
// touches the target within maxDistance. The distance between two convex shapes is convex in
// the travelled distance, so Newton steps from the start never overshoot the first contact.
SweepResult Sweep(const WorldShape& moving, Vector3 direction, float maxDistance,
                  const WorldShape& target);

} // namespace PhysicsGeometry

} // namespace Tovel::Engine

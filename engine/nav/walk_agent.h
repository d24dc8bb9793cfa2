#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/nav/walk_mesh.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

// Walks its object along paths of the engine's current walk mesh (WalkMeshSystem), each frame
// on game time: it speeds up by `acceleration` towards `speed`, brakes so that it stops
// `stoppingDistance` short of the destination along the path, and turns its facing towards
// where it goes by at most `angularSpeed` degrees a second. It never leaves the mesh: on
// waking, on being enabled and when something else moved its object it is put on the nearest
// mesh point. Disabling it drops its path.
class WalkAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    bool updateRotation = true;

    // A path from where the agent stands, as FindPath gives it (invalid without a mesh).
    WalkPath CalculatePath(Vector3 target) const;
    // Heads for the target along a new path; false, with the path dropped and the status
    // invalid, when no path leads towards it.
    bool SetDestination(Vector3 target);
    // Follows a path computed before (CalculatePath); false for an invalid one.
    bool SetPath(const WalkPath& path);
    void ResetPath();
    // Puts the agent on the mesh point nearest to `position`; false when there is none near.
    bool Warp(Vector3 position);

    // The end of the last path given: the target, or the nearest reachable point to it.
    Vector3 destination() const { return m_destination; }
    bool hasPath() const { return m_moving; }
    WalkPathStatus pathStatus() const { return m_status; }
    // Where it stands, then the corners still ahead up to the destination; only where it
    // stands when it has no path.
    std::vector<Vector3> corners() const;
    // Along the corners still ahead; after an arrival, the straight distance left to the
    // destination (0 with no stopping distance); 0 when no path was ever given.
    float remainingDistance() const;
    Vector3 velocity() const { return m_velocity; }
    bool isOnMesh() const { return m_location.IsValid(); }

    // One step of `deltaTime` seconds; Update does this with the frame time.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Finds its place on the current mesh again when the mesh changed or its object was moved.
    const WalkMesh* Place();
    void Turn(Vector3 direction, float deltaTime);

    WalkMeshPoint m_location;
    std::uint64_t m_meshVersion = 0;
    std::vector<Vector3> m_corners;
    std::size_t m_next = 0;
    Vector3 m_destination;
    Vector3 m_velocity;
    float m_currentSpeed = 0.0f;
    WalkPathStatus m_status = WalkPathStatus::Complete;
    bool m_moving = false;
};

} // namespace Tovel::Engine

/*
 * Moves an object along a list of corners while holding it to the walk mesh. Place() ties the
 * object's transform to m_location, a point on the current mesh, and the other methods work from
 * that point. SetDestination finds a path and SetPath stores it; Advance then consumes it frame by
 * frame, choosing a speed, stepping from corner to corner and turning the object. While m_moving
 * is true, m_corners is not empty and m_next is a valid index into it, which corners() and
 * remainingDistance() depend on.
 */
#include "engine/nav/walk_agent.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/nav/walk_area.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovel::Engine {

namespace {

// Closer than this to where it should stop, the agent has arrived.
constexpr float kArrived = 1e-4f;
// Farther than this from its last place on the mesh, the object was moved by someone else.
constexpr float kMovedAway = 1e-3f;

} // namespace

// Returns null without a mesh. A mesh may also come back while m_location is invalid, when no mesh
// point lies near the object, so callers have to check both.
const WalkMesh* WalkAgent::Place() {
    const WalkMeshSystem& system = WalkMeshSystem::Of(GetEngine());
    const WalkMesh* mesh = system.Current();
    if (mesh == nullptr) {
        m_location = {};
        return nullptr;
    }
    const Vector3 position = GetTransform().GetPosition();
    // A polygon is meaningful just for the mesh it came from, hence the version test. An invalid
    // location is looked up again on each call until one is found.
    if (system.Version() != m_meshVersion || !m_location.IsValid() ||
        Vector3::Distance(position, m_location.position) > kMovedAway) {
        m_meshVersion = system.Version();
        m_location = mesh->Locate(position).value_or(WalkMeshPoint{});
        if (m_location.IsValid()) {
            // Moves the object onto the point found; left where it was, it could count as moved
            // away again on the next call.
            GetTransform().SetPosition(m_location.position);
        }
    }
    return mesh;
}

WalkPath WalkAgent::CalculatePath(Vector3 target) const {
    const WalkMesh* mesh = WalkMeshSystem::Of(GetEngine()).Current();
    if (mesh == nullptr) {
        return {};
    }
    // Being const, this does not refresh m_location, so after a mesh change it starts from the
    // last known place.
    return mesh->FindPath(m_location.IsValid() ? m_location.position : GetTransform().GetPosition(),
                          target);
}

bool WalkAgent::SetDestination(Vector3 target) {
    // Refreshes m_location first, as CalculatePath starts from it.
    Place();
    return SetPath(CalculatePath(target));
}

bool WalkAgent::SetPath(const WalkPath& path) {
    if (path.status == WalkPathStatus::Invalid || path.corners.empty()) {
        // ResetPath leaves m_status alone, so the status is set after it.
        ResetPath();
        m_status = WalkPathStatus::Invalid;
        return false;
    }
    m_corners = path.corners;
    // Corner 0 is where the path starts, so walking begins towards corner 1; a path of one corner
    // heads for that one. m_currentSpeed is kept, so a new path does not halt an agent under way.
    m_next = m_corners.size() > 1 ? 1 : 0;
    m_destination = m_corners.back();
    m_status = path.status;
    m_moving = true;
    return true;
}

void WalkAgent::ResetPath() {
    m_moving = false;
    m_corners.clear();
    m_next = 0;
    m_currentSpeed = 0.0f;
    m_velocity = {};
    // Nothing is headed for any more: a later "same destination?" test must not match it.
    m_destination = m_location.IsValid() ? m_location.position : GetTransform().GetPosition();
}

bool WalkAgent::Warp(Vector3 position) {
    const WalkMesh* mesh = WalkMeshSystem::Of(GetEngine()).Current();
    const std::optional<WalkMeshPoint> found =
        mesh != nullptr ? mesh->Locate(position) : std::nullopt;
    // Leaves before anything is changed: a failed warp keeps the old path and place.
    if (!found) {
        return false;
    }
    ResetPath();
    m_location = *found;
    // Recording the version spares the next Place() a second lookup.
    m_meshVersion = WalkMeshSystem::Of(GetEngine()).Version();
    GetTransform().SetPosition(found->position);
    // ResetPath set the destination from the old location, so it is set again here.
    m_destination = found->position;
    return true;
}

std::vector<Vector3> WalkAgent::corners() const {
    std::vector<Vector3> result{m_location.IsValid() ? m_location.position
                                                     : GetTransform().GetPosition()};
    if (m_moving) {
        result.insert(result.end(), m_corners.begin() + static_cast<std::ptrdiff_t>(m_next),
                      m_corners.end());
    }
    return result;
}

float WalkAgent::remainingDistance() const {
    if (m_corners.empty()) {
        return 0.0f;
    }
    const Vector3 position =
        m_location.IsValid() ? m_location.position : GetTransform().GetPosition();
    // Arriving clears m_moving but keeps the corners, so the distance is then measured straight to
    // the destination.
    if (!m_moving) {
        return Vector3::Distance(position, m_destination);
    }
    // One unit to the next corner and segments of 3 and 4 after it make 8.
    float distance = Vector3::Distance(position, m_corners[m_next]);
    for (std::size_t i = m_next + 1; i < m_corners.size(); ++i) {
        distance += Vector3::Distance(m_corners[i - 1], m_corners[i]);
    }
    return distance;
}

void WalkAgent::Advance(float deltaTime) {
    // Written as a negation so that NaN is turned away too.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    const WalkMesh* mesh = Place();
    // Without a place to stand the agent halts but keeps its path, so it can go on once Place()
    // succeeds.
    if (mesh == nullptr || !m_location.IsValid() || !m_moving) {
        m_currentSpeed = 0.0f;
        m_velocity = {};
        return;
    }
    const float stopAt = std::max(stoppingDistance, 0.0f);
    const float toStop = remainingDistance() - stopAt;
    if (toStop <= kArrived) {
        m_moving = false;
        m_currentSpeed = 0.0f;
        m_velocity = {};
        return;
    }
    const float topSpeed = std::max(speed, 0.0f);
    // The braking limit is v = sqrt(2 * a * d): at acceleration 8 with 0.25 left, it is 2 units a
    // second. Without acceleration the agent runs at top speed until it stops.
    if (acceleration > 0.0f) {
        // Never faster than what still lets it stop in time.
        m_currentSpeed = std::min({m_currentSpeed + acceleration * deltaTime, topSpeed,
                                   std::sqrt(2.0f * acceleration * toStop)});
    } else {
        m_currentSpeed = topSpeed;
    }
    // Capped by the distance left so that a long frame cannot carry it past the stopping point.
    float step = std::min(m_currentSpeed * deltaTime, toStop);
    Vector3 heading;
    // Whatever is left of the step after a corner is spent on the next segment: a step of 0.5 with
    // the corner 0.2 away leaves 0.3 to walk beyond it.
    while (step > 0.0f) {
        const Vector3 corner = m_corners[m_next];
        const Vector3 delta = corner - m_location.position;
        const float distance = delta.Magnitude();
        // On top of a corner there is no direction to take, so the previous heading is kept.
        if (distance > 1e-6f) {
            heading = delta / distance;
        }
        if (step < distance) {
            m_location = mesh->MoveAlongSurface(m_location, m_location.position + heading * step);
            break;
        }
        m_location = mesh->MoveAlongSurface(m_location, corner);
        step -= distance;
        if (m_next + 1 >= m_corners.size()) {
            break;
        }
        ++m_next;
    }
    GetTransform().SetPosition(m_location.position);
    m_velocity = heading * m_currentSpeed;
    Turn(heading, deltaTime);
    // Tested again after the move so that an arrival shows in hasPath() in the same frame.
    if (remainingDistance() - stopAt <= kArrived) {
        m_moving = false;
        m_currentSpeed = 0.0f;
        m_velocity = {};
    }
}

void WalkAgent::Turn(Vector3 direction, float deltaTime) {
    // Facing follows the ground direction alone, so slopes do not tilt the object; a nearly
    // vertical move leaves it as it is.
    direction.y = 0.0f;
    if (!updateRotation || direction.SqrMagnitude() < 1e-8f) {
        return;
    }
    Transform& transform = GetTransform();
    // At 120 degrees a second, a frame of 0.02 seconds turns it by at most 2.4 degrees.
    transform.SetRotation(Quaternion::RotateTowards(
        transform.GetRotation(), Quaternion::LookRotation(direction.Normalized()),
        std::max(angularSpeed, 0.0f) * deltaTime));
}

void WalkAgent::OnEnable() {
    // Adding an area raises the system's version above 0, so with a mesh present this forces
    // Place() to look the position up afresh.
    m_meshVersion = 0;
    Place();
}

void WalkAgent::OnDisable() {
    ResetPath();
}

void WalkAgent::Update() {
    Advance(GetTime().GetDeltaTime());
}

} // namespace Tovel::Engine

/*
 * Works out where a virtual camera stands and looks. UpdateState moves a tracked point towards the
 * follow target, and Place derives the pose from that point and writes it to the object. Without a
 * target the flow reverses, and the pose is read from the object.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

namespace {
// One counter serves all cameras, so no two calls return the same value; it starts at 1, above the
// initial 0.
std::uint64_t NextRecency() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

void CameraTargetGroup::AddMember(GameObject& target, float weight) {
    members.push_back({Handle<GameObject>(target), weight});
}

void CameraTargetGroup::RemoveMember(const GameObject& target) {
    std::erase_if(members, [&](const Member& m) { return m.target.Get() == &target; });
}

Vector3 CameraTargetGroup::Centre() const {
    Vector3 sum;
    float weight = 0.0f;
    for (const Member& member : members) {
        const GameObject* target = member.target.Get();
        // Written as a negated test so that NaN weights are skipped too.
        if (target == nullptr || !(member.weight > 0.0f) || !std::isfinite(member.weight)) {
            continue;
        }
        sum += target->GetTransform().GetPosition() * member.weight;
        weight += member.weight;
    }
    // Members at x = 0 with weight 1 and x = 10 with weight 3 centre on x = 7.5.
    return weight > 0.0f ? sum / weight : GetTransform().GetPosition();
}

void VirtualCamera::SetPriority(int priority) {
    m_priority = priority;
    m_recency = NextRecency();
}

void VirtualCamera::SetFollow(GameObject* target) {
    m_follow = target != nullptr ? Handle<GameObject>(*target) : Handle<GameObject>();
}

Vector3 VirtualCamera::FollowPoint() const {
    const GameObject* target = m_follow.Get();
    if (target == nullptr) {
        return m_tracked;
    }
    if (const auto* group = target->GetComponent<CameraTargetGroup>()) {
        return group->Centre();
    }
    return target->GetTransform().GetPosition();
}

CameraNoise* VirtualCamera::Noise() const {
    return GetComponent<CameraNoise>();
}

void VirtualCamera::Place(Vector3 trackedPoint) {
    m_tracked = trackedPoint;
    m_hasTracked = true;
    m_position = trackedPoint + followOffset;
    // The tracked point cancels out, so gliding never turns the camera. The default offset (0, 13,
    // -10) and height 1 look along (0, -12, 10).
    const Vector3 look = Vector3{0.0f, lookHeight, 0.0f} - followOffset;
    // A camera sitting on its look point has no direction to normalize.
    m_rotation = look.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look.Normalized())
                                             : Quaternion::Identity();
    GetTransform().SetPosition(m_position);
    GetTransform().SetRotation(m_rotation);
}

void VirtualCamera::UpdateState(float deltaTime) {
    if (m_follow.Get() == nullptr) {
        m_position = GetTransform().GetPosition();
        m_rotation = GetTransform().GetRotation();
        return;
    }
    const Vector3 goal = FollowPoint();
    if (!m_hasTracked || !(followSharpness > 0.0f) || !(deltaTime > 0.0f)) {
        Place(goal);
        return;
    }
    // Exponential smoothing does not depend on frame rate for a still target: sharpness 5 over 0.1
    // s covers about 39% of the gap, in one step or two halves.
    const float t = 1.0f - std::exp(-followSharpness * deltaTime);
    Place(Vector3::LerpUnclamped(m_tracked, goal, t));
}

void VirtualCamera::SnapToTarget() {
    if (m_follow.Get() != nullptr) {
        Place(FollowPoint());
    }
}

void VirtualCamera::OnEnable() {
    // Enabling counts as recent, so this camera wins ties against those already enabled.
    m_recency = NextRecency();
    CameraSystem::Of(GetEngine()).Register(*this);
}

void VirtualCamera::OnDisable() {
    CameraSystem::Of(GetEngine()).Unregister(*this);
}

} // namespace Tovel::Engine

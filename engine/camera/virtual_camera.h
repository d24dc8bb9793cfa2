#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

class CameraNoise;

// Points of interest filmed as one: the group's point is the weighted centre of its live
// members (its own position while none is left). A virtual camera that follows the group's
// object follows that point.
class CameraTargetGroup final : public Component {
public:
    struct Member {
        Handle<GameObject> target;
        float weight = 1.0f;
    };
    std::vector<Member> members;

    void AddMember(GameObject& target, float weight);
    // Every entry of the target.
    void RemoveMember(const GameObject& target);
    Vector3 Centre() const;
};

// One way of filming the world. The brain shows the live virtual camera of highest priority.
// With a follow target the camera sits at the target's point plus the follow offset and looks
// at the point (raised by the look height); it glides after the point when the follow
// sharpness is above 0. Without one it films from its own object's pose. The pose is written
// back into its object each update, so the camera can be found where it films from.
class VirtualCamera final : public Component {
public:
    Vector3 followOffset{0.0f, 13.0f, -10.0f};
    float lookHeight = 1.0f;
    // Per second, exponential; 0 sticks to the target.
    float followSharpness = 0.0f;
    float fieldOfView = 60.0f; // vertical, degrees
    float orthographicSize = 5.0f;

    int GetPriority() const { return m_priority; }
    // A change of priority also makes this camera the most recent one, which wins ties.
    void SetPriority(int priority);
    std::uint64_t Recency() const { return m_recency; }

    GameObject* GetFollow() const { return m_follow.Get(); }
    // The camera glides to the new target from where it looks now (null: stays put).
    void SetFollow(GameObject* target);
    // Where the target stands: its group's centre when it is a target group.
    Vector3 FollowPoint() const;

    Vector3 StatePosition() const { return m_position; }
    Quaternion StateRotation() const { return m_rotation; }
    // Works out the pose for this frame.
    void UpdateState(float deltaTime);
    // Straight onto the target, skipping the glide (a cut).
    void SnapToTarget();

    // Null when its object has none.
    CameraNoise* Noise() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(Vector3 trackedPoint);

    Handle<GameObject> m_follow;
    int m_priority = 0;
    std::uint64_t m_recency = 0;
    Vector3 m_tracked;
    bool m_hasTracked = false;
    Vector3 m_position;
    Quaternion m_rotation = Quaternion::Identity();
};

} // namespace Tovel::Engine

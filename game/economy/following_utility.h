#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace Tovel {

// Where a flying piece starts or goes: a point, or an object to follow with an offset. Once the
// followed object is gone, the last known point is used, so a piece whose target was destroyed
// still lands where the target last was.
class FollowingUtility {
public:
    FollowingUtility() = default;
    // Offset zero; the position is the object's, or zero without an object.
    FollowingUtility(Engine::GameObject* transformToFollow);
    FollowingUtility(Engine::Transform& transformToFollow)
        : FollowingUtility(&transformToFollow.GetGameObject()) {}
    // The position is the object's plus the offset, or the offset itself without an object.
    FollowingUtility(Engine::GameObject* transformToFollow, Engine::Vector3 followOffset);
    FollowingUtility(Engine::Transform& transformToFollow, Engine::Vector3 followOffset)
        : FollowingUtility(&transformToFollow.GetGameObject(), followOffset) {}
    // A fixed point: no object, offset zero.
    FollowingUtility(Engine::Vector3 followPosition) : m_followPosition(followPosition) {}
    // The other's object and last position with a new offset (the position is not recomputed).
    FollowingUtility(const FollowingUtility& other, Engine::Vector3 followOffset)
        : m_transformToFollow(other.m_transformToFollow), m_followOffset(followOffset),
          m_followPosition(other.m_followPosition) {}

    // The followed object's position plus the offset, remembered; without a live object, the
    // remembered point.
    Engine::Vector3 GetPosition();

    Engine::GameObject* transformToFollow() const { return m_transformToFollow.Get(); }
    Engine::Vector3 followOffset() const { return m_followOffset; }

private:
    Engine::Handle<Engine::GameObject> m_transformToFollow;
    Engine::Vector3 m_followOffset;
    Engine::Vector3 m_followPosition;
};

} // namespace Tovel

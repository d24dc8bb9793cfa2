/*
 * Resolves the point a flying piece starts from or heads to: GetPosition re-reads a live followed
 * object and remembers the result, which stands in once the object is destroyed.
 */
#include "game/economy/following_utility.h"

namespace Tovel {

FollowingUtility::FollowingUtility(Engine::GameObject* transformToFollow)
    : m_transformToFollow(transformToFollow) {
    if (transformToFollow != nullptr) {
        m_followPosition = transformToFollow->GetTransform().GetPosition();
    }
}

FollowingUtility::FollowingUtility(Engine::GameObject* transformToFollow,
                                   Engine::Vector3 followOffset)
    : m_transformToFollow(transformToFollow), m_followOffset(followOffset),
      m_followPosition(followOffset) {
    if (transformToFollow != nullptr) {
        m_followPosition = transformToFollow->GetTransform().GetPosition() + followOffset;
    }
}

Engine::Vector3 FollowingUtility::GetPosition() {
    if (Engine::GameObject* followed = m_transformToFollow.Get()) {
        // The point is remembered with the offset already added, so the fallback must not add it
        // again.
        m_followPosition = followed->GetTransform().GetPosition() + m_followOffset;
    }
    return m_followPosition;
}

} // namespace Tovel

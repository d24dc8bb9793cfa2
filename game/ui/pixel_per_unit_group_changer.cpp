/*
 * Keeps a list of followers and has them take the group's values again on request. A follower is
 * listed once, through AddFollower or FindFollowers, and the list holds handles, so ChangeAll
 * skips a destroyed one.
 */
#include "game/ui/pixel_per_unit_group_changer.h"

#include "engine/core/game_object.h"
#include "game/ui/pixel_per_unit_follower.h"

#include <algorithm>

namespace Tovel::UI {

bool PixelPerUnitGroupChanger::IsListed(const PixelPerUnitFollower* follower) const {
    return std::any_of(m_followerList.begin(), m_followerList.end(),
                       [follower](const auto& listed) { return listed.Get() == follower; });
}

void PixelPerUnitGroupChanger::AddFollower(PixelPerUnitFollower* _follower) {
    if (_follower == nullptr || IsListed(_follower)) {
        return;
    }
    m_followerList.emplace_back(_follower);
    // The hook holds a handle to the group, as the follower can outlive it; with the group gone
    // the hook does nothing.
    Engine::Handle<PixelPerUnitGroupChanger> self(this);
    _follower->onDestroyAction = [self](PixelPerUnitFollower* follower) {
        if (PixelPerUnitGroupChanger* group = self.Get()) {
            group->RemoveFollower(follower);
        }
    };
    // Applied even when enableChangeAll is off; that switch stops ChangeAll alone.
    _follower->ChangeValues();
}

void PixelPerUnitGroupChanger::RemoveFollower(PixelPerUnitFollower* _follower) {
    // Handles that have gone empty are dropped as well, so a removal also tidies the list.
    std::erase_if(m_followerList,
                  [_follower](const auto& listed) { return !listed || listed.Get() == _follower; });
}

void PixelPerUnitGroupChanger::FindFollowers() {
    for (PixelPerUnitFollower* follower :
         GetGameObject().FindAllInChildren<PixelPerUnitFollower>(true)) {
        if (!IsListed(follower)) {
            m_followerList.emplace_back(follower);
        }
    }
}

void PixelPerUnitGroupChanger::ChangeAll() {
    if (!enableChangeAll) {
        return;
    }
    for (const auto& handle : m_followerList) {
        if (PixelPerUnitFollower* follower = handle.Get()) {
            follower->ChangeValues();
        }
    }
}

} // namespace Tovel::UI

#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace Tovel::UI {

class PixelPerUnitFollower;

// Authoring aid: one image mode and pixel density for a group of images (its followers).
class PixelPerUnitGroupChanger : public Engine::Component {
public:
    bool enableChangeAll = true;
    Engine::ImageType imgType = Engine::ImageType::Sliced;
    float mainPPU = 1.0f;
    bool preserveAspect = false;

    // Lists the follower (once), takes it off the list when it is destroyed, and applies.
    void AddFollower(PixelPerUnitFollower* _follower);
    void RemoveFollower(PixelPerUnitFollower* _follower);
    // Lists every follower below that is not listed yet (without the destroy hook).
    void FindFollowers();
    // What editing the group does: every listed follower applies, when enableChangeAll.
    void ChangeAll();

    const std::vector<Engine::Handle<PixelPerUnitFollower>>& followers() const {
        return m_followerList;
    }

private:
    bool IsListed(const PixelPerUnitFollower* follower) const;

    std::vector<Engine::Handle<PixelPerUnitFollower>> m_followerList;
};

} // namespace Tovel::UI

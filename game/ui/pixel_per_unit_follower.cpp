/*
 * Applies a group's image mode, aspect setting and pixel density to an image and its further
 * images. The getters read the group through a handle on each call and fall back to defaults when
 * it is gone: density 1, sliced, aspect not kept, changes allowed. Attach finds the group and
 * joins it, and joining for the first time calls ChangeValues.
 */
#include "game/ui/pixel_per_unit_follower.h"

#include "game/ui/pixel_per_unit_group_changer.h"

namespace Tovel::UI {

float PixelPerUnitFollower::MainPPU() const {
    const PixelPerUnitGroupChanger* group = m_mainChanger.Get();
    return group != nullptr ? group->mainPPU : 1.0f;
}

Engine::ImageType PixelPerUnitFollower::ImgType() const {
    const PixelPerUnitGroupChanger* group = m_mainChanger.Get();
    return group != nullptr ? group->imgType : Engine::ImageType::Sliced;
}

bool PixelPerUnitFollower::PreserveAspect() const {
    const PixelPerUnitGroupChanger* group = m_mainChanger.Get();
    return group != nullptr && group->preserveAspect;
}

bool PixelPerUnitFollower::EnableChangeAll() const {
    const PixelPerUnitGroupChanger* group = m_mainChanger.Get();
    return group == nullptr || group->enableChangeAll;
}

void PixelPerUnitFollower::Attach() {
    m_img = GetComponent<Engine::UiImage>();
    m_pixelPerUnitOffsetMultiplier = 0.0f;
    // Set before AddFollower, which calls ChangeValues at once: without the group the getters
    // would give their defaults.
    m_mainChanger = FindInParents<PixelPerUnitGroupChanger>(true);
    if (PixelPerUnitGroupChanger* group = m_mainChanger.Get()) {
        group->AddFollower(this);
    }
}

void PixelPerUnitFollower::ChangeValues() {
    Engine::UiImage* image = m_img.Get();
    if (image == nullptr) {
        return;
    }
    image->SetType(ImgType());
    image->SetPreserveAspect(PreserveAspect());
    // A multiplier of 2 in a group of density 4 gives 0.5.
    image->SetPixelsPerUnitMultiplier(m_pixelPerUnitOffsetMultiplier / MainPPU());
    image->SetVerticesDirty();
    // Copied from the image just written, so the density is not divided a second time.
    for (const auto& handle : m_followerImgArray) {
        if (Engine::UiImage* follower = handle.Get()) {
            follower->SetType(image->GetType());
            follower->SetPreserveAspect(image->GetPreserveAspect());
            follower->SetPixelsPerUnitMultiplier(image->GetPixelsPerUnitMultiplier());
            follower->SetVerticesDirty();
        }
    }
}

} // namespace Tovel::UI

#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <functional>
#include <vector>

namespace Tovel::UI {

class PixelPerUnitGroupChanger;

// Authoring aid: an image that takes its mode and pixel density from its group, and passes them
// on to further images.
class PixelPerUnitFollower : public Engine::Component {
public:
    std::function<void(PixelPerUnitFollower*)> onDestroyAction;
    Engine::Handle<Engine::UiImage> m_img;
    std::vector<Engine::Handle<Engine::UiImage>> m_followerImgArray;
    float m_pixelPerUnitOffsetMultiplier = 0.0f;
    Engine::Handle<PixelPerUnitGroupChanger> m_mainChanger;

    float MainPPU() const;
    Engine::ImageType ImgType() const;
    bool PreserveAspect() const;
    bool EnableChangeAll() const;

    // What adding the component does: its own image, the nearest group above, listed there.
    void Attach();
    void ChangeValues();
    // The arguments are not used: the values come from the group.
    void SetValue(Engine::ImageType /*_type*/, float /*_mainPPU*/, bool /*_preserveAspect*/) {
        ChangeValues();
    }

    void OnDestroy() override {
        if (onDestroyAction) {
            onDestroyAction(this);
        }
    }
};

} // namespace Tovel::UI

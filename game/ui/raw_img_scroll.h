#pragma once

#include "engine/canvas/raw_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// Scrolls a raw image's texture rectangle at a steady speed (texture units per second) on real
// time, so it keeps moving while the game is frozen.
class RawImgScroll final : public Engine::Component {
public:
    Engine::Handle<Engine::RawImage> _img;
    float scroolSpeedX = 2.0f;
    float startOffsetX = 0.0f;
    float scroolSpeedY = 2.0f;
    float startOffsetY = 0.0f;

    void Start() override;
    void Update() override;

private:
    double m_startTime = 0.0;
};

} // namespace Tovel::UI

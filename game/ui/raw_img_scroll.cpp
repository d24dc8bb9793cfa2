/*
 * Derives an image's texture offset each frame from the time elapsed since Start.
 */
#include "game/ui/raw_img_scroll.h"

#include "engine/core/time.h"

namespace Tovel::UI {

void RawImgScroll::Start() {
    m_startTime = GetTime().GetUnscaledTime();
}

void RawImgScroll::Update() {
    Engine::RawImage* image = _img.Get();
    if (image == nullptr) {
        return;
    }
    // The subtraction is done in double, which keeps precision on a large clock; speed 2 after
    // 0.25 seconds adds 0.5.
    const auto elapsed = static_cast<float>(GetTime().GetUnscaledTime() - m_startTime);
    const Engine::Rect current = image->GetUvRect();
    image->SetUvRect({startOffsetX + elapsed * scroolSpeedX, startOffsetY + elapsed * scroolSpeedY,
                      current.width, current.height});
}

} // namespace Tovel::UI

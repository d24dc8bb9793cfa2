#pragma once

#include "engine/core/component.h"

namespace Tovel::Engine {

// Clips the drawing and the pointer hits of everything below the object to the object's
// rectangle (its screen-aligned bounds: a rectangular scissor). Needs a graphic on the object;
// with showMaskGraphic false that graphic is not drawn but still takes pointer hits.
class Mask : public Component {
public:
    bool GetShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

private:
    bool m_showMaskGraphic = true;
};

// The same clip without a graphic of its own.
class RectMask2D : public Component {};

} // namespace Tovel::Engine

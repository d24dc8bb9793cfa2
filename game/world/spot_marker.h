#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "game/economy/pool.h"
#include "game/ui/ui_follower.h"

#include <string>

namespace Tovel {

class SpotMarker;

// The sign over a spot on the screen: the spot's word in its colour on a dark plate and, when
// the icon library has a design for the marker's shape, its icon. Kept on the screen, so it reads
// the same from any height of the camera.
class SpotMarkerDisplay : public Engine::Component, public IPooledElement {
public:
    Engine::Handle<UI::UIFollower> m_uiFollower;
    Engine::Handle<Engine::UiImage> m_icon;
    Engine::Handle<Engine::Label> m_title;

    void Show(const SpotMarker& marker);
    void OnElementWasTakenFromPool() override {}
    void OnElementWasPutInPool() override;
};

class SpotMarkerDisplayPool : public Pool<SpotMarkerDisplay, SpotMarkerDisplayPool> {};

// Puts a marker display over its object while it is active (a locked pad's sign goes with the
// pad's unlocked look).
class SpotMarker : public Engine::Component {
public:
    std::string m_title;
    // The icon's shape name in the icon library (none: the word alone).
    std::string m_iconShape;
    Engine::Color m_color = Engine::Color::White();
    // Above the object's origin, in metres.
    float m_height = 2.0f;

    SpotMarkerDisplay* display() const { return m_display.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<SpotMarkerDisplay> m_display;
};

} // namespace Tovel

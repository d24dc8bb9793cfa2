#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"

#include <limits>

namespace Tovel::UI {

// Keeps a screen-space element over a world object: each frame, after all other updates, the
// element moves to the main camera's screen point of the object plus a world offset, plus a
// pixel offset. Axes with their lerp flag set are smoothed by m_lerpSpeed per frame; the
// smoothed values survive deactivation.
class UIFollower : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> transformToFollow;
    Engine::Vector3 m_worldOffset;
    Engine::Vector2 m_pixelOffset;
    bool lerpX = false;
    bool lerpY = false;
    bool lerpZ = false;
    float m_lerpSpeed = 1.0f;

    void SetWorldOffset(Engine::Vector3 offset) { m_worldOffset = offset; }
    // x and y are kept.
    void SetPixelOffset(Engine::Vector3 offset) { m_pixelOffset = {offset.x, offset.y}; }
    void UpdateFollow(bool instant);

    void OnEnable() override { UpdateFollow(true); }
    void LateUpdate() override { UpdateFollow(false); }

    // A world point in screen pixels through the main camera (depth dropped).
    static Engine::Vector2 WorldToScreen(Engine::Vector3 world);
    // The view the world is drawn through: the scene's main camera, or the application
    // manager's mainCamera while the scene has none.
    static Engine::Camera MainView();

private:
    float m_lastX = -std::numeric_limits<float>::infinity();
    float m_lastY = -std::numeric_limits<float>::infinity();
    float m_lastZ = -std::numeric_limits<float>::infinity();
};

} // namespace Tovel::UI

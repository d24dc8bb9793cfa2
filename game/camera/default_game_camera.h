#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <string>

namespace Tovel {

// The view the game shows until the camera manager films the world: a three-quarter view from
// above and behind that glides after the player (found by name), or looks at the world's
// origin while there is none. It pulls back while a completed world asks for its new-world view.
// Needs a CameraComponent on its object.
class DefaultGameCamera final : public Engine::Component {
public:
    // A camera object of its own that survives scene loads, with the lowest priority so any
    // camera the scenes bring wins.
    static Engine::GameObject& Create(Engine::Engine& engine);

    std::string targetName = "Player";
    // From the followed point to the camera.
    Engine::Vector3 offset{0.0f, 13.0f, -10.0f};
    // The camera looks this far above the followed point.
    float lookHeight = 1.0f;
    // While the world's completion is celebrated the camera pulls back this much further.
    float newWorldOffsetScale = 1.8f;
    // How quickly the camera catches up, per second (exponential glide).
    float followSharpness = 6.0f;
    // How often a missing player is looked for again, in real seconds.
    float searchInterval = 0.5f;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The point the camera follows this frame.
    Engine::Vector3 FollowedPoint() const;

private:
    Engine::Handle<Engine::GameObject> m_target;
    float m_searchCountdown = 0.0f;
    bool m_placed = false;
    bool m_newWorldView = false;
    Engine::Connection m_newWorldConnection;
};

} // namespace Tovel

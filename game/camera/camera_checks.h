#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel {

class FXManager;

// Keys that play the camera's moves on demand, to judge them in a window or a scripted run:
// F9 a hard shake, F10 the trading post nearest the player shown for two seconds.
class CameraChecks final : public Engine::Component {
public:
    static constexpr float ShowSeconds = 2.0f;

    Engine::Handle<FXManager> fx;

    void Update() override;

private:
    void ShowNearestPost();
};

} // namespace Tovel

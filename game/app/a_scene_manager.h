#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <string_view>

namespace Tovel {

// The manager of one scene: the glue between gameplay and the ad agent, and the scene's access
// to its UI. Each scene has exactly one.
class ASceneManager : public Engine::Component {
public:
    enum class Scene { InitScene = 0, MainScene = 1 };
    static std::string_view SceneName(Scene scene);

    static inline Engine::Event<> onSceneReady;

    // Registers itself with the application manager; a scene opened without the start-up scene
    // sends the game back to it.
    void Awake() override;

    // Asks the ad agent for its banner when the game's ad switches allow it.
    void ShowBanner();
    void HideBanner();
    void SetSceneReady() { onSceneReady.Raise(); }
    virtual void OnQuit() {}
};

} // namespace Tovel

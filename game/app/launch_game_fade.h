#pragma once

#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

namespace Tovel {

// The veil that hides the main scene until its first level is in. On every level load (world
// travel too, since it stays subscribed while inactive) it hands over to the fade manager: a
// black screen, then a reveal once the game data are ready.
class LaunchGameFade : public Engine::Component {
public:
    explicit LaunchGameFade(Engine::UiImage* image);

    // The veil's own canvas, covering the screen.
    static Engine::Template VeilTemplate();

    void Awake() override;

private:
    void OnLevelLoaded();
    void Init();
    void OnComplete();

    Engine::Handle<Engine::UiImage> m_img;
    Engine::Connection m_levelLoadedConnection;
};

} // namespace Tovel

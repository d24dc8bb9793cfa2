#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/image_geometry.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"

namespace Tovel {

// The start-up scene's loading screen: it loads the main scene in the background with a
// progress bar, stays on top through the scene load, and once the first world is in (the game
// manager's levelLoaded / onLevelLoaded) fades away and destroys itself.
class SceneLoading : public Engine::Component {
public:
    // Seconds the bar takes to reach a new fill, and the screen to fade away.
    static constexpr float FillDuration = 0.3f;
    static constexpr float FadeAwayDuration = 0.1f;

    // What the screen's tree gives the component.
    struct Parts {
        Engine::UiImage* loadingFillImage = nullptr;
        Engine::GameObject* camera = nullptr;
        Engine::CanvasGroup* canvasGroup = nullptr;
        Engine::UiImage* logoImage = nullptr;
        Engine::Sprite iosLogo;
        Engine::Sprite androidLogo;
    };
    explicit SceneLoading(const Parts& parts);

    // The whole screen: its canvas, logo, progress bar and camera object.
    static Engine::Template LoadingScreenTemplate();

    void Awake() override;
    void OnDestroy() override;

    // Moves the bar to `fill` (0..1) over FillDuration.
    void SetFillAmount(float fill);
    // The first world is in: the screen goes once the bar has arrived.
    void OnDataInitEnded();
    void OnProgressDone();

    const Engine::Tween& fillTween() const { return m_tween; }

private:
    Engine::Routine LoadRoutine();

    Engine::Handle<Engine::UiImage> m_loadingFillImage;
    Engine::Handle<Engine::GameObject> m_camera;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::UiImage> m_logoImage;
    Engine::Sprite m_iosLogo;
    Engine::Sprite m_androidLogo;
    Engine::Tween m_tween;
    Engine::Connection m_levelLoadedConnection;
};

} // namespace Tovel

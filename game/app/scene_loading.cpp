/*
 * Builds the loading screen and runs it from wake-up to its own destruction. Awake starts
 * LoadRoutine, which feeds the main scene's load progress to the fill tween, then waits for the
 * first level through a flag or an event. Both routes reach OnDataInitEnded, which lets the last
 * fill tween finish before OnProgressDone fades the canvas group and destroys the object. m_tween
 * holds the current fill tween, and its state decides whether that fade starts at once or later.
 */
#include "game/app/scene_loading.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "game/app/a_scene_manager.h"
#include "game/app/game_manager.h"
#include "game/ui/canvas_builder.h"

namespace Tovel {

namespace {

// Above every other canvas: the loading screen hides the main scene while it is built.
constexpr int kLoadingScreenSortingOrder = 1000;

} // namespace

SceneLoading::SceneLoading(const Parts& parts)
    : m_loadingFillImage(parts.loadingFillImage), m_camera(parts.camera),
      m_canvasGroup(parts.canvasGroup), m_logoImage(parts.logoImage), m_iosLogo(parts.iosLogo),
      m_androidLogo(parts.androidLogo) {}

Engine::Template SceneLoading::LoadingScreenTemplate() {
    return Engine::Template("LoadingScreen", [](Engine::GameObject& root) {
        UI::MakeOverlayCanvas(root, kLoadingScreenSortingOrder);
        Parts parts;
        parts.canvasGroup = root.GetComponent<Engine::CanvasGroup>();
        UI::AddColorImage(UI::CreateStretchedElement(root, "Background"),
                          Engine::Color{0.36f, 0.62f, 0.33f, 1.0f});
        parts.logoImage = &UI::AddColorImage(
            UI::CreateCentredElement(root, "Logo", {240.0f, 240.0f}), Engine::Color::White());
        Engine::GameObject& bar = UI::CreateCentredElement(root, "LoadingBar", {480.0f, 28.0f});
        bar.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0.0f, -220.0f});
        UI::AddColorImage(bar, Engine::Color{0.0f, 0.0f, 0.0f, 0.35f});
        Engine::UiImage& fill =
            UI::AddColorImage(UI::CreateStretchedElement(bar, "Fill"), Engine::Color::White());
        fill.SetType(Engine::ImageType::Filled);
        fill.SetFillMethod(Engine::ImageFillMethod::Horizontal);
        parts.loadingFillImage = &fill;
        parts.camera = &root.CreateChild("LoadingCamera");
        root.AddComponent<SceneLoading>(parts);
    });
}

void SceneLoading::Awake() {
    if (Engine::UiImage* logo = m_logoImage.Get()) {
        logo->SetSprite(m_androidLogo);
    }
    // The main scene replaces the current one, so without this the object and its running routine
    // would go with the start-up scene.
    Engine::KeepAcrossScenes(GetGameObject());
    StartRoutine(LoadRoutine());
}

Engine::Routine SceneLoading::LoadRoutine() {
    // Empty at once (no tween), so the bar grows from nothing as the scene loads.
    if (Engine::UiImage* image = m_loadingFillImage.Get()) {
        image->SetFillAmount(0.0f);
    }
    co_await Engine::NextFrame{};
    const Engine::SceneLoadOperation load =
        GetEngine().LoadSceneAsync(ASceneManager::SceneName(ASceneManager::Scene::MainScene));
    while (!load.IsDone()) {
        SetFillAmount(load.GetProgress());
        co_await Engine::NextFrame{};
    }
    // The loop ends without showing the last step, so the full bar is asked for here; this is the
    // tween OnDataInitEnded waits for.
    SetFillAmount(1.0f);
    // The level may have loaded before this line runs, and an event already raised would not be
    // heard, so the flag is checked before connecting.
    if (GameManager::levelLoaded) {
        OnDataInitEnded();
    } else {
        m_levelLoadedConnection = GameManager::onLevelLoaded.Connect([this] { OnDataInitEnded(); });
    }
}

void SceneLoading::SetFillAmount(float fill) {
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    // LoadRoutine calls this every frame, so the earlier tween has to go or several would write
    // the fill together. With the bar at 0.2 and progress at 0.5, the new tween runs from 0.2 to
    // 0.5 over 0.3 seconds, unless the next call replaces it.
    m_tween.Kill();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        tweens.KillByTarget(group);
    }
    Engine::UiImage* image = m_loadingFillImage.Get();
    if (image == nullptr) {
        // An empty tween is not active, so OnDataInitEnded goes straight on when there is no bar.
        m_tween = {};
        return;
    }
    const Engine::Handle<Engine::UiImage> target(image);
    m_tween = tweens
                  .To([target] { return target->GetFillAmount(); },
                      [target](float value) { target->SetFillAmount(value); }, fill, FillDuration)
                  .Tag(image)
                  .BindTo(*image)
                  .KeepWhenDone();
}

void SceneLoading::OnDataInitEnded() {
    // Once: a later level load (world travel) finds the screen already going.
    m_levelLoadedConnection.Disconnect();
    if (Engine::GameObject* camera = m_camera.Get()) {
        camera->SetActive(false);
    }
    if (!m_tween.IsActive() || m_tween.IsComplete()) {
        OnProgressDone();
    } else {
        m_tween.OnComplete([this] { OnProgressDone(); });
    }
}

void SceneLoading::OnProgressDone() {
    // The fill tween was made with KeepWhenDone, so it is still held after finishing and is ended
    // here.
    m_tween.Kill();
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group == nullptr) {
        Engine::Destroy(GetGameObject());
        return;
    }
    const Engine::Handle<Engine::CanvasGroup> target(group);
    Engine::TweenSystem::Of(GetEngine())
        .To([target] { return target->GetAlpha(); },
            [target](float alpha) { target->SetAlpha(alpha); }, 0.0f, FadeAwayDuration)
        .Tag(group)
        .BindTo(*this)
        .OnComplete([this] { Engine::Destroy(GetGameObject()); });
}

void SceneLoading::OnDestroy() {
    m_tween.Kill();
    m_levelLoadedConnection.Disconnect();
}

} // namespace Tovel

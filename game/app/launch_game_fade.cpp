/*
 * Covers the screen in black from Awake until a level is loaded, then passes the cover to the fade
 * manager. Each onLevelLoaded clears the veil's image, shows the fade manager's black screen and,
 * once the game data are ready, fades that out. When the fade ends the veil's object is switched
 * off.
 */
#include "game/app/launch_game_fade.h"

#include "engine/core/game_object.h"
#include "game/app/application_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/ui/canvas_builder.h"

namespace Tovel {

namespace {

// Over the fade manager's canvas, under the loading screen.
constexpr int kVeilSortingOrder = 950;

} // namespace

LaunchGameFade::LaunchGameFade(Engine::UiImage* image) : m_img(image) {}

Engine::Template LaunchGameFade::VeilTemplate() {
    return Engine::Template("LaunchGameFade", [](Engine::GameObject& root) {
        UI::MakeOverlayCanvas(root, kVeilSortingOrder);
        Engine::UiImage& image =
            UI::AddColorImage(UI::CreateStretchedElement(root, "Veil"), Engine::Color::Black());
        root.AddComponent<LaunchGameFade>(&image);
    });
}

void LaunchGameFade::Awake() {
    if (Engine::UiImage* image = m_img.Get()) {
        Engine::Color color = image->GetColor();
        color.a = 1.0f;
        image->SetColor(color);
    }
    m_levelLoadedConnection = GameManager::onLevelLoaded.Connect([this] { OnLevelLoaded(); });
}

void LaunchGameFade::OnLevelLoaded() {
    // Clearing the veil and showing the other black screen happen in one call, so no frame is
    // drawn between them with the scene uncovered.
    if (Engine::UiImage* image = m_img.Get()) {
        image->SetColor(Engine::Color::Clear());
    }
    FadeManager::ShowBlackScreen();
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<LaunchGameFade>(this)] {
        if (LaunchGameFade* veil = self.Get()) {
            veil->Init();
        }
    });
}

void LaunchGameFade::Init() {
    FadeManager::FadeOut(
        ApplicationManager::isInitialized() ? ApplicationManager::config().ui.fadeTransitionDelay
                                            : 0.0f,
        [self = Engine::Handle<LaunchGameFade>(this)] {
            if (LaunchGameFade* veil = self.Get()) {
                veil->OnComplete();
            }
        },
        true);
}

void LaunchGameFade::OnComplete() {
    GetGameObject().SetActive(false);
}

} // namespace Tovel

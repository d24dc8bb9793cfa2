#include "game/app/game_interface.h"

#include "game/economy/currency_pools.h"
#include "game/economy/money_top_canvas.h"
#include "game/prefabs/game_screens_prefab.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/screens/game_panel.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/processing_popup.h"

namespace Tovel {

namespace {

// A layer of the interface over the whole canvas, with the group that fades it.
Engine::CanvasGroup& Layer(Engine::GameObject& canvas, const char* name) {
    return UI::CreateStretchedElement(canvas, name).AddComponent<Engine::CanvasGroup>();
}

} // namespace

GameInterface BuildGameInterface(Engine::Scene& scene) {
    // Under the interface: the indicators, panels and bubbles over the world's spots.
    Prefabs::BuildWorldDisplayPools(scene.CreateGameObject("WorldDisplaysCanvas"));
    Engine::GameObject& canvas = scene.CreateGameObject("UICanvas");
    // Woken once its screens are in: the UI manager files them at its creation.
    canvas.SetActive(false);
    UI::MakeOverlayCanvas(canvas, 0);
    UI::AddScreenShapeScale(canvas);
    MainSceneUIManager& ui = canvas.AddComponent<MainSceneUIManager>();
    Engine::CanvasGroup& panels = Layer(canvas, "PanelLayer");
    Engine::CanvasGroup& topCanvases = Layer(canvas, "TopCanvasLayer");
    Engine::CanvasGroup& popups = Layer(canvas, "PopupLayer");
    ui.SetLayers(&panels, &topCanvases, &popups);
    GamePanel& gamePanel =
        Prefabs::BuildGameScreens(ui, panels.GetGameObject(), popups.GetGameObject());
    ui.AddTopCanvas(MoneyTopCanvas::Create(topCanvases.GetGameObject()));
    // Over the bar: the icons that fly to and from its counters.
    BuildFlyingCurrencyPools(scene, canvas);
    Engine::GameObject& busy = UI::CreateStretchedElement(canvas, "ProcessingPopup");
    UI::AddColorImage(busy, Engine::Color{0.0f, 0.0f, 0.0f, 0.5f});
    ui.SetProcessingPopup(&busy.AddComponent<UI::ProcessingPopup>());
    busy.SetActive(false);
    // Bottom-left: the top of the screen belongs to the currency bar. Shown only while the
    // saved settings ask for it.
    Engine::GameObject& fps = UI::CreateAnchoredElement(canvas, "FpsCounter", {0.0f, 0.0f},
                                                        {16.0f, 16.0f}, {200.0f, 32.0f})
                                  .GetGameObject();
    ui.SetFpsCounterText(
        &UI::AddLabel(fps, {}, 26.0f, Engine::Color::White(), Engine::TextAnchor::LowerLeft));
    fps.SetActive(false);
    canvas.SetActive(true);
    return {&ui, &gamePanel};
}

} // namespace Tovel

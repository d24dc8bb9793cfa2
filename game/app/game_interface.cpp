#include "game/app/game_interface.h"

#include "game/app/application_manager.h"
#include "game/economy/currency_pools.h"
#include "game/economy/money_top_canvas.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/processing_popup.h"

namespace Tovel {
namespace {

// Stands in for the game panel until the main scene's interface is built. Like the game panel,
// it shows the currency bar when it opens, as the configuration asks.
class FirstPanelPlaceholder final : public UI::AUIPanel {
public:
    void OnEnable() override {
        UI::AUIManager* ui = UIManager();
        if (ui == nullptr || !GameConfig::IsInitialized()) {
            return;
        }
        if (ApplicationManager::config().ui.showCurrencyTopCanvas) {
            ui->ShowTopCanvas<MoneyTopCanvas>();
        } else {
            ui->HideTopCanvas<MoneyTopCanvas>();
        }
    }
};

} // namespace

GameInterface BuildGameInterface(Engine::Scene& scene) {
    // Under the interface: the indicators, panels and bubbles over the world's spots.
    Prefabs::BuildWorldDisplayPools(scene.CreateGameObject("WorldDisplaysCanvas"));
    Engine::GameObject& canvas = scene.CreateGameObject("UICanvas");
    UI::MakeOverlayCanvas(canvas, 0);
    UI::AddScreenShapeScale(canvas);
    UI::AUIManager& ui = canvas.AddComponent<MainSceneUIManager>();
    FirstPanelPlaceholder& panel =
        UI::CreateStretchedElement(canvas, "FirstPanel").AddComponent<FirstPanelPlaceholder>();
    // Panels are authored inactive; the UI manager opens them.
    panel.GetGameObject().SetActive(false);
    ui.AddPanel(panel);
    ui.AddTopCanvas(MoneyTopCanvas::Create(canvas));
    // Over the bar: the icons that fly to and from its counters.
    BuildFlyingCurrencyPools(scene, canvas);
    Engine::GameObject& busy = UI::CreateStretchedElement(canvas, "ProcessingPopup");
    UI::AddColorImage(busy, Engine::Color{0.0f, 0.0f, 0.0f, 0.5f});
    ui.SetProcessingPopup(&busy.AddComponent<UI::ProcessingPopup>());
    busy.SetActive(false);
    return {&ui, &panel};
}

} // namespace Tovel

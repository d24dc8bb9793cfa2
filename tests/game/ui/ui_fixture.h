#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/a_ui_top_canvas.h"
#include "game/ui/processing_popup.h"
#include "tests/support/engine_fixture.h"

#include <string>

namespace Tovel::Testing {

// A manager that counts the times the back action leaves the root panel.
class TestUIManager : public UI::AUIManager {
public:
    int leftRoot = 0;

protected:
    void OnLeaveRootPanel() override { ++leftRoot; }
};

// Stand-ins named apart from the game's own panels, which a test built with them may see too.
class StandGamePanel : public UI::AUIPanel {};
class StandShopPanel : public UI::AUIPanel {};
class StandSettingsPanel : public UI::AUIPanel {};
// A panel that refuses the back action unless forced.
class StickyPanel : public UI::AUIPanel {
public:
    bool OnBackAction() override { return false; }
};

class PopupA : public UI::AClosablePopup {};
class PopupB : public UI::AClosablePopup {};
class PopupC : public UI::AClosablePopup {};
// Not closable by the back key or CloseActivePopup(false).
class LockedPopup : public UI::AUIPopup {};

class CurrencyBar : public UI::AUITopCanvas {};

// A canvas with a UI manager holding the screens the test adds, authored inactive like the
// scene's, then woken. Input goes through the engine's input system.
class UIFixture : public EngineFixture {
protected:
    UIFixture() {
        // The input system first, so the canvas system reads this frame's input.
        Engine::InputSystem::Of(GetEngine());
        canvasObject = &GetEngine().CreateGameObject("UICanvas");
        canvasObject->SetActive(false);
        canvasObject->AddComponent<Engine::Canvas>();
        Engine::EnsureRectTransform(*canvasObject);
        ui = &canvasObject->AddComponent<TestUIManager>();
    }

    template <typename T>
    T& Screen(const std::string& name) {
        Engine::GameObject& object = canvasObject->CreateChild(name);
        object.SetActive(false);
        Engine::EnsureRectTransform(object);
        return object.AddComponent<T>();
    }
    template <typename T>
    T& Panel(const std::string& name) {
        T& panel = Screen<T>(name);
        ui->AddPanel(panel);
        return panel;
    }
    template <typename T>
    T& Popup(const std::string& name) {
        T& popup = Screen<T>(name);
        // A blocker, so CanClick tells whether the show has finished.
        Engine::GameObject& blocker = popup.GetGameObject().CreateChild("Blocker");
        popup.SetBlockClickObject(&blocker);
        ui->AddPopup(popup);
        return popup;
    }
    UI::ProcessingPopup& Busy() {
        UI::ProcessingPopup& busy = Screen<UI::ProcessingPopup>("ProcessingPopup");
        ui->SetProcessingPopup(&busy);
        return busy;
    }
    void Wake() { canvasObject->SetActive(true); }

    static bool Active(const Engine::Component& c) { return c.GetGameObject().IsActiveSelf(); }
    void PressBack() {
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, true);
        Step();
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, false);
        Step();
    }

    Engine::GameObject* canvasObject = nullptr;
    TestUIManager* ui = nullptr;
};

} // namespace Tovel::Testing

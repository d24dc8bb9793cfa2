/*
 * Checks the order in which the Escape key works through the main scene's UI: it closes the popup
 * in front, then returns to the previous panel, and at the root panel opens the leave question,
 * whose accept button requests the quit. The fixture assembles a small canvas by hand, with two
 * bare panels, a bare closable popup and the real leave popup. Key presses go through the engine's
 * input system, and each is followed by half a second for the transition.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input_system.h"
#include "game/screens/leave_game_popup.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/ui/a_closable_popup.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

// These types add nothing to their bases. They exist because the manager finds panels and popups
// by type, so each screen needs a type of its own.
class HomePanel final : public UI::AUIPanel {};
class OtherPanel final : public UI::AUIPanel {};
class AskPopup final : public UI::AClosablePopup {};

class MainSceneUIManagerTest : public Testing::EngineFixture {
protected:
    MainSceneUIManagerTest() {
        Engine::InputSystem::Of(GetEngine());
        Engine::GameObject& canvas = GetEngine().CreateGameObject("UICanvas");
        // The canvas stays inactive until the screens are registered and the accept button is
        // wired, so the manager does not start on a half-built set.
        canvas.SetActive(false);
        canvas.AddComponent<Engine::Canvas>();
        Engine::EnsureRectTransform(canvas);
        ui = &canvas.AddComponent<MainSceneUIManager>();
        ui->AddPanel(Screen<HomePanel>(canvas, "Home"));
        ui->AddPanel(Screen<OtherPanel>(canvas, "Other"));
        ui->AddPopup(Screen<AskPopup>(canvas, "Ask"));
        leave = &Screen<LeaveGamePopup>(canvas, "Leave");
        Engine::GameObject& quit = leave->GetGameObject().CreateChild("Quit");
        Engine::EnsureRectTransform(quit);
        accept = &quit.AddComponent<UI::PushButton>();
        leave->SetAcceptButton(accept);
        ui->AddPopup(*leave);
        canvas.SetActive(true);
        ui->OpenPanel<HomePanel>(0.0f, false, true, false, false, true);
        Advance(0.5);
    }
    template <typename T>
    static T& Screen(Engine::GameObject& canvas, const char* name) {
        Engine::GameObject& object = canvas.CreateChild(name);
        // Made inactive before the component is added, so a screen is hidden until the manager
        // opens it.
        object.SetActive(false);
        Engine::EnsureRectTransform(object);
        return object.AddComponent<T>();
    }
    void PressBack() {
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, true);
        Step();
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, false);
        Advance(0.5);
    }
    bool Leaving() { return GetEngine().IsQuitRequested(); }

    MainSceneUIManager* ui = nullptr;
    LeaveGamePopup* leave = nullptr;
    UI::PushButton* accept = nullptr;
};

TEST_F(MainSceneUIManagerTest, EscapeClosesThePopupThenGoesBackThenAsksBeforeLeavingFromTheRoot) {
    // Builds three layers, home, other panel and popup, which the key presses below peel off one
    // at a time.
    ui->OpenPanel<OtherPanel>(0.0f, false, true, false, false, true);
    ui->OpenPopup<AskPopup>(0.0f, false);
    Advance(0.5);

    PressBack();
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<OtherPanel>());

    PressBack();
    EXPECT_EQ(ui->currentPanel(), ui->GetPanel<HomePanel>());
    EXPECT_FALSE(Leaving());

    PressBack();
    EXPECT_EQ(ui->activePopup(), leave) << "the root panel asks first";
    EXPECT_FALSE(Leaving());

    // Escape on the leave question means no, so the quit must still not be requested. The question
    // is then opened once more to test the accept button.
    PressBack();
    EXPECT_EQ(ui->activePopup(), nullptr) << "going back again declines";
    EXPECT_FALSE(Leaving());

    PressBack();
    ASSERT_EQ(ui->activePopup(), leave);
    accept->OnClick();
    EXPECT_TRUE(Leaving()) << "confirming leaves the game";
}

} // namespace
} // namespace Tovel

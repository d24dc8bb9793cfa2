#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Testing {
namespace {

// The back key closes, in this order and one per press: the busy overlay, the active popup
// (when closable), the current panel (back to the previous one, or leaving at the root).
class BackActionTest : public UIFixture {
protected:
    BackActionTest() {
        Panel<StandGamePanel>("Game");
        shop = &Panel<StandShopPanel>("Shop");
        popup = &Popup<PopupA>("A");
        locked = &Popup<LockedPopup>("Locked");
        busy = &Busy();
        Wake();
        ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
        ui->OpenPanel<StandShopPanel>(0.0f, false, true, false, false, true);
        Advance(0.45);
    }

    StandShopPanel* shop = nullptr;
    PopupA* popup = nullptr;
    LockedPopup* locked = nullptr;
    UI::ProcessingPopup* busy = nullptr;
};

TEST_F(BackActionTest, BusyOverlayThenPopupThenPanel) {
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->OpenProcessingPopup("Loading ad");
    EXPECT_EQ(busy->message(), "Loading ad");
    Advance(0.45);

    PressBack();
    EXPECT_FALSE(Active(*busy));
    EXPECT_EQ(ui->activePopup(), popup) << "one step per press";
    EXPECT_FALSE(popup->IsHiding());

    PressBack();
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_TRUE(popup->IsHiding());
    EXPECT_EQ(ui->currentPanel(), shop);
    Advance(0.45);

    PressBack();
    EXPECT_TRUE(shop->IsHiding());
    EXPECT_EQ(ui->currentPanel(), ui->rootPanel());
    EXPECT_EQ(ui->leftRoot, 0);

    PressBack();
    EXPECT_EQ(ui->leftRoot, 1);
}

TEST_F(BackActionTest, NonClosablePopupMakesBackDoNothing) {
    ui->OpenPopup<LockedPopup>(0.0f, false);
    for (const bool force : {false, true}) {
        ui->Back(force);
        EXPECT_EQ(ui->activePopup(), locked);
        EXPECT_EQ(ui->currentPanel(), shop);
        EXPECT_FALSE(shop->IsHiding());
    }
}

TEST_F(BackActionTest, MissingCurrentPanelIsLoggedAndSkipped) {
    // A second manager whose first panel has not opened yet.
    Engine::GameObject& other = GetEngine().CreateGameObject("Other");
    auto& empty = other.AddComponent<TestUIManager>();
    empty.Back(false);
    empty.ReOpenPreviousPanel();
    EXPECT_TRUE(GetLog().Contains("No current panel", Engine::LogLevel::Warning));
    EXPECT_EQ(empty.leftRoot, 0);
}

} // namespace
} // namespace Tovel::Testing

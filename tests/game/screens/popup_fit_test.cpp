/*
 * Opens the game's popups at four screen shapes and checks that their buttons and labels stay
 * within the screen edges. The upgrade popup is opened once at the pad and kept open while the
 * screen is resized; the others are opened and closed anew at each shape. The consent card is
 * switched on and off directly, since it does not belong to the UI manager. Every resize or
 * opening is followed by a wait, because the rectangles are only worth measuring once layout and
 * animation have settled.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "game/screens/ad_popup.h"
#include "game/screens/gdpr_popup.h"
#include "game/screens/interact_popup.h"
#include "game/screens/item_unlock_popup.h"
#include "game/screens/leave_game_popup.h"
#include "game/screens/main_scene_prompts.h"
#include "game/screens/network_alert_popup.h"
#include "game/screens/offline_earning_popup.h"
#include "game/screens/rating_popup.h"
#include "game/ui/push_button.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel::Testing {
namespace {

class PopupFitTest : public GameScreensFixture {
protected:
    // Every button and text the popup shows lies inside the screen (a pixel of rounding aside).
    void ExpectInside(const Engine::GameObject& root, const std::string& what,
                      Engine::Vector2 screen) {
        std::vector<const Engine::RectTransform*> shown;
        for (const UI::PushButton* button : root.FindAllInChildren<UI::PushButton>()) {
            shown.push_back(button->GetGameObject().GetComponent<Engine::RectTransform>());
        }
        for (const Engine::Label* label : root.FindAllInChildren<Engine::Label>()) {
            shown.push_back(label->GetGameObject().GetComponent<Engine::RectTransform>());
        }
        // An empty list would let the loop below pass without checking anything. The assertion
        // leaves only this helper, so the test goes on to the next popup.
        ASSERT_FALSE(shown.empty()) << what;
        for (const Engine::RectTransform* rect : shown) {
            const Engine::Rect r = rect->GetScreenRect();
            const std::string where = rect->GetGameObject().GetName() + " of " + what;
            EXPECT_GE(r.x, -1.0f) << where;
            EXPECT_GE(r.y, -1.0f) << where;
            // The right edge is position plus width. On a screen 720 wide, a rectangle at -0.5
            // with width 721 ends at 720.5 and passes; one ending at 721.5 fails.
            EXPECT_LE(r.x + r.width, screen.x + 1.0f) << where;
            EXPECT_LE(r.y + r.height, screen.y + 1.0f) << where;
        }
    }
};

// From a phone held upright (9:21) to a wide window (21:9), every popup fits the screen whole.
TEST_F(PopupFitTest, EveryPopupFitsEveryScreenShape) {
    // Five upgrades fill the popup with several rows, which makes it harder to fit than a single
    // one would.
    std::vector<const UpgradeAsset*> upgrades;
    for (int i = 0; i < 5; ++i) {
        upgrades.push_back(&MakeUpgrade("Fit " + std::to_string(i)));
    }
    GDPRPopup* consent = ui->GetGameObject().GetComponent<MainScenePrompts>()->m_gdprPopup.Get();
    ASSERT_NE(consent, nullptr);
    // Called again for each shape, so the pointers are looked up afresh. The name beside each
    // popup goes into the failure message.
    const auto popups = [this]() -> std::vector<std::pair<std::string, UI::AUIPopup*>> {
        return {{"ad", ui->GetPopup<AdPopup>()},
                {"item unlock", ui->GetPopup<ItemUnlockPopup>()},
                {"leave", ui->GetPopup<LeaveGamePopup>()},
                {"offline earning", ui->GetPopup<OfflineEarningPopup>()},
                {"offline notice", ui->GetPopup<OfflineEarningNotificationPopup>()},
                {"rating", ui->GetPopup<RatingPopup>()},
                {"network alert", ui->GetPopup<NetworkAlertPopup>()},
                {"interact", ui->GetPopup<InteractPopup>()}};
    };
    // The first two are 9:16 and 16:9. The last two are the extremes: 1080 by 2520 is 9:21 and
    // 2520 by 1080 is 21:9.
    const std::vector<Engine::Vector2> screens{
        {720, 1280}, {1280, 720}, {1080, 2520}, {2520, 1080}};
    const auto shapeOf = [](Engine::Vector2 screen) {
        return std::to_string(static_cast<int>(screen.x)) + "x" +
               std::to_string(static_cast<int>(screen.y));
    };
    // The upgrade popup stays open while the window changes shape under it.
    OpenAtPad(upgrades);
    ASSERT_TRUE(popup->GetGameObject().IsActiveInHierarchy());
    for (const Engine::Vector2 screen : screens) {
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize(screen);
        Advance(0.5);
        ExpectInside(popup->GetGameObject(), "upgrade at " + shapeOf(screen), screen);
    }
    // The upgrade popup has to be gone before the others take their turn as the active popup.
    ui->CloseActivePopup(true);
    Advance(1.0);
    for (const Engine::Vector2 screen : screens) {
        const std::string shape = shapeOf(screen);
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize(screen);
        Advance(0.5);
        for (const auto& [name, shown] : popups()) {
            ASSERT_NE(shown, nullptr) << name;
            ui->OpenPopup(*shown, 0.0f, true);
            // Longer than the wait after a resize, because the popup also has to finish its
            // opening animation before it is measured.
            Advance(1.5);
            ExpectInside(shown->GetGameObject(), name + " at " + shape, screen);
            ui->CloseActivePopup(true);
            Advance(1.0);
        }
        consent->GetGameObject().SetActive(true);
        Advance(0.5);
        ExpectInside(consent->GetGameObject(), "consent at " + shape, screen);
        // Hidden again before the next shape, so the card is not left lying over the popups opened
        // there.
        consent->GetGameObject().SetActive(false);
    }
}

} // namespace
} // namespace Tovel::Testing

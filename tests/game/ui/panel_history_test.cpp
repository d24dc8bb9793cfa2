/*
 * Tests how a UI manager moves between panels and how one panel animates in and out. The first
 * group opens a root panel, then checks the current panel, the history of earlier panels and the
 * active objects after each open, close or back request. The second group gives a single panel a
 * fading, sliding container and follows it through delays, interruptions and instant changes.
 * Panels have to be created and configured before the fixture is woken. Advances of 0.45 s let a
 * 0.4 s animation finish, while shorter ones look inside it.
 */
#include "game/app/fade_manager.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Testing {
namespace {

class PanelHistoryTest : public UIFixture {
protected:
    // The arguments after the type are the delay, instant, keep history, additive, a flag that
    // stays false in this file, and simultaneous. Opening the game panel first makes it the root,
    // and the advance lets its show finish so that no test starts in the middle of an animation.
    PanelHistoryTest() {
        game = &Panel<StandGamePanel>("Game");
        shop = &Panel<StandShopPanel>("Shop");
        settings = &Panel<StandSettingsPanel>("Settings");
        sticky = &Panel<StickyPanel>("Sticky");
        Wake();
        ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
        Advance(0.45);
    }
    // The calls the game's screens make.
    void OpenAdditive(const std::type_info& type) {
        ui->OpenPanel(type, 0.0f, false, true, true, false, true);
    }
    void OpenReplacing(const std::type_info& type, bool simultaneous) {
        ui->OpenPanel(type, 0.0f, false, true, false, false, simultaneous);
    }

    StandGamePanel* game = nullptr;
    StandShopPanel* shop = nullptr;
    StandSettingsPanel* settings = nullptr;
    StickyPanel* sticky = nullptr;
};

TEST_F(PanelHistoryTest, FirstPanelOpenedIsTheRoot) {
    EXPECT_EQ(ui->rootPanel(), game);
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_TRUE(Active(*game));
    EXPECT_FALSE(Active(*shop));
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
}

TEST_F(PanelHistoryTest, OpenWithFadeSwapsPanelsBehindTheBlackScreen) {
    // The fade state belongs to the class and outlives a single test, so it is reset before use
    // and again at the end. The callback set below also refers to local variables of this test.
    FadeManager::ResetClassState();
    GetEngine().Instantiate(FadeManager::FadeManagerTemplate(false));
    int fadedBack = 0;
    int actions = 0;
    bool shopOpenDuringAction = false;
    FadeManager::onFadeOutFinishedAction = [&] {
        ++fadedBack;
    };
    StandShopPanel* returned = ui->OpenPanelWithFade<StandShopPanel>(
        [&] {
            ++actions;
            shopOpenDuringAction = Active(*shop);
        },
        0.0f, true, true);
    // The panel pointer comes back at once although the swap is still to come, so a caller must
    // not take it as proof that the panel is open. The custom action runs after the swap, which is
    // why it already sees the shop active.
    EXPECT_EQ(returned, shop);
    EXPECT_FALSE(Active(*shop)) << "not before the screen is black";
    EXPECT_EQ(ui->currentPanel(), game);
    Advance(3.0);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(shopOpenDuringAction);
    EXPECT_EQ(ui->currentPanel(), shop);
    EXPECT_FALSE(Active(*game)) << "closed at once behind the black screen";
    ASSERT_EQ(ui->previousPanels().Count(), 1u);
    EXPECT_EQ(ui->previousPanels()[0], UI::AUIManager::Key(typeid(StandGamePanel)));
    EXPECT_EQ(fadedBack, 1) << "the screen is revealed again";
    FadeManager::ResetClassState();
}

TEST_F(PanelHistoryTest, AdditiveKeepsThePanelUnderneathAndBackDoesNotReshowIt) {
    OpenAdditive(typeid(StandSettingsPanel));
    EXPECT_TRUE(Active(*game));
    EXPECT_TRUE(Active(*settings));
    EXPECT_TRUE(ui->HasMultiplePanelsOpen());
    EXPECT_EQ(ui->currentPanel(), settings);
    ASSERT_EQ(ui->previousPanels().Count(), 1u);
    EXPECT_EQ(ui->previousPanels()[0], UI::AUIManager::Key(typeid(StandGamePanel)));
    Advance(0.45);

    // Back looks at whether the previous panel is still active: here it never closed, so it
    // becomes current without a second show animation. Its history entry is removed at once, while
    // the settings panel is still fading out.
    ui->Back(false);
    EXPECT_TRUE(settings->IsHiding());
    EXPECT_FALSE(game->IsShowing()) << "still active underneath: not shown again";
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
    Advance(0.45);
    EXPECT_FALSE(Active(*settings));
    EXPECT_TRUE(Active(*game));
}

TEST_F(PanelHistoryTest, SimultaneousReplacementHidesAndShowsAtOnceAndBackReopens) {
    OpenReplacing(typeid(StandShopPanel), true);
    EXPECT_TRUE(game->IsHiding());
    EXPECT_TRUE(shop->IsShowing());
    Advance(0.45);
    EXPECT_FALSE(Active(*game));
    EXPECT_TRUE(Active(*shop));

    ui->Back(false);
    EXPECT_TRUE(shop->IsHiding());
    EXPECT_TRUE(Active(*game));
    EXPECT_TRUE(game->IsShowing()) << "closed behind the shop, so shown again";
    EXPECT_EQ(ui->currentPanel(), game);
}

// The old panel stays current until its hide ends, even though the new one has already been
// returned. The checks at 0.3 s and 0.45 s lie on either side of the 0.4 s hide.
TEST_F(PanelHistoryTest, SequentialReplacementShowsTheNewPanelWhenTheOldHideEnds) {
    EXPECT_EQ(ui->OpenPanel<StandShopPanel>(0.0f, false, true, false, false, false), shop);
    EXPECT_TRUE(game->IsHiding());
    EXPECT_FALSE(Active(*shop));
    EXPECT_EQ(ui->currentPanel(), game);
    Advance(0.3);
    EXPECT_FALSE(Active(*shop));
    Advance(0.15);
    EXPECT_FALSE(Active(*game));
    EXPECT_TRUE(Active(*shop));
    EXPECT_TRUE(shop->IsShowing());
    EXPECT_EQ(ui->currentPanel(), shop);
}

TEST_F(PanelHistoryTest, SequentialOpeningWithNothingToWaitForOpensAtOnce) {
    // Without history the current panel is not closed, so no hide would ever call back.
    EXPECT_EQ(ui->OpenPanel<StandShopPanel>(0.0f, false, false, false, false, false), shop);
    EXPECT_TRUE(Active(*shop));
    EXPECT_EQ(ui->currentPanel(), shop);

    // A current panel that is already inactive has no hide either.
    shop->GetGameObject().SetActive(false);
    ui->OpenPanel<StandSettingsPanel>(0.0f, false, true, false, false, false);
    EXPECT_TRUE(Active(*settings));
    EXPECT_EQ(ui->currentPanel(), settings);
}

TEST_F(PanelHistoryTest, BackAtTheRootLeavesAndAStickyPanelNeedsForce) {
    // At the root, Back has nothing to return to and reports leaving instead. The count stays at 1
    // to the end because the forced Back finds the game panel in the history and returns to it.
    ui->Back(false);
    EXPECT_EQ(ui->leftRoot, 1);

    OpenReplacing(typeid(StickyPanel), true);
    Advance(0.45);
    ui->Back(false);
    EXPECT_EQ(ui->currentPanel(), sticky);
    EXPECT_FALSE(sticky->IsHiding());
    ui->Back(true);
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_TRUE(sticky->IsHiding());
    EXPECT_EQ(ui->leftRoot, 1);
}

TEST_F(PanelHistoryTest, ClosingTheRootByHandIsRefused) {
    ui->ClosePanel<StandGamePanel>();
    EXPECT_TRUE(GetLog().Contains("TestUIManager - You attempting to close manually the root panel",
                                  Engine::LogLevel::Warning));
    EXPECT_FALSE(game->IsHiding());
    EXPECT_TRUE(Active(*game));
}

// The history holds game and then shop, with settings current. Removing the shop from the middle
// leaves only game, so a later Back cannot land on a panel that was closed by hand.
TEST_F(PanelHistoryTest, ClosePanelDropsItsKeyFromTheHistory) {
    OpenAdditive(typeid(StandShopPanel));
    OpenAdditive(typeid(StandSettingsPanel));
    ASSERT_EQ(ui->previousPanels().Count(), 2u);
    ui->ClosePanel<StandShopPanel>();
    EXPECT_TRUE(shop->IsHiding());
    ASSERT_EQ(ui->previousPanels().Count(), 1u);
    EXPECT_EQ(ui->previousPanels()[0], UI::AUIManager::Key(typeid(StandGamePanel)));
    EXPECT_EQ(ui->currentPanel(), settings) << "closing does not change the current panel";
}

// Once the shop is the root, the game panel is no longer in the history, so Back leaves instead of
// returning to it.
TEST_F(PanelHistoryTest, SetCurrentPanelAsRootClearsTheHistory) {
    OpenReplacing(typeid(StandShopPanel), true);
    ui->SetCurrentPanelAsRoot();
    EXPECT_EQ(ui->rootPanel(), shop);
    ui->Back(false);
    EXPECT_EQ(ui->leftRoot, 1);
    EXPECT_EQ(ui->currentPanel(), shop);
}

TEST_F(PanelHistoryTest, UnknownPanelIsLoggedAndNothingChanges) {
    // This type is never registered with the manager, so the lookup fails: the call returns null
    // and must leave both the current panel and the history as they were.
    class Stranger : public UI::AUIPanel {};
    EXPECT_EQ(ui->OpenPanel<Stranger>(0.0f, false, true, false, false, true), nullptr);
    EXPECT_TRUE(GetLog().Contains("TestUIManager - Do not have panel [Stranger].",
                                  Engine::LogLevel::Error));
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_EQ(ui->previousPanels().Count(), 0u);
}

TEST_F(PanelHistoryTest, ReopeningWithAnEmptyHistoryIsLoggedAndSkipped) {
    ui->ReOpenPreviousPanel();
    EXPECT_TRUE(GetLog().Contains("No previous panel", Engine::LogLevel::Warning));
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_TRUE(Active(*game));
}

// ---- Show and hide of one panel ----

class PanelAnimationTest : public UIFixture {
protected:
    // The blocker and the container are attached before waking, so the panel has them when it
    // starts. The container gets the same 0.4 s as the panel's own show, so that alpha and panel
    // state can be checked together.
    PanelAnimationTest() {
        panel = &Panel<StandGamePanel>("Game");
        blocker = &panel->GetGameObject().CreateChild("Blocker");
        panel->SetBlockClickObject(blocker);
        Engine::GameObject& box = panel->GetGameObject().CreateChild("Container");
        Engine::RectTransform& rect = Engine::EnsureRectTransform(box);
        rect.SetAnchoredPosition({0.0f, 0.0f});
        group = &box.AddComponent<Engine::CanvasGroup>();
        container = &box.AddComponent<UI::MoveAndFadeRectTransform>();
        container->SetCanvasGroup(group);
        container->SetHideOffset({0.0f, -200.0f});
        container->SetDuration(0.4f);
        panel->AddContainer(*container);
        Wake();
    }

    StandGamePanel* panel = nullptr;
    Engine::GameObject* blocker = nullptr;
    Engine::CanvasGroup* group = nullptr;
    UI::MoveAndFadeRectTransform* container = nullptr;
};

TEST_F(PanelAnimationTest, ShowTakesFourTenthsOfASecondOnUnscaledTime) {
    // A time scale of zero stops scaled time, so any progress proves that the panel runs on
    // unscaled time. Clicks stay refused until the show has ended.
    GetTime().SetTimeScale(0.0f);
    ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f) << "starts from the hidden values";
    Advance(0.35);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_FALSE(panel->CanClick());
    Advance(0.1);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(panel->CanClick());
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
}

TEST_F(PanelAnimationTest, LastRequestWins) {
    // The hide begins at 0.2 s and needs its full 0.4 s, so it ends at 0.6 s: the panel is still
    // active at 0.5 s and gone at 0.65 s. The interrupted show must not end later and bring it
    // back.
    ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
    Advance(0.2);
    panel->HidePanel(0.0f, false);
    EXPECT_FALSE(panel->CanClick()) << "a hiding panel ignores touches";
    Advance(0.3);
    EXPECT_TRUE(Active(*panel)) << "the hide started at 0.2 s runs its own 0.4 s";
    Advance(0.15);
    EXPECT_FALSE(Active(*panel));
    EXPECT_FALSE(panel->IsShowing());

    // And a show asked for during a hide cancels it.
    panel->GetGameObject().SetActive(true);
    panel->ShowPanel(0.0f, false);
    Advance(0.45);
    panel->HidePanel(0.0f, false);
    Advance(0.1);
    panel->ShowPanel(0.0f, false);
    Advance(0.5);
    EXPECT_TRUE(Active(*panel));
    EXPECT_TRUE(panel->CanClick());
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
}

// The delay holds back even an instant show: alpha is still 0 at 0.45 s and already 1 at 0.55 s,
// too soon after the 0.5 s delay for a fade to have run.
TEST_F(PanelAnimationTest, DelayAndInstant) {
    ui->OpenPanel<StandGamePanel>(0.5f, true, true, false, false, true);
    Advance(0.45);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f) << "still waiting for the delay";
    Advance(0.1);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f) << "instant once the delay is over";
    EXPECT_FALSE(panel->IsShowing());

    panel->HidePanel(0.0f, true);
    EXPECT_FALSE(Active(*panel)) << "an instant hide ends inside the call";
}

// ShowPanel does not activate the object itself, so a direct caller has to do that first, whereas
// a panel opened through OpenPanel becomes active as part of the call.
TEST_F(PanelAnimationTest, ShowingAnInactivePanelDoesNothing) {
    panel->ShowPanel(0.0f, false);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(Active(*panel));
}

} // namespace
} // namespace Tovel::Testing

/*
 * Drives confirm, info and fading popups, top canvases and badly set-up scenes through a UI
 * manager, and checks callbacks, colours, scales and touch state as time moves on. The
 * PopupKindsTest constructor authors the whole scene, wakes it and opens a panel; a test then
 * opens a popup through ui, moves the clock with Advance and reads the widgets it kept pointers
 * to. UISetUpTest starts without screens, so that each test can author its own faulty scene before
 * calling Wake(). The manager finds screens by C++ class, which is why the popups here are small
 * types of their own.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "game/ui/a_confirm_popup.h"
#include "game/ui/a_info_popup.h"
#include "game/ui/push_button.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Testing {
namespace {

// The manager looks this popup up by its class, so OpenPopup<QuitPopup> needs a type that no other
// popup in the fixture shares.
class QuitPopup : public UI::AConfirmPopup {
public:
    // The screens' buttons are private to them; the tests press them as a player would.
    using UI::AConfirmPopup::OnAcceptButtonPressed;
};

class RewardPopup : public UI::AInfoPopup {};

// Fades its group in and out through the routine the game's fading popups share.
class FadingPopup : public UI::AClosablePopup {
public:
    // Has to be set before the first show or hide, because both routines hand it to FadeGroupCR.
    Engine::Handle<Engine::CanvasGroup> group;

protected:
    // Show and hide differ only in the flag, true to fade in and false to fade out. Both drive the
    // one tween m_fade, so a popup has a single fade to run in either direction.
    Engine::Routine ShowPopupCR(float delay, bool instant) override {
        return FadeGroupCR(m_fade, group, true, delay, instant);
    }
    Engine::Routine HidePopupCR(float delay, bool instant) override {
        return FadeGroupCR(m_fade, group, false, delay, instant);
    }

private:
    Engine::Tween m_fade;
};

class PopupKindsTest : public UIFixture {
protected:
    // Buttons, images and containers are wired before Wake(), and the modal image already carries
    // kDim by then; the info test expects that authored colour back from GetModalColor().
    PopupKindsTest() {
        Panel<StandGamePanel>("Game");
        confirm = &Popup<QuitPopup>("Quit");
        accept = &Button(*confirm, "Accept");
        decline = &Button(*confirm, "Decline");
        close = &Button(*confirm, "Close");
        confirm->SetAcceptButton(accept);
        confirm->SetDeclineButton(decline);
        confirm->SetCloseButton(close);

        info = &Popup<RewardPopup>("Reward");
        Engine::GameObject& modal = info->GetGameObject().CreateChild("Modal");
        modalImage = &modal.AddComponent<Engine::UiImage>();
        modalImage->SetColor(kDim);
        info->SetModalImage(modalImage);
        Engine::GameObject& dialog = info->GetGameObject().CreateChild("Dialog");
        dialogRect = &Engine::EnsureRectTransform(dialog);
        info->SetMainContainer(dialogRect);

        fading = &Popup<FadingPopup>("Fading");
        group = &fading->GetGameObject().AddComponent<Engine::CanvasGroup>();
        // Starting from 0 gives the fade-in its full range, so the alpha read 0.2 s into the show
        // really comes from the running fade.
        group->SetAlpha(0.0f);
        fading->group = group;

        bar = &canvasObject->CreateChild("Bar").AddComponent<CurrencyBar>();
        ui->AddTopCanvas(*bar);
        Wake();
        // Gives the manager a current panel. Without one, the end of a popup's hide logs a
        // warning, which is the case UISetUpTest checks on purpose.
        ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
    }
    // Makes the button a child of the popup's own object. The returned reference belongs to the
    // scene and lives only as long as that object.
    UI::PushButton& Button(UI::AUIPopup& owner, const std::string& name) {
        Engine::GameObject& object = owner.GetGameObject().CreateChild(name);
        Engine::EnsureRectTransform(object);
        return object.AddComponent<UI::PushButton>();
    }
    // What the popups hear of a click: the button's own event.
    static void Click(UI::PushButton& button) { button.InvokeOnClick(); }

    // Blue is not 0 and alpha is neither 0 nor 1, so a dim that ended in plain black or at full
    // opacity would fail the comparison.
    static constexpr Engine::Color kDim{0.1f, 0.0f, 0.2f, 0.6f};
    // These pointers own nothing: they refer to components in the scene the constructor builds,
    // and are valid while those objects exist.
    QuitPopup* confirm = nullptr;
    UI::PushButton* accept = nullptr;
    UI::PushButton* decline = nullptr;
    UI::PushButton* close = nullptr;
    RewardPopup* info = nullptr;
    Engine::UiImage* modalImage = nullptr;
    Engine::RectTransform* dialogRect = nullptr;
    FadingPopup* fading = nullptr;
    Engine::CanvasGroup* group = nullptr;
    CurrencyBar* bar = nullptr;
};

// The close button does not report by itself. The count is still 0 straight after the click and
// becomes 1 only when the hide has run to its end.
TEST_F(PopupKindsTest, ClosingAConfirmPopupReportsOneDeclineWhenTheHideEnds) {
    int declines = 0;
    int confirms = 0;
    ui->OpenPopup<QuitPopup>(0.0f, false);
    // Set after the open, because callbacks belong to one showing: the accept test reopens the
    // popup and finds them gone.
    confirm->onDecline = [&] {
        ++declines;
    };
    confirm->onConfirm = [&] {
        ++confirms;
    };
    Advance(0.45);
    Click(*close);
    EXPECT_TRUE(confirm->IsHiding());
    EXPECT_EQ(declines, 0);
    Advance(0.45);
    EXPECT_FALSE(Active(*confirm));
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(confirms, 0);
}

TEST_F(PopupKindsTest, DeclineButtonThenCloseStillReportsOnce) {
    int declines = 0;
    ui->OpenPopup<QuitPopup>(0.0f, false);
    confirm->onDecline = [&] {
        ++declines;
    };
    // No time has passed, so the show is still running. Click raises the button's event directly
    // and does not depend on CanClick().
    Click(*decline);
    EXPECT_EQ(declines, 1);
    ui->CloseActivePopup(false);
    Advance(0.45);
    // The hide normally reports a decline as it ends, so the button's own report has to use up the
    // callback, or the count would be 2.
    EXPECT_EQ(declines, 1);
}

// Accepting neither clears onConfirm nor closes the popup: two clicks give two confirms. As
// onDecline is also left in place, the hide still reports it, so a caller that wants only the
// confirm has to clear onDecline itself.
TEST_F(PopupKindsTest, AcceptKeepsOnConfirmAndTheHideStillReportsAnUnclearedDecline) {
    int declines = 0;
    int confirms = 0;
    ui->OpenPopup<QuitPopup>(0.0f, false);
    confirm->onDecline = [&] {
        ++declines;
    };
    confirm->onConfirm = [&] {
        ++confirms;
    };
    Click(*accept);
    Click(*accept);
    EXPECT_EQ(confirms, 2);
    ui->CloseActivePopup(false);
    Advance(0.45);
    EXPECT_EQ(declines, 1);

    // Reopened, the callbacks of the last time are gone.
    ui->OpenPopup<QuitPopup>(0.0f, false);
    // With no callback set the handler must simply do nothing; a count of 3 would mean that
    // onConfirm had survived the reopening.
    confirm->OnAcceptButtonPressed();
    EXPECT_EQ(confirms, 2);
}

TEST_F(PopupKindsTest, InfoPopupDimsToTheAuthoredModalColour) {
    ui->OpenPopup<RewardPopup>(0.0f, false);
    // Read before any time has passed: the show sets the starting alpha and scale inside the open
    // call, so the popup never appears for a frame at its authored look.
    EXPECT_FLOAT_EQ(modalImage->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(dialogRect->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_TRUE(info->CanClick()) << "takes touches as soon as the tweens start";
    Advance(0.55);
    EXPECT_EQ(info->GetModalColor(), kDim);
    EXPECT_NEAR(modalImage->GetColor().a, kDim.a, 1e-4f);
    EXPECT_NEAR(modalImage->GetColor().b, kDim.b, 1e-4f);
    EXPECT_NEAR(dialogRect->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);

    ui->CloseActivePopup(false);
    // Touches are refused from the moment the close is asked for, not from the end of the hide.
    EXPECT_FALSE(info->CanClick());
    Advance(0.45);
    EXPECT_FALSE(Active(*info));
    EXPECT_NEAR(modalImage->GetColor().a, 0.0f, 1e-4f);

    // The second opening dims the same way.
    ui->OpenPopup<RewardPopup>(0.0f, false);
    // The hide left the image at alpha 0, so this show must take its target from the stored modal
    // colour. Reading it from the image again would fade from 0 to 0.
    Advance(0.55);
    EXPECT_NEAR(modalImage->GetColor().a, kDim.a, 1e-4f);
}

TEST_F(PopupKindsTest, InfoPopupAnimatesWhileTheGameIsFrozen) {
    // At time scale 0 scaled time stands still, so the dialog can reach full size only if its
    // tweens run on unscaled time.
    GetTime().SetTimeScale(0.0f);
    ui->OpenPopup<RewardPopup>(0.0f, false);
    Advance(0.55);
    EXPECT_NEAR(dialogRect->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

// Touches are taken, or let through, from the start of the fade; clicks wait for the end of the
// show; the game being frozen does not hold it up.
TEST_F(PopupKindsTest, AFadingPopupTakesTouchesAtOnceAndClicksOnceShown) {
    GetTime().SetTimeScale(0.0f);
    ui->OpenPopup<FadingPopup>(0.0f, false);
    EXPECT_TRUE(group->IsInteractable());
    EXPECT_TRUE(group->GetBlocksRaycasts());
    EXPECT_FALSE(fading->CanClick());
    Advance(0.2);
    // Halfway through its time an out-quart ease has covered 1 - 0.5^4 = 0.9375 of the way,
    // against 0.5 for a linear one. The loose bounds only ask that it is past the middle and not
    // yet finished.
    EXPECT_GT(group->GetAlpha(), 0.5f) << "out-quart: most of the way in early";
    EXPECT_LT(group->GetAlpha(), 1.0f);
    EXPECT_FALSE(fading->CanClick());
    // Brings the total to 0.2 + 0.25 = 0.45 s, past the end of the show, which is when clicks are
    // let through.
    Advance(0.25);
    EXPECT_NEAR(group->GetAlpha(), 1.0f, 1e-4f);
    EXPECT_TRUE(fading->CanClick());

    ui->CloseActivePopup(false);
    EXPECT_FALSE(group->IsInteractable());
    EXPECT_FALSE(group->GetBlocksRaycasts());
    EXPECT_FALSE(fading->CanClick());
    Advance(0.2);
    // The object has to stay active while it fades out; it is switched off only at the end of the
    // hide.
    EXPECT_TRUE(Active(*fading));
    Advance(0.25);
    EXPECT_FALSE(Active(*fading));
    EXPECT_NEAR(group->GetAlpha(), 0.0f, 1e-4f);
}

TEST_F(PopupKindsTest, AnInstantFadingPopupFinishesAtOnceOnceItsDelayIsOver) {
    // With no delay and instant set, the show completes inside this call, so clicks are accepted
    // without any Advance.
    ui->OpenPopup<FadingPopup>(0.0f, true);
    EXPECT_TRUE(fading->CanClick());

    // Instant skips the fade but not the delay. The popup counts as closing at once, while the
    // group keeps its state until the 0.3 s are over: still active at 0.2 s, gone at 0.2 + 0.15 =
    // 0.35 s.
    fading->Close(0.3f, true);
    EXPECT_FALSE(fading->CanClick());
    EXPECT_TRUE(group->IsInteractable()) << "the fade waits for the delay";
    Advance(0.2);
    EXPECT_TRUE(Active(*fading));
    Advance(0.15);
    EXPECT_FALSE(Active(*fading));
    EXPECT_FALSE(group->IsInteractable());
}

TEST_F(PopupKindsTest, TopCanvasesAreReachedByClass) {
    EXPECT_EQ(ui->ShowTopCanvas<CurrencyBar>(), bar);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->UIManager(), ui);
    ui->HideTopCanvas<CurrencyBar>();
    EXPECT_FALSE(bar->Visible());
    // The overload that takes the canvas itself returns the same pointer as the lookup by class.
    EXPECT_EQ(ui->ShowTopCanvas(*bar), bar);
    EXPECT_TRUE(Active(*bar)) << "keeps its authored active state";

    // This class is never added to the manager, so the lookup has to fail with a null result and
    // an error that names the class.
    class OptionsOverlay : public UI::AUITopCanvas {};
    EXPECT_EQ(ui->ShowTopCanvas<OptionsOverlay>(), nullptr);
    EXPECT_TRUE(GetLog().Contains("TestUIManager - Do not have topCanvas [OptionsOverlay].",
                                  Engine::LogLevel::Error));
}

// ---- Set-up faults ----

class UISetUpTest : public UIFixture {};

TEST_F(UISetUpTest, ScreensAuthoredActiveAreReportedAndHidden) {
    StandGamePanel& panel = Panel<StandGamePanel>("Game");
    PopupA& popup = Popup<PopupA>("A");
    // Both screens are switched on by hand before Wake(), which is the mistake the manager has to
    // report. Its message carries the object's name, such as "Game", and not the class name.
    panel.GetGameObject().SetActive(true);
    popup.GetGameObject().SetActive(true);
    Wake();
    EXPECT_TRUE(GetLog().Contains("ERROR Game shouldn't be active in the hierarchy",
                                  Engine::LogLevel::Error));
    EXPECT_TRUE(
        GetLog().Contains("ERROR A shouldn't be active in the hierarchy", Engine::LogLevel::Error));
    EXPECT_FALSE(Active(panel));
    EXPECT_FALSE(Active(popup));
    EXPECT_EQ(ui->activePopup(), nullptr);
}

TEST_F(UISetUpTest, EmptyEntriesAreLoggedAndSkipped) {
    StandGamePanel& gone = Panel<StandGamePanel>("Gone");
    StandShopPanel& shop = Panel<StandShopPanel>("Shop");
    PopupA& gonePopup = Popup<PopupA>("GonePopup");
    Popup<PopupB>("B");
    Engine::Destroy(gone.GetGameObject());
    Engine::Destroy(gonePopup.GetGameObject());
    // Lets the two destroys take effect, so that Wake() meets lists that still hold entries for
    // objects that are gone.
    Step();
    Wake();
    EXPECT_TRUE(GetLog().Contains("empty entry in the panel list", Engine::LogLevel::Warning));
    EXPECT_TRUE(GetLog().Contains("empty entry in the popup list", Engine::LogLevel::Warning));
    // The entries next to the dead ones must still work: the shop panel and popup B are found and
    // opened as usual.
    EXPECT_EQ(ui->OpenPanel<StandShopPanel>(0.0f, false, true, false, false, true), &shop);
    EXPECT_NE(ui->OpenPopup<PopupB>(0.0f, false), nullptr);
}

// No panel is opened here, so the end of A's hide finds no current panel. That must cost only a
// warning: B still has to come out of the queue and become active.
TEST_F(UISetUpTest, PopupClosingWithoutACurrentPanelIsLoggedAndTheQueueGoesOn) {
    PopupA& a = Popup<PopupA>("A");
    PopupB& b = Popup<PopupB>("B");
    Wake();
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->OpenPopup<PopupB>(0.0f, false);
    ui->CloseActivePopup(false);
    Advance(0.45);
    EXPECT_TRUE(
        GetLog().Contains("A popup closed with no current panel", Engine::LogLevel::Warning));
    EXPECT_FALSE(Active(a));
    EXPECT_EQ(ui->activePopup(), &b);
}

TEST_F(UISetUpTest, TearingTheSceneDownWithPopupsOpenIsQuiet) {
    Panel<StandGamePanel>("Game");
    Popup<PopupA>("A");
    Popup<PopupB>("B");
    Wake();
    ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
    // A becomes active and B waits in the queue, so the teardown meets a shown popup and a queued
    // one at once.
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->OpenPopup<PopupB>(0.0f, false);
    Engine::Destroy(*canvasObject);
    Step();
    EXPECT_EQ(GetLog().Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(GetLog().Count(Engine::LogLevel::Warning), 0u);
}

} // namespace
} // namespace Tovel::Testing

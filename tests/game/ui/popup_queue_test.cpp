/*
 * Pins down the order in which a UI manager serves popups: a request made while one is active
 * waits in a queue, and the queue is served when a hide ends with no popup active. A close clears
 * activePopup() at once, but the object stays active until its hide has played, so the tests check
 * activePopup() and Active() separately. The fixture registers four popups, wakes the manager and
 * opens a panel; the tests then alternate requests with steps of time that fall just before or
 * just after the end of an animation.
 */
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tovel::Testing {
namespace {

class PopupQueueTest : public UIFixture {
protected:
    PopupQueueTest() {
        Panel<StandGamePanel>("Game");
        a = &Popup<PopupA>("A");
        b = &Popup<PopupB>("B");
        c = &Popup<PopupC>("C");
        locked = &Popup<LockedPopup>("Locked");
        Wake();
        ui->OpenPanel<StandGamePanel>(0.0f, false, true, false, false, true);
    }
    // Past a show or a hide (0.4 s).
    void PastAnimation() { Advance(0.45); }

    // Non-owning pointers to popups in the scene, kept so that results can be compared by
    // identity.
    PopupA* a = nullptr;
    PopupB* b = nullptr;
    PopupC* c = nullptr;
    LockedPopup* locked = nullptr;
};

TEST_F(PopupQueueTest, SecondPopupWaitsAndIsShownWhenTheFirstHasClosed) {
    EXPECT_EQ(ui->OpenPopup<PopupA>(0.0f, false), a);
    // Returns B although it is only queued. The return value tells that the manager knows the
    // popup, not that it is on screen.
    EXPECT_EQ(ui->OpenPopup<PopupB>(0.0f, false), b);
    EXPECT_EQ(ui->activePopup(), a);
    EXPECT_FALSE(Active(*b));
    EXPECT_EQ(ui->QueuedPopups(), std::vector<UI::AUIPopup*>{b});

    PastAnimation();
    ui->CloseActivePopup(false);
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_TRUE(Active(*a)) << "A plays its hide first";
    EXPECT_FALSE(Active(*b));

    PastAnimation();
    EXPECT_FALSE(Active(*a));
    ASSERT_TRUE(Active(*b));
    EXPECT_EQ(ui->activePopup(), b);
    EXPECT_TRUE(ui->QueuedPopups().empty());
    // Taken from the queue, it plays its show: touches blocked until it ends, then accepted.
    EXPECT_TRUE(b->IsShowing());
    EXPECT_FALSE(b->CanClick());
    PastAnimation();
    EXPECT_TRUE(b->CanClick());
}

TEST_F(PopupQueueTest, AskingAgainForAQueuedPopupShowsItAtOnceAndOnlyOnce) {
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->OpenPopup<PopupB>(0.0f, false);
    // The second request takes B out of the queue and puts it in A's place. If B's entry stayed
    // behind, the queue would open it once more after it had closed, which the end of the test
    // rules out.
    ui->OpenPopup<PopupB>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), b);
    EXPECT_TRUE(Active(*b));
    EXPECT_TRUE(a->IsHiding()) << "replaced popups close";
    EXPECT_TRUE(ui->QueuedPopups().empty());

    PastAnimation();
    EXPECT_FALSE(Active(*a));
    EXPECT_EQ(ui->activePopup(), b);
    ui->CloseActivePopup(false);
    PastAnimation();
    EXPECT_FALSE(Active(*b)) << "B was not served again from the queue";
    EXPECT_EQ(ui->activePopup(), nullptr);
}

TEST_F(PopupQueueTest, QueueWaitsWhileAnotherPopupIsActive) {
    ui->OpenPopup<PopupA>(0.0f, false);
    // Leaves no active popup while A is still playing its hide. In that gap C is shown at once
    // instead of being queued, and two popups are on screen together.
    ui->ClosePopup<PopupA>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), nullptr);
    // C comes in while A is still hiding, then B has to wait for C.
    ui->OpenPopup<PopupC>(0.0f, false);
    ui->OpenPopup<PopupB>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), c);

    // A's hide ends within this time. The end of a hide normally serves the queue, but C is active
    // by now, so B has to stay where it is.
    PastAnimation();
    EXPECT_FALSE(Active(*a));
    EXPECT_EQ(ui->activePopup(), c) << "A's end must not serve B over C";
    EXPECT_TRUE(Active(*c));
    EXPECT_FALSE(Active(*b));
    EXPECT_EQ(ui->QueuedPopups(), std::vector<UI::AUIPopup*>{b});

    ui->CloseActivePopup(false);
    PastAnimation();
    EXPECT_EQ(ui->activePopup(), b);
}

TEST_F(PopupQueueTest, ShowAndHideTakeFourTenthsAndTheLastRequestWins) {
    ui->OpenPopup<PopupA>(0.0f, false);
    // The checks bracket the 0.4 s: not finished at 0.35, finished at 0.35 + 0.1 = 0.45.
    Advance(0.35);
    EXPECT_FALSE(a->CanClick()) << "still showing";
    Advance(0.1);
    EXPECT_TRUE(a->CanClick());

    // The base hide takes its time even when asked to be instant.
    a->Close(0.0f, true);
    EXPECT_FALSE(a->CanClick()) << "a hiding popup ignores touches";
    Advance(0.35);
    EXPECT_TRUE(Active(*a));
    Advance(0.1);
    EXPECT_FALSE(Active(*a));

    // A close asked for during the show replaces it and runs its own 0.4 s from there.
    ui->OpenPopup<PopupA>(0.0f, false);
    Advance(0.2);
    a->Close(0.0f, false);
    EXPECT_FALSE(a->IsShowing());
    // This is 0.2 + 0.35 = 0.55 s after the open but only 0.35 s after the close, so the hide is
    // timed from its own request.
    Advance(0.35);
    EXPECT_TRUE(Active(*a));
    Advance(0.1);
    EXPECT_FALSE(Active(*a));

    // And a show asked for during the hide cancels it.
    ui->OpenPopup<PopupA>(0.0f, false);
    PastAnimation();
    a->Close(0.0f, false);
    Advance(0.2);
    // Called on the popup itself and not through the manager, which must still take it back as the
    // active popup.
    a->ShowPopup(0.0f, false);
    EXPECT_FALSE(a->IsHiding());
    // Longer than the 0.2 s the hide had left. A hide that had not really been cancelled would
    // switch A off within this time.
    Advance(0.5);
    EXPECT_TRUE(Active(*a));
    EXPECT_TRUE(a->CanClick());
    EXPECT_EQ(ui->activePopup(), a);
}

TEST_F(PopupQueueTest, OnlyForcedCloseRemovesANonClosablePopup) {
    ui->OpenPopup<LockedPopup>(0.0f, false);
    // Without force the request is dropped completely: the popup stays active and no hide starts.
    // Only the forced call below gets through.
    ui->CloseActivePopup(false);
    EXPECT_EQ(ui->activePopup(), locked);
    EXPECT_FALSE(locked->IsHiding());
    ui->CloseActivePopup(true);
    EXPECT_EQ(ui->activePopup(), nullptr);
    PastAnimation();
    EXPECT_FALSE(Active(*locked));
}

TEST_F(PopupQueueTest, OpenAndCloseEventsCarryThePopup) {
    std::vector<UI::AUIPopup*> opened;
    std::vector<UI::AUIPopup*> closed;
    // The events belong to the class and not to one popup. The lambdas capture the local vectors,
    // so the connections are declared after them and are destroyed first.
    const Engine::Connection o =
        UI::AUIPopup::onPopupOpened.Connect([&](UI::AUIPopup& p) { opened.push_back(&p); });
    const Engine::Connection x =
        UI::AUIPopup::onPopupClosed.Connect([&](UI::AUIPopup& p) { closed.push_back(&p); });
    int onClosedCalls = 0;
    a->onClosed = [&] {
        ++onClosedCalls;
    };
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->CloseActivePopup(false);
    PastAnimation();
    EXPECT_EQ(opened, std::vector<UI::AUIPopup*>{a});
    EXPECT_EQ(closed, std::vector<UI::AUIPopup*>{a});
    EXPECT_EQ(onClosedCalls, 1);
    // onClosed is not set again for this second round, so the count moves past 1 only if the first
    // callback was kept.
    ui->OpenPopup<PopupA>(0.0f, false);
    ui->CloseActivePopup(false);
    PastAnimation();
    EXPECT_EQ(onClosedCalls, 1) << "onClosed is one-shot";
}

TEST_F(PopupQueueTest, PopupsOfAnotherManagerAreIgnored) {
    Engine::GameObject& other = GetEngine().CreateGameObject("OtherCanvas");
    // Kept inactive while the manager and its popup are put together, so that switching it on
    // below starts a manager whose list is already filled.
    other.SetActive(false);
    auto& otherUi = other.AddComponent<TestUIManager>();
    Engine::GameObject& foreign = other.CreateChild("Foreign");
    foreign.SetActive(false);
    auto& foreignPopup = foreign.AddComponent<PopupC>();
    otherUi.AddPopup(foreignPopup);
    other.SetActive(true);

    ui->OpenPopup<PopupA>(0.0f, false);
    // Both managers have a PopupC, and the opened and closed events are shared by all popups.
    // Opening the foreign one must neither replace nor queue anything in ui.
    otherUi.OpenPopup<PopupC>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), a);
    EXPECT_FALSE(a->IsHiding());
    EXPECT_EQ(otherUi.activePopup(), &foreignPopup);
}

TEST_F(PopupQueueTest, UnknownPopupIsLoggedAndNothingChanges) {
    class Stranger : public UI::AUIPopup {};
    EXPECT_EQ(ui->OpenPopup<Stranger>(0.0f, false), nullptr);
    EXPECT_TRUE(GetLog().Contains("TestUIManager - Do not have popup [Stranger].",
                                  Engine::LogLevel::Error));
    // Closing an unknown class has to be as harmless as opening one.
    ui->ClosePopup<Stranger>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), nullptr);
}

// Asked for again while its own hide runs, a popup is the active one again and in front: a
// later popup waits behind it and the back action reaches it.
TEST_F(PopupQueueTest, APopupReopenedDuringItsHideIsActiveAndInFront) {
    ui->OpenPopup<PopupB>(0.0f, false);
    PastAnimation();
    ui->CloseActivePopup(false);
    ui->OpenPopup<PopupA>(0.0f, false);
    PastAnimation();
    ui->ClosePopup<PopupA>(0.0f, false);
    ASSERT_TRUE(a->IsHiding());
    ui->OpenPopup<PopupA>(0.0f, false);
    EXPECT_EQ(ui->activePopup(), a);
    const Engine::GameObject& layer = *a->GetGameObject().GetParent();
    EXPECT_EQ(a->GetGameObject().GetSiblingIndex(), layer.GetChildCount() - 1) << "on top";

    ui->OpenPopup<PopupB>(0.0f, false);
    EXPECT_EQ(ui->QueuedPopups(), std::vector<UI::AUIPopup*>{b}) << "B waits for A";
    // Covers the rest of the hide that the reopening cancelled. Had it still run to its end, A
    // would be switched off and B served too early.
    PastAnimation();
    EXPECT_TRUE(Active(*a));
    // Back closes A, the popup in front, and the end of A's hide then lets B out of the queue.
    ui->Back(false);
    PastAnimation();
    EXPECT_FALSE(Active(*a));
    EXPECT_EQ(ui->activePopup(), b);
}

} // namespace
} // namespace Tovel::Testing

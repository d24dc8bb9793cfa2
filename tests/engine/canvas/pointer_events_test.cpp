/*
 * Feeds touches, keys and gamepad buttons frame by frame and checks which objects receive which
 * events, and in what order. Input is queued inside the callback given to Frame(), and the results
 * are read once that frame is over. Recorders on several targets write into one shared log, so the
 * order across objects can be compared as well as the events themselves. The later tests use real
 * buttons, sliders and toggles and check their values, states and signals instead of the log.
 */
#include "engine/canvas/button.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/toggle.h"
#include "engine/canvas/ui_image.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel::Engine {
namespace {

// Writes every pointer event it gets as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Keeps a reference and not a copy, so recorders on different objects append to the same log
    // in the order the events arrive.
    explicit Recorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData& d) override {
        Write("drag");
        // Holds the latest movement only; each drag event overwrites the one before.
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    Vector2 lastDelta;

private:
    void Write(const char* what) { m_log.push_back(GetGameObject().GetName() + ":" + what); }
    std::vector<std::string>& m_log;
};

// Only takes clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(int& clicks) : m_clicks(clicks) {}
    void OnPointerClick(PointerEventData&) override { ++m_clicks; }

private:
    int& m_clicks;
};

using Log = std::vector<std::string>;

class PointerEventsTest : public Testing::CanvasFixture {
protected:
    // A 100 x 100 raycast target with its bottom-left corner at the screen point.
    RectTransform& Target(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        RectTransform& r = Element(name, parent, {0, 0}, {0, 0}, {100, 100});
        r.SetPivot({0, 0});
        if (parent != nullptr) {
            const Rect p = parent->GetComponent<RectTransform>()->GetScreenRect();
            // The anchors are at the parent's bottom-left corner, so the position must be relative
            // to it. A point of (150, 150) under a parent at (100, 100) becomes (50, 50), and
            // tests can give screen points at every depth. The parent needs a RectTransform.
            at = at - p.Min();
        }
        r.SetAnchoredPosition(at);
        // The image is what the pointer hits; tests that want a target to be passed over switch
        // off its raycast flag.
        r.GetGameObject().AddComponent<UiImage>();
        return r;
    }
    Recorder& Record(RectTransform& r) { return r.GetGameObject().AddComponent<Recorder>(log); }

    Log log;
};

TEST_F(PointerEventsTest, TapGivesEnterDownUpClickExitInOrder) {
    Record(Target("a", {100, 100}));
    // The exit closes the list because the lifted finger is no longer over anything.
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
}

TEST_F(PointerEventsTest, ReleasingElsewhereGivesNoClick) {
    Record(Target("a", {100, 100}));
    Record(Target("b", {300, 100}));
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    Frame([](Input& in) { in.FeedPointerMove(0, {152, 150}); });
    // The finger is lifted at a point it never moved to in an earlier frame. The log shows that
    // the other target gets neither an enter nor the up.
    Frame([](Input& in) { in.FeedPointerUp(0, {350, 150}); });
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:up", "a:exit"}))
        << "up goes to the pressed target, and no click";
}

TEST_F(PointerEventsTest, MovingOverAnotherTargetExitsAndEnters) {
    Record(Target("a", {100, 100}));
    Record(Target("b", {200, 100}));
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    log.clear();
    Frame([](Input& in) { in.FeedPointerMove(0, {155, 150}); });
    EXPECT_TRUE(log.empty()) << "still over a (under the drag threshold, no drag handler use)";
    Frame([](Input& in) { in.FeedPointerMove(0, {250, 150}); });
    // The jump of 95 units is also far enough to start a drag, whose events may follow, so only
    // the first two entries are fixed.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "a:exit");
    EXPECT_EQ(log[1], "b:enter");
}

TEST_F(PointerEventsTest, TopmostTargetWinsAndBlocksWhatIsUnder) {
    RectTransform& under = Target("under", {100, 100});
    // Covers 120 to 220 on both axes, so the tap at 150 lies in both targets.
    RectTransform& over = Target("over", {120, 120});
    Record(under);
    Record(over);
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"over:enter", "over:down", "over:up", "over:click", "over:exit"}))
        << "the later sibling draws on top and takes the hit";
    log.clear();
    over.GetGameObject().SetAsFirstSibling();
    Tap({150, 150});
    // Entry 0 is the enter, so entry 1 is the down. Using at() makes a missing event throw instead
    // of reading past the end of the log.
    EXPECT_EQ(log.at(1), "under:down") << "reordering changes who is on top";
}

TEST_F(PointerEventsTest, HigherSortOrderCanvasIsOnTop) {
    GameObject& second = GetEngine().CreateGameObject("Popup canvas");
    second.AddComponent<Canvas>().SetSortingOrder(5);
    // The popup is made before the panel at the same place, so only the sorting order of its
    // canvas can put it on top.
    Record(Target("popup", {100, 100}, &second));
    Record(Target("panel", {100, 100}));
    Tap({150, 150});
    EXPECT_EQ(log.at(1), "popup:down");
    log.clear();
    // Below the other canvas now, so the panel takes the same tap.
    second.GetComponent<Canvas>()->SetSortingOrder(-1);
    Tap({150, 150});
    EXPECT_EQ(log.at(1), "panel:down");
}

TEST_F(PointerEventsTest, GroupThatDoesNotBlockRaycastsLetsPointersThrough) {
    Record(Target("under", {100, 100}));
    RectTransform& over = Target("over", {100, 100});
    Record(over);
    auto& group = over.GetGameObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(log.at(1), "under:down");
    log.clear();
    over.GetGameObject().GetComponent<UiImage>()->SetRaycastTarget(false);
    // Blocking is restored, so from here only the image's raycast flag can let the tap through.
    group.SetBlocksRaycasts(true);
    Tap({150, 150});
    EXPECT_EQ(log.at(1), "under:down") << "a graphic that is no raycast target takes no hit";
    log.clear();
    over.GetGameObject().GetComponent<UiImage>()->SetRaycastTarget(true);
    // Only the colour's alpha changes the picture here; hit testing goes by the raycast flag set
    // again above.
    over.GetGameObject().GetComponent<UiImage>()->SetColor(Color::Clear());
    Tap({150, 150});
    EXPECT_EQ(log.at(1), "over:down") << "a transparent hitbox still takes hits";
}

TEST_F(PointerEventsTest, EventsBubbleToTheFirstParentThatHandlesThem) {
    RectTransform& parent = Target("parent", {100, 100});
    Record(parent);
    RectTransform& child = Target("child", {100, 100}, &parent.GetGameObject());
    Tap({150, 150});
    EXPECT_EQ(log, (Log{"parent:enter", "parent:down", "parent:up", "parent:click", "parent:exit"}))
        << "the child under the finger handles nothing, so its parent gets it all";

    log.clear();
    int clicks = 0;
    child.GetGameObject().AddComponent<ClickOnly>(clicks);
    Tap({150, 150});
    // The parent loses its click too: the click handler found under the finger is now the child's,
    // and it doesn't match the object that took the press.
    EXPECT_EQ(log, (Log{"parent:enter", "parent:down", "parent:up", "parent:exit"}));
    EXPECT_EQ(clicks, 0) << "the press belongs to the parent that took the down, so a click "
                            "handler of another object under the finger gets no click";
}

TEST_F(PointerEventsTest, MaskClipsHitsOfItsChildren) {
    RectTransform& viewport = Target("viewport", {100, 100});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    viewport.GetGameObject().GetComponent<UiImage>()->SetRaycastTarget(false);
    RectTransform& item = Target("item", {150, 150}, &viewport.GetGameObject());
    Record(item);
    // The viewport ends at 200 and the item reaches 250, so this point is inside the item but
    // outside the mask.
    Tap({220, 220});
    EXPECT_TRUE(log.empty()) << "the part of the item outside the mask is not there";
    Tap({160, 160});
    // The first tap left the log empty, so entry 1 is this tap's down.
    EXPECT_EQ(log.at(1), "item:down");
}

TEST_F(PointerEventsTest, DragBeginsPastTheThresholdAndTakesThePress) {
    Recorder& list = Record(Target("list", {100, 100}));
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    Frame([](Input& in) { in.FeedPointerMove(0, {154, 150}); });
    EXPECT_EQ(log, (Log{"list:enter", "list:down"})) << "4 px is under the 10 px threshold";
    // Now 20 px from the press. The same frame gives both the begin and the first drag, which is
    // why two moves lead to two drag entries.
    Frame([](Input& in) { in.FeedPointerMove(0, {170, 150}); });
    Frame([](Input& in) { in.FeedPointerMove(0, {175, 152}); });
    Frame([](Input& in) { in.FeedPointerUp(0, {175, 152}); });
    // The click still comes, because the object that drags is the one that was pressed and the
    // finger is released over it. The end of the drag follows the click.
    EXPECT_EQ(log, (Log{"list:enter", "list:down", "list:begin", "list:drag", "list:drag",
                        "list:up", "list:click", "list:end", "list:exit"}));
    // From (170, 150) to (175, 152): the step since the last move, not the distance from the
    // press.
    EXPECT_EQ(list.lastDelta, (Vector2{5, 2}));
}

TEST_F(PointerEventsTest, DragTakenByAParentEndsTheChildsPressWithoutClick) {
    RectTransform& list = Target("list", {100, 100});
    Record(list);
    RectTransform& row = Target("row", {100, 100}, &list.GetGameObject());
    int clicks = 0;
    // The button takes the down but doesn't handle drags, so press and drag belong to different
    // objects, unlike in the test before.
    auto& button = row.GetGameObject().AddComponent<Button>();
    auto c = button.onClick.Connect([&] { ++clicks; });
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    Frame([](Input& in) { in.FeedPointerMove(0, {150, 190}); });
    Frame([](Input& in) { in.FeedPointerUp(0, {150, 190}); });
    EXPECT_EQ(clicks, 0) << "scrolling the list is not a tap on the row";
    // No down or up for the list, as the button held the press. Once the 40 px move starts the
    // list's drag, the button's press is dropped, so the release can't click.
    EXPECT_EQ(log, (Log{"list:enter", "list:begin", "list:drag", "list:end", "list:exit"}));
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(PointerEventsTest, CanceledTouchGivesUpWithoutClick) {
    Record(Target("a", {100, 100}));
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    // A cancel still sends the up, so a pressed target can let go, but it must not count as a tap.
    Frame([](Input& in) { in.FeedPointerCancel(0); });
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:up", "a:exit"}));
}

TEST_F(PointerEventsTest, TwoFingersPressTwoTargets) {
    Record(Target("a", {100, 100}));
    Record(Target("b", {300, 100}));
    Frame([](Input& in) {
        in.FeedPointerDown(0, {150, 150});
        in.FeedPointerDown(1, {350, 150});
    });
    Frame([](Input& in) {
        // Released in the opposite order to the presses, within one frame. Only the counts are
        // checked, so the order between the two fingers stays open.
        in.FeedPointerUp(1, {350, 150});
        in.FeedPointerUp(0, {150, 150});
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:click"), 1);
}

TEST_F(PointerEventsTest, ButtonClicksOnlyWhileInteractableAndTintsItsState) {
    RectTransform& r = Target("button", {100, 100});
    auto& button = r.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    auto c = button.onClick.Connect([&] { ++clicks; });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    Frame([](Input& in) { in.FeedPointerDown(0, {150, 150}); });
    EXPECT_EQ(button.GetCurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(r.GetGameObject().GetComponent<UiImage>()->GetStateTint(),
              button.GetColors().pressedColor);
    Frame([](Input& in) { in.FeedPointerUp(0, {150, 150}); });

    button.SetInteractable(false);
    Tap({150, 150});
    // One click from the first tap and one from the separate press and release above; the tap on
    // the disabled button adds none.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(r.GetGameObject().GetComponent<UiImage>()->GetStateTint(),
              button.GetColors().disabledColor);

    button.SetInteractable(true);
    auto& group = canvasObject->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    // The group is on the canvas object, above the button, and the button picks up the change
    // during the frame. Reading its state straight after the setter would be too early.
    Frame();
    EXPECT_EQ(button.GetCurrentState(), Selectable::State::Disabled)
        << "a group above follows within a frame";
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
    group.SetInteractable(true);
    // No frame comes before this tap, so the button has to accept a press right after the group
    // allows it again.
    Tap({150, 150});
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerEventsTest, SliderFollowsTheFingerFromThePress) {
    // A 200-wide slider from x = 100 to 300, values 0..10.
    RectTransform& r = Element("slider", nullptr, {0, 0}, {0, 0}, {200, 20});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({100, 100});
    r.GetGameObject().AddComponent<UiImage>();
    auto& slider = r.GetGameObject().AddComponent<Slider>();
    // Stretched over the slider with no extra size, so its anchors alone decide how much it
    // covers; the slider moves them with the value.
    RectTransform& fill = Element("fill", &r.GetGameObject(), {0, 0}, {1, 1}, {0, 0});
    slider.SetFillRect(&fill);
    slider.SetRange(0, 10);
    std::vector<float> values;
    auto c = slider.onValueChanged.Connect([&](float v) { values.push_back(v); });

    // (150 - 100) / 200 is a quarter of the range, so 2.5. The move to 152 below adds a hundredth,
    // 0.1 in value.
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 110}); });
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.5f) << "the press sets the value";
    Frame([](Input& in) { in.FeedPointerMove(0, {152, 110}); });
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.6f) << "no threshold for a slider";
    Frame([](Input& in) { in.FeedPointerMove(0, {400, 300}); });
    EXPECT_FLOAT_EQ(slider.GetValue(), 10.0f) << "clamped past the end";
    Frame([](Input& in) { in.FeedPointerUp(0, {400, 300}); });
    // One entry for each change. The release at the same point repeats the value 10 and reports
    // nothing.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 2.6f, 10.0f}));
    EXPECT_FLOAT_EQ(fill.GetAnchorMax().x, 1.0f);

    slider.SetWholeNumbers(true);
    slider.SetDirection(Slider::Direction::RightToLeft);
    Frame([](Input& in) { in.FeedPointerDown(0, {150, 110}); });
    // The press is at 0.25 from the left, so at 0.75 from the right, which is 7.5 and rounds to 8.
    // The fill then covers the right 80 percent, from an anchor of 1 - 0.8 = 0.2.
    EXPECT_FLOAT_EQ(slider.GetValue(), 8.0f) << "7.5 from the right, rounded";
    EXPECT_FLOAT_EQ(fill.GetAnchorMin().x, 0.2f);
    Frame([](Input& in) { in.FeedPointerUp(0, {150, 110}); });
    // NaN can't be clamped by comparing, so it needs a result of its own: the low end of the
    // range.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
}

TEST_F(PointerEventsTest, ToggleFlipsOnClickAndShowsItsMark) {
    RectTransform& r = Target("toggle", {100, 100});
    auto& toggle = r.GetGameObject().AddComponent<Toggle>();
    RectTransform& mark = Target("mark", {110, 110}, &r.GetGameObject());
    auto* markImage = mark.GetGameObject().GetComponent<UiImage>();
    // The mark lies over the tapped point. With its flag off, the taps land on the toggle itself.
    markImage->SetRaycastTarget(false);
    toggle.SetGraphic(markImage);
    std::vector<bool> values;
    auto c = toggle.onValueChanged.Connect([&](bool on) { values.push_back(on); });
    // Read before any frame: handing over the graphic must hide it at once, as the toggle starts
    // off.
    EXPECT_FALSE(markImage->IsEnabled());
    Tap({150, 150});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(markImage->IsEnabled());
    Tap({150, 150});
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(PointerEventsTest, BackActionIsRaisedForEscapeAndGamepadB) {
    int backs = 0;
    auto c = system().onBackAction.Connect([&] { ++backs; });
    Frame([](Input& in) { in.FeedKey(Key::Escape, true); });
    // The release must not count: the Escape press and the gamepad press make the two.
    Frame([](Input& in) { in.FeedKey(Key::Escape, false); });
    Frame([](Input& in) { in.FeedGamepadButton(GamepadButton::B, true); });
    EXPECT_EQ(backs, 2);
}

TEST_F(PointerEventsTest, HandlerThatDestroysItsTargetDoesNotUpsetTheRest) {
    RectTransform& r = Target("once", {100, 100});
    auto& button = r.GetGameObject().AddComponent<Button>();
    // Destroys the pressed object while its click is still being handled, so the dispatch must get
    // through the rest of the tap, such as the exit, without it. The references r and button must
    // not be used after this tap.
    auto c = button.onClick.Connect([&] { Destroy(r.GetGameObject()); });
    Tap({150, 150});
    Frame();
    EXPECT_EQ(GetEngine().FindGameObject("once"), nullptr);
    // Taps the spot where the button was, to show that no pointer state still leads to the
    // destroyed object.
    Tap({150, 150});
}

} // namespace
} // namespace Tovel::Engine

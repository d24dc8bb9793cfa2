/*
 * Checks how layout groups, layout elements and content size fitters size and place rectangles,
 * and which changes mark the canvas layout dirty. The tests build a small tree, run a frame and
 * compare screen rectangles, whose y grows upwards. Setters on their own only mark work to do; the
 * frame carries it out, so the dirty flag is read before Frame() and positions after it. One test
 * calls the rebuild directly and needs no frame. Expected values come from preferred sizes,
 * padding, spacing and the fixed headless text metrics.
 */
#include "engine/canvas/label.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_pass.h"
#include "engine/canvas/ui_image.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// Children take their place in a group by sibling order, which starts as the order of the helper
// calls, so swapping two calls in a test swaps the expected positions.
class LayoutTest : public Testing::CanvasFixture {
protected:
    // A group's rectangle pinned at the screen's bottom-left corner.
    template <typename Group>
    Group& MakeGroup(Vector2 size) {
        // With both anchors and the pivot at the corner, the size passed in is the group's real
        // size, and positions inside the group are screen positions too.
        RectTransform& r = Element("group", nullptr, {0, 0}, {0, 0}, size);
        r.SetPivot({0, 0});
        return r.GetGameObject().AddComponent<Group>();
    }
    RectTransform& Child(Component& group, const std::string& name, Vector2 preferred) {
        RectTransform& r = Element(name, &group.GetGameObject());
        // These children have no graphic, so the element is their one source of a preferred size.
        // Minimum and flexible sizes are left for the tests to set.
        auto& e = r.GetGameObject().AddComponent<LayoutElement>();
        e.SetPreferredWidth(preferred.x);
        e.SetPreferredHeight(preferred.y);
        return r;
    }
    static Sprite SpriteOfSize(Vector2 size) {
        Sprite sprite;
        sprite.id = SpriteId{1};
        sprite.size = size;
        return sprite;
    }
    // An element with an image of a sprite of that size, under the parent (the canvas by
    // default).
    UiImage& Icon(Vector2 spriteSize, GameObject* parent = nullptr) {
        auto& image = Element("icon", parent).GetGameObject().AddComponent<UiImage>();
        image.SetSprite(SpriteOfSize(spriteSize));
        return image;
    }
    // A label at size 20 (10 units a character in the headless metrics) in the group.
    Label& Word(Component& group, std::string text) {
        auto& label = Element("word", &group.GetGameObject()).GetGameObject().AddComponent<Label>();
        label.SetFontSize(20);
        label.SetText(std::move(text));
        return label;
    }
    // Takes the left, right, bottom and top edges, not a size. The text names the span, because a
    // failure is reported at the lines in here and not at the caller's.
    static void ExpectSpan(const RectTransform& r, float x0, float x1, float y0, float y1,
                           const char* what) {
        const Rect s = r.GetScreenRect();
        EXPECT_NEAR(s.x, x0, 1e-3f) << what;
        EXPECT_NEAR(s.Max().x, x1, 1e-3f) << what;
        EXPECT_NEAR(s.y, y0, 1e-3f) << what;
        EXPECT_NEAR(s.Max().y, y1, 1e-3f) << what;
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingAndSpacing) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({500, 100});
    group.SetPadding({10, 10, 5, 5});
    group.SetSpacing(20);
    // With forced expansion on, the room left over would be shared among the children; the last
    // step of this test turns it on to show that.
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Child(group, "a", {100, 30});
    RectTransform& b = Child(group, "b", {50, 30});
    Frame();
    // The height is still expanded, so a child that prefers 30 gets 100 - 5 - 5 = 90. The second
    // child starts at 10 + 100 + 20 = 130.
    ExpectSpan(a, 10, 110, 5, 95, "first: after the left padding, full inner height");
    ExpectSpan(b, 130, 180, 5, 95, "second: after the spacing");
    EXPECT_FLOAT_EQ(group.GetPreferredWidth(), 10 + 100 + 20 + 50 + 10);

    // The content is 100 + 20 + 50 = 170 wide in an inner width of 480. Half of the 310 left is
    // 155, which after the padding puts the first child at 165. Upwards, (90 - 30) / 2 + 5 = 35.
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    group.SetChildForceExpandHeight(false);
    Frame();
    ExpectSpan(a, 165, 265, 35, 65, "centred row of preferred sizes");
    ExpectSpan(b, 285, 335, 35, 65, "centred row of preferred sizes");

    // Now the same 310 goes to the children, 155 each: the widths become 255 and 205, and
    // alignment has no spare width left to place.
    group.SetChildForceExpandWidth(true);
    Frame();
    ExpectSpan(a, 10, 265, 35, 65, "the room left is shared out equally");
    ExpectSpan(b, 285, 490, 35, 65, "the room left is shared out equally");
}

TEST_F(LayoutTest, FlexibleSizesShareTheRoomAndMinimumsHoldWhenSqueezed) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({400, 50});
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Child(group, "a", {100, 50});
    RectTransform& b = Child(group, "b", {100, 50});
    // The 200 left after the preferred widths is split 1 to 3, so the children gain 50 and 150.
    a.GetGameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    b.GetGameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(3);
    Frame();
    EXPECT_NEAR(a.GetRect().width, 100 + 50, 1e-3f);
    EXPECT_NEAR(b.GetRect().width, 100 + 150, 1e-3f);

    a.GetGameObject().GetComponent<LayoutElement>()->SetMinWidth(80);
    b.GetGameObject().GetComponent<LayoutElement>()->SetMinWidth(20);
    group.GetComponent<RectTransform>()->SetSizeDelta({150, 50});
    Frame();
    // 150 lies between the minimums (100) and the preferred sizes (200): half way.
    EXPECT_NEAR(a.GetRect().width, 90, 1e-3f);
    // Each child goes half way from its minimum to its preferred width: 80 + 10 = 90 and 20 + 40 =
    // 60, together exactly the 150 there is. Flexible widths play no part, as no room is left
    // over.
    EXPECT_NEAR(b.GetRect().width, 60, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
    auto& group = MakeGroup<VerticalLayoutGroup>({200, 300});
    // The third value is the top padding, so the first row ends at 300 - 10 = 290.
    group.SetPadding({0, 0, 10, 0});
    group.SetSpacing(5);
    group.SetChildForceExpandHeight(false);
    RectTransform& a = Child(group, "a", {50, 40});
    RectTransform& b = Child(group, "b", {50, 60});
    Frame();
    ExpectSpan(a, 0, 200, 250, 290, "first row under the top padding, full width");
    // The first row ends at 250, the spacing takes 5, and 245 - 60 = 185.
    ExpectSpan(b, 0, 200, 185, 245, "second row below it");
}

TEST_F(LayoutTest, HiddenIgnoredAndReorderedChildrenRelayoutByThemselves) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({500, 100});
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Child(group, "a", {100, 100});
    RectTransform& b = Child(group, "b", {100, 100});
    RectTransform& c = Child(group, "c", {100, 100});
    Frame();
    ExpectSpan(c, 200, 300, 0, 100, "third in line");

    // Each step from here on changes one thing about the children and runs a plain frame; the
    // change itself has to mark the layout, as the test never asks for a rebuild.
    b.GetGameObject().SetActive(false);
    Frame();
    ExpectSpan(c, 100, 200, 0, 100, "closes the gap of a hidden child");

    a.GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Set by hand while the child is ignored. A group that still placed it would overwrite this
    // position in the next frame.
    a.SetAnchoredPosition({400, -50});
    Frame();
    ExpectSpan(c, 0, 100, 0, 100, "an ignored child takes no place");
    EXPECT_NEAR(a.GetAnchoredPosition().x, 400, 1e-3f) << "and is left where it was put";

    a.GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(false);
    b.GetGameObject().SetActive(true);
    // The order is now c, a, b: the returning children keep their order relative to each other.
    c.GetGameObject().SetAsFirstSibling();
    Frame();
    ExpectSpan(c, 0, 100, 0, 100, "moved to the front");
    ExpectSpan(a, 100, 200, 0, 100, "the others follow in sibling order");
    ExpectSpan(b, 200, 300, 0, 100, "the others follow in sibling order");
}

TEST_F(LayoutTest, HigherPriorityElementOverridesTheImagesOwnSize) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({500, 100});
    group.SetChildForceExpandWidth(false);
    RectTransform& icon = Icon({64, 32}, &group.GetGameObject()).GetRectTransform();
    Frame();
    EXPECT_NEAR(icon.GetRect().width, 64, 1e-3f) << "an image prefers its sprite's size";
    auto& element = icon.GetGameObject().AddComponent<LayoutElement>();
    // Both components now offer a preferred width, and the smaller 20 replaces the sprite's 64, so
    // the result is picked by priority and is not the larger of the two.
    element.SetPreferredWidth(20);
    Frame();
    EXPECT_NEAR(icon.GetRect().width, 20, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterFitsALabelAndImmediateRebuildNeedsNoFrame) {
    RectTransform& r = Element("label", nullptr, {0, 0}, {0, 0}, {10, 10});
    auto& label = r.GetGameObject().AddComponent<Label>();
    label.SetFontSize(20);
    label.SetText("Hello");
    auto& fitter = r.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Applies the fit within the call. No frame has run yet in this test, so the sizes below can
    // come from nowhere else.
    LayoutPass::RebuildNow(r);
    // The headless metrics: half the size a character, lines 1.2 sizes.
    EXPECT_NEAR(r.GetRect().width, 50, 1e-3f);
    EXPECT_NEAR(r.GetRect().height, 24, 1e-3f);
    // The longest line decides the width: "again, world" has 12 characters, so 12 * 10 = 120. Two
    // lines of 24 make the height of 48.
    label.SetText("Hello\nagain, world");
    Frame();
    EXPECT_NEAR(r.GetRect().width, 120, 1e-3f);
    EXPECT_NEAR(r.GetRect().height, 48, 1e-3f);
}

TEST_F(LayoutTest, NestedGroupsMeasureFromTheInsideAndPlaceFromTheOutside) {
    auto& row = MakeGroup<HorizontalLayoutGroup>({500, 100});
    row.SetChildForceExpandWidth(false);
    row.SetChildAlignment(TextAnchor::UpperCenter); // centred by its measured width
    // The column has no layout element, so the only width the row can read from it is the one its
    // own group measures from the children.
    RectTransform& column = Element("column", &row.GetGameObject());
    auto& stack = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.SetChildForceExpandHeight(false);
    stack.SetChildForceExpandWidth(false);
    RectTransform& top = Child(stack, "top", {60, 30});
    RectTransform& under = Child(stack, "under", {120, 40});
    RectTransform& after = Child(row, "after", {50, 100});
    Frame();
    // The row measures 120 + 50 and centres that in its 500.
    ExpectSpan(column, 165, 285, 0, 100, "as wide as its widest child, as tall as the row");
    // Rows stack down from the column's top at 100: the first takes 70 to 100, the second 30 to
    // 70. The column is this tall only because the row expanded it.
    ExpectSpan(top, 165, 225, 70, 100, "at the top of the column the row sized");
    ExpectSpan(under, 165, 285, 30, 70, "below it");
    ExpectSpan(after, 285, 335, 0, 100, "after the column's measured width");

    // The row's content grows to 200 + 50 = 250, so centring starts it at (500 - 250) / 2 = 125.
    // The change is two levels below the row, so it must be passed up through the column.
    under.GetGameObject().GetComponent<LayoutElement>()->SetPreferredWidth(200);
    Frame();
    ExpectSpan(column, 125, 325, 0, 100, "a grandchild's size reaches the row");
    ExpectSpan(after, 325, 375, 0, 100, "a grandchild's size reaches the row");
}

TEST_F(LayoutTest, ContentOfALaidOutChildRelayoutsTheRow) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({500, 100});
    group.SetChildForceExpandWidth(false);
    // The row mixes three sources of size: a sprite, a text and a layout element. The last child
    // never changes, so its position shows the summed widths of the two before it.
    UiImage& image = Icon({64, 32}, &group.GetGameObject());
    Label& label = Word(group, "ab");
    RectTransform& last = Child(group, "last", {100, 100});
    Frame();
    ExpectSpan(last, 64 + 20, 184, 0, 100, "after the icon and two characters");

    image.SetSprite(SpriteOfSize({80, 32}));
    Frame();
    ExpectSpan(last, 80 + 20, 200, 0, 100, "the icon's new sprite");

    label.SetText("abcd");
    Frame();
    ExpectSpan(last, 80 + 40, 220, 0, 100, "the longer text");

    label.GetGameObject().SetActive(false);
    Frame();
    ExpectSpan(last, 80, 180, 0, 100, "the hidden text takes no place");
}

TEST_F(LayoutTest, ElementsNoLayoutReadsComeAndGoWithoutARebuild) {
    // The icon sits under the canvas with no group or fitter above or on it, so no layout depends
    // on its preferred size.
    UiImage& image = Icon({64, 32});
    RectTransform& icon = image.GetRectTransform();
    Frame();
    ASSERT_FALSE(canvas->IsLayoutDirty());
    icon.GetGameObject().SetActive(false);
    icon.GetGameObject().SetActive(true);
    image.SetSprite(SpriteOfSize({80, 32}));
    EXPECT_FALSE(canvas->IsLayoutDirty()) << "nothing is placed by the icon's size";

    // In contrast to the sprite, this changes the rectangle itself, so it must be marked even
    // without a group.
    icon.SetSizeDelta({50, 50});
    EXPECT_TRUE(canvas->IsLayoutDirty()) << "a rectangle of its own that changed";
}

TEST_F(LayoutTest, FitterEnabledOnAShownObjectFits) {
    RectTransform& r = Element("label", nullptr, {0, 0}, {0, 0}, {10, 10});
    auto& label = r.GetGameObject().AddComponent<Label>();
    label.SetFontSize(20);
    label.SetText("Hello");
    auto& fitter = r.GetGameObject().AddComponent<ContentSizeFitter>();
    // Disabled before the first frame, so the rectangle keeps its 10. Later nothing but the
    // enabled state changes, and enabling alone has to bring about the fit.
    fitter.SetEnabled(false);
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    EXPECT_NEAR(r.GetRect().width, 10, 1e-3f) << "a disabled fitter fits nothing";
    fitter.SetEnabled(true);
    Frame();
    EXPECT_NEAR(r.GetRect().width, 50, 1e-3f);
}

TEST_F(LayoutTest, ATextThatMeasuresTheSameLeavesTheLayoutAlone) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({500, 100});
    group.SetChildForceExpandWidth(false);
    Label& label = Word(group, "ab");
    RectTransform& last = Child(group, "last", {100, 100});
    Frame();
    ASSERT_FALSE(canvas->IsLayoutDirty());

    // Two characters again, so the measured size equals the one the last layout used.
    label.SetText("cd");
    EXPECT_FALSE(canvas->IsLayoutDirty()) << "as wide and as tall as before";
    label.SetText("abcde");
    EXPECT_TRUE(canvas->IsLayoutDirty()) << "wider";
    Frame();
    ExpectSpan(last, 50, 150, 0, 100, "after the five characters");
    // The last layout saw five characters and the final text has five as well. The shorter text in
    // between marks the layout, and the return to the old width doesn't take the mark back.
    label.SetText("ab");
    label.SetText("vwxyz");
    EXPECT_TRUE(canvas->IsLayoutDirty()) << "a change back and forth in one frame still counts";
    Frame();
    ExpectSpan(last, 50, 150, 0, 100, "after the five characters");
}

TEST_F(LayoutTest, OnlyTheLayoutThatPlacesAChangedElementIsRebuilt) {
    auto& left = MakeGroup<HorizontalLayoutGroup>({500, 100});
    left.SetChildForceExpandWidth(false);
    RectTransform& a = Child(left, "a", {100, 100});
    // A panel with no layout of its own holds a row of its own.
    RectTransform& panel = Element("panel", nullptr, {0, 1}, {0, 1}, {500, 100});
    panel.SetPivot({0, 1});
    // Stretched anchors with no extra size make the row fill the panel, which hangs from the top
    // of the screen, so its children span y from 400 to 500.
    RectTransform& rowRect = Element("row", &panel.GetGameObject(), {0, 0}, {1, 1}, {0, 0});
    auto& row = rowRect.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    RectTransform& b = Child(row, "b", {100, 100});
    RectTransform& c = Child(row, "c", {100, 100});
    Frame();
    ExpectSpan(c, 100, 200, 400, 500, "after b");

    // Put elsewhere by hand, the first group's child shows whether its layout ran again.
    a.GetGameObject().GetTransform().SetPosition({300, 50, 0});
    // Widens a child: only the row is marked and laid out again.
    const auto widen = [&](RectTransform& child, float width, const char* what) {
        child.GetGameObject().GetComponent<LayoutElement>()->SetPreferredWidth(width);
        // An ASSERT in a lambda leaves only the lambda; the test goes on after it. Exactly one
        // dirty root also shows that moving the other group's child by hand marked nothing.
        ASSERT_EQ(canvas->GetDirtyLayoutRoots().size(), 1u) << what;
        EXPECT_EQ(canvas->GetDirtyLayoutRoots()[0].Get(), &row.GetGameObject()) << what;
        Frame();
        // Its own group would put the child back at 0 to 100, with its centre at 50, so staying at
        // 300 proves that the group did not run.
        EXPECT_NEAR(a.GetScreenRect().Center().x, 300, 1e-3f) << "the other layout left alone";
    };
    widen(b, 150, "a child of the row, not of the panel it is in");
    ExpectSpan(c, 150, 250, 400, 500, "the row laid out again");

    // The column becomes the row's third child, after 150 + 100 = 250.
    RectTransform& column = Element("column", &rowRect.GetGameObject());
    auto& stack = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.SetChildForceExpandWidth(false);
    RectTransform& inner = Child(stack, "inner", {60, 30});
    Frame();
    ExpectSpan(column, 250, 310, 400, 500, "after c, as wide as its child");
    // The column's group is inside the row's, and its new width moves things in the row, so the
    // root to rebuild is the row and not the column.
    widen(inner, 80, "a child of a group in the row: up to the outermost group");
    ExpectSpan(column, 250, 330, 400, 500, "the column's new width");
}

} // namespace
} // namespace Tovel::Engine

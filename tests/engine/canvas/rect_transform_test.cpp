/*
 * Checks how anchors, pivot, size delta and anchored position become a rectangle, in the element's
 * own space and in screen pixels, and how it follows later changes. Elements are built with the
 * fixture's Element helper, altered through RectTransform or the plain Transform, and compared
 * with rectangles worked out by hand. Where one element is queried twice, the first query matters,
 * because a kept rectangle can only go stale once it has been read. A new screen size is fed
 * through the input and reaches the canvas on Frame or UpdateCanvases.
 */
#include "engine/canvas/rect_transform.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using Testing::CanvasFixture;

class RectTransformTest : public CanvasFixture {};

// Compares each side on its own, so one failure still reports the other three. Failures point at
// these lines, so the text in what is needed to tell which case broke.
void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

// The canvas is 1000 x 500 with its origin at the screen's centre, so screen rects read as
// pixels from the bottom-left corner.
TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionGiveTheRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect local;  // in the element's own space
        Rect screen; // pixels
    };
    // Size is the anchor span times the canvas size plus sizeDelta, and the local corner is minus
    // pivot times size. For "stretched with insets" the width is 1000 - 40 = 960 and local x is
    // -0.5 * 960 = -480. The pivot lands halfway between the anchors at 500, so screen x is 500 -
    // 480 = 20.
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {450, 225, 100, 50}},
        {"bottom-left pinned",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50},
         {10, 20, 100, 50}},
        {"top-right pinned, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -20},
         {-100, -50, 100, 50},
         {890, 430, 100, 50}},
        {"stretched full",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-500, -250, 1000, 500},
         {0, 0, 1000, 500}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {-480, -240, 960, 480},
         {20, 10, 960, 480}},
        {"top bar",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 80},
         {0, 0},
         {-500, -80, 1000, 80},
         {0, 420, 1000, 80}},
        {"left column, pivot left",
         {0, 0},
         {0, 1},
         {0, 0.5f},
         {200, 0},
         {30, 0},
         {0, -250, 200, 500},
         {30, 0, 200, 500}},
    };
    for (const Case& c : cases) {
        RectTransform& r = Element(c.name);
        // All five layout values are set here, so a case does not depend on what Element starts
        // with.
        r.SetPivot(c.pivot);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.position);
        ExpectRect(r.GetRect(), c.local, c.name);
        ExpectRect(r.GetScreenRect(), c.screen, c.name);
        EXPECT_TRUE(r.ContainsScreenPoint(c.screen.Center())) << c.name;
        // One pixel past the top-right corner on both axes. The edge itself is not probed, so
        // these cases do not settle whether it counts as inside.
        EXPECT_FALSE(r.ContainsScreenPoint(c.screen.Max() + Vector2{1, 1})) << c.name;
    }
}

TEST_F(RectTransformTest, ChildKeepsItsAnchoredPositionWhenTheParentResizes) {
    RectTransform& parent = Element("parent", nullptr, {0, 0}, {0, 0}, {400, 200}, {100, 100});
    // With the pivot in the bottom-left corner that corner stays at (100, 100), and resizing moves
    // only the top and right edges.
    parent.SetPivot({0, 0});
    RectTransform& child =
        Element("child", &parent.GetGameObject(), {1, 1}, {1, 1}, {50, 50}, {-30, -30});
    // Parent corner 100, plus width 400 for the right anchor, minus 30 for the position, minus 25
    // for half the child's width (its pivot is central): x is 445.
    ExpectRect(child.GetScreenRect(), {100 + 400 - 30 - 25, 100 + 200 - 30 - 25, 50, 50}, "before");
    parent.SetSizeDelta({600, 300});
    EXPECT_EQ(child.GetAnchoredPosition(), (Vector2{-30, -30}));
    ExpectRect(child.GetScreenRect(), {100 + 600 - 55, 100 + 300 - 55, 50, 50}, "after");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& r = Element("moved", nullptr, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    Transform& t = r.GetGameObject().GetTransform();
    // A follower puts the element at a screen point through the Transform.
    t.SetPosition({300, 200, 0});
    // No RectTransform setter and no frame runs between the move and this read, so the anchored
    // position has to follow the Transform by itself. The anchors are at the bottom-left corner,
    // so it equals the screen point.
    const Vector2 anchored = r.GetAnchoredPosition();
    EXPECT_NEAR(anchored.x, 300, 1e-3f);
    EXPECT_NEAR(anchored.y, 200, 1e-3f);
    ExpectRect(r.GetScreenRect(), {250, 150, 100, 100}, "followed");
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesAgainstTheAnchors) {
    RectTransform& r = Element("inset", nullptr, {0, 0}, {1, 1}, {0, 0});
    // Each offset is a corner's distance from its own anchor: the left edge is 0 + 10 and the
    // right edge 1000 - 30 = 970, which leaves a width of 960. Setting the second offset must not
    // disturb the first.
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectRect(r.GetScreenRect(), {10, 20, 960, 440}, "inset");
    EXPECT_EQ(r.GetOffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(r.GetOffsetMax(), (Vector2{-30, -40}));
    // Axis 0 is the width. If the anchors still span 1000, a width of 100 means a size delta of
    // -900.
    r.SetSizeWithCurrentAnchors(0, 100);
    EXPECT_NEAR(r.GetRect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, ScaleAndCanvasFactorReachTheScreen) {
    RectTransform& r = Element("scaled", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    r.GetGameObject().GetTransform().SetLocalScale({2, 2, 1});
    // Scaling works about the pivot at (500, 250), so 100 x 100 grows evenly to 200 x 200 and the
    // corner moves from (450, 200) to (400, 150).
    ExpectRect(r.GetScreenRect(), {400, 150, 200, 200}, "scaled twice");
    // A zero scale cannot be inverted to bring a screen point back into local space. The point
    // asked about is the pivot, the one place the collapsed element still occupies.
    r.GetGameObject().GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(r.ContainsScreenPoint({500, 250})) << "a flattened element takes no hits";
}

TEST_F(RectTransformTest, DimensionsChangedIsRaisedWhenTheRectChangesOnly) {
    RectTransform& parent = Element("parent", nullptr, {0, 0}, {1, 1}, {0, 0});
    RectTransform& child = Element("child", &parent.GetGameObject(), {0, 0}, {1, 1}, {0, 0});
    int parentChanges = 0, childChanges = 0;
    // The connections must be held in variables: a Connection disconnects when it is destroyed,
    // and the counters would then stay at zero.
    auto a = parent.onDimensionsChanged.Connect([&] { ++parentChanges; });
    auto b = child.onDimensionsChanged.Connect([&] { ++childChanges; });
    Frame();
    child.SetAnchoredPosition({5, 5});
    Frame();
    EXPECT_EQ(childChanges, 0) << "moving is not a change of dimensions";
    // Both elements stretch over the canvas, so each goes from 1000 x 500 to 800 x 600. Width and
    // height change together but count as one raise.
    input.FeedScreenSize({800, 600});
    Frame();
    EXPECT_EQ(parentChanges, 1);
    EXPECT_EQ(childChanges, 1) << "stretched with its parent";
    // A frame without a change must not raise the event again.
    Frame();
    EXPECT_EQ(parentChanges, 1);
}

// Rectangles are kept between queries: each case reads a rectangle, changes what it hangs on
// and reads it again.
TEST_F(RectTransformTest, KeptRectanglesFollowWhatTheyHangOn) {
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because some of the changes
        // capture the test.
        std::function<void(RectTransform& parent, RectTransform& child)> change;
        Rect screen; // the child's, after the change
    };
    // The parent sits at the bottom-left corner, 400 x 200; the child fills its right half.
    const Case cases[] = {
        {"parent resized",
         [](RectTransform& parent, RectTransform&) {
             parent.SetSizeDelta({600, 300});
         },
         {300, 0, 300, 300}},
        {"parent's anchors moved",
         [](RectTransform& parent, RectTransform&) {
             // The height becomes the span of 500 plus the size delta of 200, so 700; the width
             // stays 400 and the child keeps its half of it.
             parent.SetAnchors({0, 0}, {0, 1});
         },
         {200, 0, 200, 700}},
        {"parent's pivot moved",
         [](RectTransform& parent, RectTransform&) {
             // The parent's top-right corner now sits at the origin, so it covers -400 to 0 across
             // and the child's half starts at -200.
             parent.SetPivot({1, 1});
         },
         {-200, -200, 200, 200}},
        {"moved under another parent",
         [this](RectTransform&, RectTransform& child) {
             GameObject& other = canvasObject->CreateChild("other");
             auto& rect = other.AddComponent<RectTransform>();
             rect.SetAnchors({1, 1}, {1, 1});
             rect.SetPivot({1, 1});
             rect.SetSizeDelta({100, 50});
             // With false the child keeps its anchored values instead of its place on the screen,
             // so it fills the right half of the new 100 x 50 parent, from x = 950.
             child.GetGameObject().SetParent(&other, false);
         },
         {950, 450, 50, 50}},
        {"the parent's rectangle destroyed",
         [this](RectTransform& parent, RectTransform&) {
             // Only the component is destroyed; its object lives on as the child's parent. The
             // frame is needed because destruction takes effect at the end of one.
             Destroy(&parent);
             Frame();
         },
         // Without a parent rectangle the anchors span nothing: 0 x 0 at the parent's place.
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RectTransform& parent = Element("parent", nullptr, {0, 0}, {0, 0}, {400, 200});
        parent.SetPivot({0, 0});
        RectTransform& child = Element("child", &parent.GetGameObject(), {0.5f, 0}, {1, 1}, {0, 0});
        child.SetPivot({0, 0});
        // Taken before the change runs, since one case destroys the parent component and its
        // reference cannot be used afterwards.
        GameObject& parentObject = parent.GetGameObject();
        GameObject& childObject = child.GetGameObject();
        // This read fills the kept rectangle. Without it the later check would compute a fresh one
        // and prove nothing about staleness.
        ExpectRect(child.GetScreenRect(), {200, 0, 200, 200}, c.name);
        c.change(parent, child);
        ExpectRect(child.GetScreenRect(), c.screen, c.name);
        // Both are destroyed by name, because one case moves the child out from under the parent.
        Destroy(childObject);
        Destroy(parentObject);
        Frame();
    }
}

TEST_F(RectTransformTest, KeptRectanglesFollowTheScreenSize) {
    RectTransform& bar = Element("bar", nullptr, {0, 1}, {1, 1}, {0, 80});
    bar.SetPivot({0.5f, 1});
    RectTransform& icon = Element("icon", &bar.GetGameObject(), {1, 0.5f}, {1, 0.5f}, {40, 40});
    ExpectRect(icon.GetScreenRect(), {980, 440, 40, 40}, "before");
    input.FeedScreenSize({800, 600});
    // Applies the new screen size without running a whole frame.
    system().UpdateCanvases();
    ExpectRect(bar.GetScreenRect(), {0, 520, 800, 80}, "the bar across the new width");
    // The icon's centre sits at the bar's right edge, halfway up: (800, 520 + 40), less 20 each
    // way.
    ExpectRect(icon.GetScreenRect(), {780, 540, 40, 40}, "its icon at the new right edge");
}

TEST_F(RectTransformTest, KeptScreenRectanglesFollowTheTransformsAbove) {
    RectTransform& bar = Element("bar", nullptr, {0, 0}, {0, 0}, {200, 100}, {100, 50});
    RectTransform& icon =
        Element("icon", &bar.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {50, 0});
    Transform& barTransform = bar.GetGameObject().GetTransform();
    ExpectRect(icon.GetScreenRect(), {140, 40, 20, 20}, "as placed");
    // A tween moves and punches the bar through its Transform.
    barTransform.SetLocalPosition(barTransform.GetLocalPosition() + Vector3{10, 5, 0});
    ExpectRect(icon.GetScreenRect(), {150, 45, 20, 20}, "the bar moved");
    // The bar's pivot is at (110, 55), so the icon's offset of 50 becomes 100: its centre is at
    // 210 and its 40-wide rectangle starts at 190.
    barTransform.SetLocalScale({2, 2, 1});
    ExpectRect(icon.GetScreenRect(), {190, 35, 40, 40}, "the bar scaled");
    // Scale goes back to one so that the turn is seen alone. A quarter turn swings the offset (50,
    // 0) to (0, 50), which puts the centre at (110, 105).
    barTransform.SetLocalScale({1, 1, 1});
    barTransform.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ExpectRect(icon.GetScreenRect(), {100, 95, 20, 20}, "the bar turned");
    barTransform.SetLocalRotation(Quaternion());
    GameObject& holder = canvasObject->CreateChild("holder");
    holder.GetTransform().SetLocalPosition({-300, -100, 0});
    bar.GetGameObject().SetParent(&holder, false);
    // Without a parent rectangle the bar's anchored position (moved by 10, 5 above) is from the
    // holder's origin, at (200, 150) on the screen.
    ExpectRect(icon.GetScreenRect(), {350, 195, 20, 20}, "under a plain object");
    // The holder has no rectangle of its own, so its move has to reach the icon two levels down
    // through the Transforms alone.
    holder.GetTransform().SetLocalPosition({-200, -100, 0});
    ExpectRect(icon.GetScreenRect(), {450, 195, 20, 20}, "the plain object above moved");
}

} // namespace
} // namespace Tovel::Engine

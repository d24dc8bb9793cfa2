/*
 * Checks how a canvas turns screen size and settings into a scale factor, and what follows for
 * layout. The factor is first tested as a pure function, with good and unusable settings. After a
 * check that each engine has its own canvas system, the fixture's canvas is fed several screen
 * sizes and its elements are measured in pixels. The last test follows how nested groups combine
 * their alpha and flags.
 */
#include "engine/canvas/canvas.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace Tovel::Engine {
namespace {

using Testing::CanvasFixture;
using Mode = CanvasScale::ScaleMode;
using Match = CanvasScale::ScreenMatchMode;

TEST(CanvasScaleFactor, FollowsTheModeAndTheScreen) {
    struct Case {
        const char* name;
        Mode mode;
        Match match;
        // Weight 0 takes the width ratio and 1 the height ratio. For 1280 x 720 these are about
        // 1.185 and 0.375, and a weight of 0.5 gives the square root of their product, about
        // 0.667. Expand takes the smaller ratio, Shrink the larger. A screen of no size gives 1,
        // not 0.
        float weight;
        Vector2 screen;
        float factor;
    };
    // Reference 1080 x 1920 (a phone held upright).
    const Case cases[] = {
        {"same screen", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1080, 1920}, 1},
        {"match width on a half-size phone",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {540, 960},
         0.5f},
        {"match width on a desktop window",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {1280, 720},
         1280.0f / 1080.0f},
        {"match height on a desktop window",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         1,
         {1280, 720},
         720.0f / 1920.0f},
        {"half way is the geometric mean",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0.5f,
         {1280, 720},
         std::sqrt(1280.0f / 1080.0f * 720.0f / 1920.0f)},
        {"match beyond 1 is held at 1",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         7,
         {1280, 720},
         720.0f / 1920.0f},
        {"expand keeps everything visible",
         Mode::ScaleWithScreenSize,
         Match::Expand,
         0,
         {1280, 720},
         720.0f / 1920.0f},
        {"shrink fills the screen",
         Mode::ScaleWithScreenSize,
         Match::Shrink,
         0,
         {1280, 720},
         1280.0f / 1080.0f},
        {"minimised window", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {0, 0}, 1},
        {"constant pixel size",
         Mode::ConstantPixelSize,
         Match::MatchWidthOrHeight,
         0,
         {1280, 720},
         2},
    };
    for (const Case& c : cases) {
        CanvasScale::Settings s;
        s.mode = c.mode;
        // Set for every row, though only the constant-size row may return it; a 2 from any other
        // row would mean the mode was ignored.
        s.scaleFactor = 2.0f;
        s.referenceResolution = {1080, 1920};
        s.matchMode = c.match;
        s.matchWidthOrHeight = c.weight;
        EXPECT_NEAR(CanvasScale::ComputeScaleFactor(s, c.screen), c.factor, 1e-4f) << c.name;
    }
}

TEST(CanvasScaleFactor, UnusableSettingsGiveOne) {
    CanvasScale::Settings s;
    s.mode = Mode::ScaleWithScreenSize;
    // A zero reference width would mean dividing by zero, so the factor falls back to 1 even
    // though the height is usable.
    s.referenceResolution = {0, 1920};
    EXPECT_EQ(CanvasScale::ComputeScaleFactor(s, {1280, 720}), 1.0f);
    // In this mode the scale factor itself is read, so NaN and then a negative value can be tried
    // on it.
    s.mode = Mode::ConstantPixelSize;
    s.scaleFactor = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CanvasScale::ComputeScaleFactor(s, {1280, 720}), 1.0f);
    s.scaleFactor = -3.0f;
    EXPECT_EQ(CanvasScale::ComputeScaleFactor(s, {1280, 720}), 1.0f);
}

TEST(CanvasSystemLookup, AnEngineMadeInTheOldOnesPlaceGetsASystemOfItsOwn) {
    // The optional keeps its value in place, so the second engine is built at the address of the
    // first. A lookup that remembered systems by engine address alone would hand back the dead
    // one.
    std::optional<Engine> engine;
    engine.emplace();
    // A size other than the default marks the first engine's system; the new one must show 1280 x
    // 720 instead.
    CanvasSystem::Of(*engine).SetScreenSize({640, 480});
    EXPECT_EQ(CanvasSystem::Of(*engine).GetScreenSize(), (Vector2{640, 480}));
    engine.reset();
    engine.emplace(); // the same address
    EXPECT_EQ(CanvasSystem::Of(*engine).GetScreenSize(), (Vector2{1280, 720}));
    EXPECT_EQ(&CanvasSystem::Of(*engine), engine->GetSystem<CanvasSystem>());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CanvasTest : public CanvasFixture {};

TEST_F(CanvasTest, ScaledCanvasKeepsALayoutFromPhoneToDesktop) {
    auto& scaler = canvasObject->AddComponent<CanvasScale>();
    CanvasScale::Settings s;
    s.mode = Mode::ScaleWithScreenSize;
    s.referenceResolution = {1080, 1920};
    // Matching the width alone makes the factor screen width / 1080, whatever the height.
    s.matchWidthOrHeight = 0;
    scaler.SetSettings(s);
    // A bar across the top, 200 units high, and a 300-unit button at the bottom middle.
    RectTransform& bar = Element("bar", nullptr, {0, 1}, {1, 1}, {0, 200});
    // With the pivot on the top edge the bar hangs down from the top anchors, and its zero width
    // delta leaves it as wide as the screen.
    bar.SetPivot({0.5f, 1});
    RectTransform& button = Element("button", nullptr, {0.5f, 0}, {0.5f, 0}, {300, 100});
    button.SetPivot({0.5f, 0});
    for (const Vector2 screen : {Vector2{540, 960}, Vector2{1080, 2400}, Vector2{1280, 720}}) {
        // The size is fed before the frame, whose step brings the canvas and its rectangles up to
        // date.
        input.FeedScreenSize(screen);
        Frame();
        // The factors are 0.5, 1 and about 1.185. At 540 wide the bar is 100 pixels high and the
        // button 150 wide; at 1280 they are about 237 and 356.
        const float k = screen.x / 1080.0f;
        EXPECT_NEAR(canvas->GetScaleFactor(), k, 1e-4f);
        const Rect b = bar.GetScreenRect();
        EXPECT_NEAR(b.width, screen.x, 1e-2f) << "the bar spans the width";
        EXPECT_NEAR(b.Max().y, screen.y, 1e-2f) << "and sits at the top";
        EXPECT_NEAR(b.height, 200 * k, 1e-2f);
        const Rect p = button.GetScreenRect();
        EXPECT_NEAR(p.Center().x, screen.x * 0.5f, 1e-2f);
        EXPECT_NEAR(p.y, 0, 1e-2f);
        EXPECT_NEAR(p.width / screen.x, 300.0f / 1080.0f, 1e-4f) << "same share of the width";
    }
}

TEST_F(CanvasTest, GroupsMultiplyAlphaAndGateDownTheTree) {
    RectTransform& outer = Element("outer");
    RectTransform& inner = Element("inner", &outer.GetGameObject());
    RectTransform& leaf = Element("leaf", &inner.GetGameObject());
    auto& a = outer.GetGameObject().AddComponent<CanvasGroup>();
    auto& b = inner.GetGameObject().AddComponent<CanvasGroup>();
    a.SetAlpha(0.5f);
    b.SetAlpha(0.5f);
    b.SetInteractable(false);
    CanvasGroup::Effect e = CanvasGroup::Combined(leaf.GetGameObject());
    // 0.5 x 0.5 along the path from leaf to root. One group that is not interactable is enough to
    // switch the leaf off, while raycasts stay blocked because neither group changed that.
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_FALSE(e.interactable);
    EXPECT_TRUE(e.blocksRaycasts);
    b.SetIgnoreParentGroups(true);
    e = CanvasGroup::Combined(leaf.GetGameObject());
    EXPECT_FLOAT_EQ(e.alpha, 0.5f) << "the outer group no longer applies";
    b.SetEnabled(false);
    e = CanvasGroup::Combined(leaf.GetGameObject());
    // The same 0.5 as before, but now from the outer group: a disabled group drops out together
    // with its ignore-parents flag. The interactable check below tells the two cases apart.
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.interactable);
    // NaN would spread through every product down the tree, so the setter stores full alpha
    // instead.
    a.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(a.GetAlpha(), 1.0f);
}

} // namespace
} // namespace Tovel::Engine

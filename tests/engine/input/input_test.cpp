/*
 * Checks how Input turns raw pointer, key and gamepad events into state that is read once per
 * frame. The tests open a frame with NewFrame, feed events, then query. NewFrame is what ages the
 * state: it drops key edges and touch deltas and removes a touch that has already been reported as
 * Ended or Canceled. Events fed without a NewFrame between them belong to the same frame.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(Input, TouchGoesThroughItsPhasesAcrossFrames) {
    Input in;
    in.NewFrame();
    in.FeedPointerDown(0, {10, 20});
    ASSERT_EQ(in.TouchCount(), 1u);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

    in.NewFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.FeedPointerMove(0, {15, 20});
    in.FeedPointerMove(0, {18, 24});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Moves within one frame add up: (5, 0) from the first and (3, 4) from the second give (8, 4).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{8, 4}));

    in.NewFrame();
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{}));
    in.FeedPointerUp(0, {20, 24});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{20, 24}));

    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0u);
}

TEST(Input, TapWithinOneFrameIsSeenBeganThenEnded) {
    Input in;
    in.NewFrame();
    in.FeedPointerDown(3, {1, 1});
    // The release comes in the same frame as the press, so Ended is held back until the next
    // NewFrame. Otherwise code that polls once a frame would miss Began.
    in.FeedPointerUp(3, {2, 2});
    ASSERT_EQ(in.TouchCount(), 1u);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.NewFrame();
    ASSERT_EQ(in.TouchCount(), 1u);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{2, 2}));
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0u);
}

TEST(Input, TouchesKeepDownOrderAndUnknownFingersAreIgnored) {
    Input in;
    in.NewFrame();
    in.FeedPointerDown(5, {0, 0});
    in.FeedPointerDown(2, {50, 50});
    // Finger 9 was never down, so its move and its release must neither add a touch nor disturb
    // the two that exist.
    in.FeedPointerMove(9, {1, 1});
    in.FeedPointerUp(9, {1, 1});
    in.FeedPointerDown(5, {4, 4}); // repeated down: a move of the same finger
    ASSERT_EQ(in.TouchCount(), 2u);
    EXPECT_EQ(in.GetTouch(0).fingerId, 5);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{4, 4}));
    EXPECT_EQ(in.GetTouch(1).fingerId, 2);
    in.NewFrame();
    in.FeedPointerUp(5, {4, 4});
    in.NewFrame();
    ASSERT_EQ(in.TouchCount(), 1u);
    EXPECT_EQ(in.GetTouch(0).fingerId, 2) << "the remaining finger becomes touch 0";
}

TEST(Input, KeysReportDownHeldUp) {
    Input in;
    in.NewFrame();
    in.FeedKey(Key::Space, true);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.NewFrame();
    in.FeedKey(Key::Space, true); // key repeat
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.NewFrame();
    in.FeedKey(Key::Space, false);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    // Pressed and released between frames: both edges are seen.
    in.NewFrame();
    in.FeedKey(Key::Enter, true);
    in.FeedKey(Key::Enter, false);
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
    EXPECT_TRUE(in.GetKeyUp(Key::Enter));
    // No check follows this feed of the enum's Count value: the call just has to return.
    in.FeedKey(Key::Count, true);
}

TEST(Input, AxesCombineKeysAndStick) {
    struct Case {
        std::vector<Key> keys;
        Vector2 stick;
        float horizontal;
        float vertical;
    };
    // Two keys for the same direction count once and opposite keys cancel. The stick's -0.6 giving
    // -0.5 fits a linear rescale from a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5. A held
    // key outweighs an opposing stick instead of being summed with it, a stick value past 1 is
    // limited to 1, and NaN reads as 0.
    const Case cases[] = {
        {{}, {}, 0, 0},
        {{Key::RightArrow}, {}, 1, 0},
        {{Key::A}, {}, -1, 0},
        {{Key::LeftArrow, Key::D}, {}, 0, 0},
        {{Key::W, Key::UpArrow}, {}, 0, 1},
        {{Key::S}, {}, 0, -1},
        {{}, {0.1f, -0.15f}, 0, 0}, // dead zone
        {{}, {1.0f, 0.0f}, 1, 0},
        {{}, {0.0f, -0.6f}, 0, -0.5f}, // rescaled past the dead zone
        {{Key::LeftArrow}, {0.5f, 0}, -1, 0},
        {{}, {5.0f, std::nanf("")}, 1, 0},
    };
    for (const Case& c : cases) {
        Input in;
        in.NewFrame();
        for (Key k : c.keys) {
            in.FeedKey(k, true);
        }
        in.FeedGamepadStick(c.stick);
        EXPECT_NEAR(in.GetAxisRaw("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(in.GetAxisRaw("Vertical"), c.vertical, 1e-5f);
        EXPECT_EQ(in.GetAxisRaw("Jump"), 0.0f);
    }
}

TEST(Input, BackIsEscapeOrGamepadB) {
    Input in;
    in.NewFrame();
    EXPECT_FALSE(in.BackPressed());
    in.FeedKey(Key::Escape, true);
    EXPECT_TRUE(in.BackPressed());
    in.NewFrame();
    EXPECT_FALSE(in.BackPressed()) << "held is not pressed again";
    // Escape is still held here, yet a fresh press of B counts as a new back press.
    in.FeedGamepadButton(GamepadButton::B, true);
    EXPECT_TRUE(in.BackPressed());
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
    Input in;
    in.NewFrame();
    in.FeedKey(Key::D, true);
    in.FeedGamepadStick({0, 1});
    in.FeedPointerDown(0, {1, 1});
    // Separates press from release, so the key-up edge and the Canceled phase below are seen in a
    // later frame than the key-down and Began.
    in.NewFrame();
    in.FeedReleaseAll();
    EXPECT_TRUE(in.GetKeyUp(Key::D));
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0u);
}

} // namespace
} // namespace Tovel::Engine

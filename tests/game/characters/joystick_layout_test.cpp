/*
 * Checks the on-screen joysticks and the slide area in the full game, from raw pointer input to
 * the rectangles and images that are drawn. The fixture boots the app and lets it settle; each
 * test then feeds input and advances frames, since input and changed settings reach the screen
 * only when a frame runs. The active joystick comes from the InputManager singleton and has to be
 * fetched again after the layout setting changes.
 */
#include "engine/input/input_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_app.h"
#include "game/characters/input_manager.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector2;

// The joysticks as the real main scene builds them, booted headless on a 1280 x 720 screen.
class JoystickLayoutTest : public ::testing::Test {
protected:
    // Class-wide game state is reset before the app exists, so that nothing from an earlier test
    // reaches it. Saved data goes to a temporary folder, while the content is the real one. The
    // 180 frames let the start-up finish before a test asks for the joystick.
    JoystickLayoutTest() {
        Testing::ResetGameClassState();
        CommandLineOptions options;
        options.headless = true;
        options.dataDir = (m_folder.Path() / "data").string();
        options.contentDir = DefaultContentDirectory().string();
        m_app = std::make_unique<GameApp>(options);
        std::string error;
        EXPECT_TRUE(m_app->Prepare(error)) << error;
        Frames(180);
    }
    // The app is destroyed first, while the class-wide state it may still use is intact; the reset
    // then leaves a clean start for the next test.
    ~JoystickLayoutTest() override {
        m_app.reset();
        Testing::ResetGameClassState();
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            m_app->Frame(m_app->GetEngine().GetFrameTime());
        }
    }
    Engine::InputSystem& Input() { return Engine::InputSystem::Of(m_app->GetEngine()); }
    static Joystick& Active() {
        Joystick* joystick = InputManager::singleton()->GetActiveJoystick();
        EXPECT_NE(joystick, nullptr);
        return *joystick;
    }
    // Needs at least one image, so an unfilled list counts as not shown. It is not the opposite of
    // NoImageShown: when only some of the images are enabled, both return false.
    static bool AllImagesShown(const Joystick& joystick) {
        bool shown = !joystick.m_joystickImageList.empty();
        for (const auto& image : joystick.m_joystickImageList) {
            shown = shown && image && image->IsActiveAndEnabled();
        }
        return shown;
    }
    static bool NoImageShown(const Joystick& joystick) {
        for (const auto& image : joystick.m_joystickImageList) {
            if (image && image->IsActiveAndEnabled()) {
                return false;
            }
        }
        return true;
    }
    static Vector2 Centre(const Engine::Handle<Engine::RectTransform>& rect) {
        return rect->GetScreenRect().Center();
    }

    // Declared before the app so that it is destroyed after it, and the data folder outlives its
    // user.
    Testing::TempFolder m_folder;
    std::unique_ptr<GameApp> m_app;
};

TEST_F(JoystickLayoutTest, FixedLayoutDrawsItsBackgroundAndTheHandleWhereTheInputIs) {
    ASSERT_NE(InputManager::singleton(), nullptr);
    Joystick& fixed = Active();
    ASSERT_NE(dynamic_cast<FixedJoystick*>(&fixed), nullptr);
    ASSERT_TRUE(fixed.m_backgroundRect && fixed.m_handleRect);
    EXPECT_TRUE(AllImagesShown(fixed));
    EXPECT_EQ(Centre(fixed.m_backgroundRect), fixed.backgroundPosition);
    EXPECT_EQ(Centre(fixed.m_handleRect), fixed.backgroundPosition);

    // A scripted direction is in units of the radius, not pixels: with a radius of 100, 0.6 would
    // put the handle 60 pixels right of the centre.
    Input().FeedScriptedJoystick(Vector2{0.6f, 0.0f});
    Frames(2);
    const Vector2 handle = Centre(fixed.m_handleRect);
    EXPECT_NEAR(handle.x, fixed.backgroundPosition.x + 0.6f * fixed.backgroundRadius, 0.5f);
    EXPECT_NEAR(handle.y, fixed.backgroundPosition.y, 0.5f);
}

TEST_F(JoystickLayoutTest, DynamicLayoutShowsWhereTheFingerGoesDownAndOnlyWhileHeld) {
    ApplicationManager::datas().SetJoystickIsDynamic(true);
    Frames(1);
    // Fetched only after the frame that applies the setting; a reference taken earlier would still
    // be the fixed joystick.
    Joystick& dynamic = Active();
    ASSERT_NE(dynamic_cast<DynamicJoystick*>(&dynamic), nullptr);
    EXPECT_TRUE(NoImageShown(dynamic));

    Input().FeedPointerDown(3, {700.0f, 300.0f});
    Frames(2);
    EXPECT_TRUE(AllImagesShown(dynamic));
    EXPECT_EQ(Centre(dynamic.m_backgroundRect), (Vector2{700.0f, 300.0f}));

    Input().FeedPointerUp(3, {700.0f, 300.0f});
    Frames(2);
    EXPECT_TRUE(NoImageShown(dynamic));
}

TEST_F(JoystickLayoutTest, ADragAwayFromTheJoystickMovesTheSlideArea) {
    // The press lands away from the fixed joystick, so the slide area receives the drag. The first
    // of the two frames after the move takes it in, the second shows its delta, and the third must
    // be back at zero.
    Input().FeedPointerDown(4, {900.0f, 400.0f});
    Frames(1);
    Input().FeedPointerMove(4, {960.0f, 400.0f});
    Frames(2);
    EXPECT_GT(InputManager::moveDelta().x, 0.0f) << "in the frame after the drag";
    Frames(1);
    EXPECT_EQ(InputManager::moveDelta(), Vector2{}) << "one frame per drag step";
    Input().FeedPointerUp(4, {960.0f, 400.0f});
}

} // namespace
} // namespace Tovel

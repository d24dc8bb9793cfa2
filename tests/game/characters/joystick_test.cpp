/*
 * Tests the joystick arithmetic, the touch and keyboard input that feeds it, and the InputManager
 * that picks one of two layouts and offers the result through static queries. Some tests call the
 * pointer methods directly and read the result at once; the others feed the input system and need
 * a step before anything changes. Input is the finger's offset from the base divided by the
 * radius, then subject to the axis limits, dead zone, snapping and a maximum length of 1. The
 * settings are class-wide, so the fixture resets them around each test.
 */
#include "engine/input/input_system.h"
#include "game/characters/input_manager.h"
#include "game/characters/joystick.h"
#include "game/characters/joystick_settings.h"
#include "game/characters/slide_area.h"
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace Tovel {
namespace {

using Engine::Key;
using Engine::Vector2;

class JoystickTest : public Testing::EngineFixture {
protected:
    // Reset on both sides: a test neither inherits readers from an earlier one nor leaves its own
    // behind.
    JoystickTest() { JoystickSettings::Reset(); }
    ~JoystickTest() override { JoystickSettings::Reset(); }

    Engine::InputSystem& In() { return Engine::InputSystem::Of(GetEngine()); }

    // With the centre at (200, 200) and a radius of 100, each pixel of offset is worth 0.01 of
    // input, so the expected values can be read straight off the coordinates.
    template <typename T>
    T& AddJoystick(const char* name = "Joystick") {
        T& joystick = GetEngine().CreateGameObject(name).AddComponent<T>();
        joystick.backgroundPosition = {200, 200};
        joystick.backgroundRadius = 100;
        return joystick;
    }
};

void ExpectInput(const Joystick& joystick, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(joystick.Horizontal(), expected.x, 1e-5f) << what;
    EXPECT_NEAR(joystick.Vertical(), expected.y, 1e-5f) << what;
}

TEST_F(JoystickTest, DeadZoneAndReach) {
    FixedJoystick& joystick = AddJoystick<FixedJoystick>();
    // The dead zone is a fraction of the radius, here 20 pixels, and its edge still counts as
    // inside.
    joystick.deadZone = 0.2f;
    joystick.handleRange = 0.5f;
    struct Case {
        Vector2 offset; // pixels from the centre
        Vector2 input;
    };
    const Case cases[] = {
        {{15, 0}, {0, 0}},          // inside the dead zone
        {{20, 0}, {0, 0}},          // on it
        {{25, 0}, {0.25f, 0}},      // past it: not rescaled
        {{0, -60}, {0, -0.6f}},     //
        {{300, 400}, {0.6f, 0.8f}}, // beyond the rim: cut to length 1
    };
    // Each press replaces the one before, with no release between. The offset (300, 400) gives (3,
    // 4), of length 5, and is cut to (0.6, 0.8); (25, 0) stays 0.25, because the dead zone is not
    // subtracted.
    for (const Case& c : cases) {
        joystick.OnPointerDown(Vector2{200, 200} + c.offset);
        ExpectInput(joystick, c.input,
                    "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        EXPECT_EQ(joystick.isMoving(), c.input != Vector2{});
    }
    // The handle travels half the radius at full deflection.
    EXPECT_NEAR(joystick.GetHandlePosition().x, 200 + 0.6f * 50, 1e-3f);
    // The last case left the input at (0.6, 0.8). Times the radius of 100 and the handle range of
    // 0.5, that is 30 and 40 pixels, so the handle stands at (230, 240).
    EXPECT_NEAR(joystick.GetHandlePosition().y, 200 + 0.8f * 50, 1e-3f);
    joystick.OnPointerUp();
    ExpectInput(joystick, {0, 0}, "released");
    EXPECT_EQ(joystick.GetHandlePosition(), (Vector2{200, 200}));
}

TEST_F(JoystickTest, SnappingByAngleFromUp) {
    FixedJoystick& joystick = AddJoystick<FixedJoystick>();
    joystick.snapX = true;
    joystick.snapY = true;
    struct Case {
        float degrees; // clockwise from up
        Vector2 snapped;
    };
    // The pairs of angles straddle the sector borders at 22.5, 67.5, 112.5 and 157.5 degrees.
    // Between the first and last border x counts, and outside the middle two y counts, so 23
    // degrees gives both. A diagonal is (1, 1), which is not cut to length 1.
    const Case cases[] = {
        {0, {0, 1}},    {22, {0, 1}},   {23, {1, 1}},    {67, {1, 1}},     {68, {1, 0}},
        {90, {1, 0}},   {112, {1, 0}},  {113, {1, -1}},  {157, {1, -1}},   {158, {0, -1}},
        {180, {0, -1}}, {-45, {-1, 1}}, {-100, {-1, 0}}, {-135, {-1, -1}},
    };
    for (const Case& c : cases) {
        // Because the angle runs clockwise from up, sine gives x and cosine gives y. The 40 pixels
        // are an input of only 0.4, yet each snapped axis comes out as a full 1 or -1.
        const float radians = c.degrees * Engine::Maths::Deg2Rad;
        joystick.OnPointerDown(Vector2{200, 200} +
                               Vector2{std::sin(radians), std::cos(radians)} * 40);
        ExpectInput(joystick, c.snapped, std::to_string(c.degrees) + " degrees");
    }

    // Limited to one axis, snapping is the sign, whatever the angle.
    joystick.axisOptions = AxisOptions::Horizontal;
    // This offset is about 7 degrees from up, which would snap to (0, 1) with both axes free. With
    // the vertical axis dropped, only the sign of the 10 pixels to the right remains.
    joystick.OnPointerDown({200 + 10, 200 + 80});
    ExpectInput(joystick, {1, 0}, "horizontal only");
    joystick.OnPointerDown({200, 200});
    ExpectInput(joystick, {0, 0}, "centre");
}

TEST_F(JoystickTest, AxisOptionsDropTheOtherAxis) {
    FixedJoystick& joystick = AddJoystick<FixedJoystick>();
    joystick.deadZone = 0.3f;
    joystick.axisOptions = AxisOptions::Horizontal;
    joystick.OnPointerDown({200 + 40, 200 + 90});
    ExpectInput(joystick, {0.4f, 0}, "horizontal");
    // The whole offset has a length of about 0.92, far beyond the dead zone of 0.3, but the 0.2
    // left on the horizontal axis is inside it. The axis must therefore be dropped before the dead
    // zone is tested.
    joystick.OnPointerDown({200 + 20, 200 + 90});
    ExpectInput(joystick, {0, 0}, "the dropped axis does not count for the dead zone");
    joystick.axisOptions = AxisOptions::Vertical;
    joystick.OnPointerDown({200 + 40, 200 - 90});
    ExpectInput(joystick, {0, -0.9f}, "vertical");
}

TEST_F(JoystickTest, FixedLayoutTakesOnlyTouchesOnItsBackground) {
    FixedJoystick& joystick = AddJoystick<FixedJoystick>();
    // This touch goes down well outside the background and then slides onto it. Where a touch
    // began decides who owns it, so the joystick must ignore it even when it is over the base.
    In().FeedPointerDown(1, {600, 400});
    Step();
    In().FeedPointerMove(1, {250, 200});
    Step();
    ExpectInput(joystick, {0, 0}, "a touch that began elsewhere");

    // A second touch is accepted while the rejected one is still down. Its offset of (20, -10)
    // pixels gives (0.2, -0.1).
    In().FeedPointerDown(2, {220, 190});
    Step();
    ExpectInput(joystick, {0.2f, -0.1f}, "pressed");
    In().FeedPointerMove(2, {200, 250});
    Step();
    ExpectInput(joystick, {0, 0.5f}, "dragged");
    EXPECT_EQ(joystick.GetBackgroundPosition(), (Vector2{200, 200}));
    In().FeedPointerUp(2, {200, 250});
    Step();
    ExpectInput(joystick, {0, 0}, "lifted");
}

TEST_F(JoystickTest, DynamicLayoutPlacesItsBaseUnderTheFinger) {
    DynamicJoystick& joystick = AddJoystick<DynamicJoystick>();
    EXPECT_FALSE(joystick.IsBackgroundShown());
    // The base moves to the press itself, so the offset starts at zero and a tap alone does not
    // steer.
    In().FeedPointerDown(0, {800, 500});
    Step();
    EXPECT_TRUE(joystick.IsBackgroundShown());
    EXPECT_EQ(joystick.GetBackgroundPosition(), (Vector2{800, 500}));
    ExpectInput(joystick, {0, 0}, "pressed at the base");

    In().FeedPointerMove(0, {850, 500});
    Step();
    ExpectInput(joystick, {0.5f, 0}, "half right");
    // 3 radii away: the base follows to 1 radius (the move threshold) behind the finger.
    In().FeedPointerMove(0, {1150, 500});
    Step();
    ExpectInput(joystick, {1, 0}, "full right");
    // The base was at 800 and the finger is now at 1150. The base is pulled along until it trails
    // by one radius, 1150 - 100 = 1050, and the input stays at full deflection.
    EXPECT_NEAR(joystick.GetBackgroundPosition().x, 1050.0f, 1e-3f);

    In().FeedPointerUp(0, {1150, 500});
    Step();
    EXPECT_FALSE(joystick.IsBackgroundShown());
    ExpectInput(joystick, {0, 0}, "lifted");
}

TEST_F(JoystickTest, KeyboardSteersWhileNoFingerHoldsIt) {
    FixedJoystick& joystick = AddJoystick<FixedJoystick>();
    In().FeedKey(Key::RightArrow, true);
    In().FeedKey(Key::W, true);
    Step();
    // Two keys give (1, 1); cut to length 1, that is about 0.707 on each axis, so a diagonal is no
    // faster than a straight direction.
    const float diagonal = std::sqrt(0.5f);
    ExpectInput(joystick, {diagonal, diagonal}, "right and up, cut to length 1");

    In().FeedPointerDown(0, {200, 150});
    Step();
    ExpectInput(joystick, {0, -0.5f}, "a finger wins over the keys");
    In().FeedPointerUp(0, {200, 150});
    // The first step handles the lifted finger, and the second gives the keys, held down all
    // along, a frame to take over again.
    Step();
    Step();
    ExpectInput(joystick, {diagonal, diagonal}, "keys again once the finger lifts");

    In().FeedKey(Key::RightArrow, false);
    In().FeedKey(Key::W, false);
    Step();
    ExpectInput(joystick, {0, 0}, "keys up");
}

TEST_F(JoystickTest, ScriptedDirectionActsAsAFinger) {
    DynamicJoystick& joystick = AddJoystick<DynamicJoystick>();
    joystick.deadZone = 0.1f;
    // A scripted direction is already in units of the radius. It still passes through the dead
    // zone and the length limit, as the next two inputs show: 0.05 is below the dead zone of 0.1,
    // and 3 is cut to 1.
    In().FeedScriptedJoystick(Vector2{0.5f, 0});
    Step();
    ExpectInput(joystick, {0.5f, 0}, "half right");
    EXPECT_TRUE(joystick.IsBackgroundShown());
    In().FeedScriptedJoystick(Vector2{0.05f, 0});
    Step();
    ExpectInput(joystick, {0, 0}, "in the dead zone");
    In().FeedScriptedJoystick(Vector2{0, 3});
    Step();
    ExpectInput(joystick, {0, 1}, "cut to length 1");
    // An empty optional ends the scripted hold, just as a lifted finger would, and so hides the
    // dynamic base.
    In().FeedScriptedJoystick(std::nullopt);
    Step();
    ExpectInput(joystick, {0, 0}, "released");
    EXPECT_FALSE(joystick.IsBackgroundShown());
}

class InputManagerTest : public JoystickTest {
protected:
    InputManagerTest() {
        // The readers capture this object and read its fields when called, so a test changes a
        // setting by assigning to a field. The base destructor resets the settings, which keeps
        // these readers from being used by a later test.
        JoystickSettings::SetReaders([this] { return visible; }, [this] { return dynamic; });
        fixedJoystick = &AddJoystick<FixedJoystick>("Fixed");
        dynamicJoystick = &AddJoystick<DynamicJoystick>("Dynamic");
        manager = &GetEngine().CreateGameObject("Input").AddComponent<InputManager>();
        // The joysticks are handed over before the step, because the manager chooses between them
        // in its first frame.
        manager->SetJoysticks(fixedJoystick, dynamicJoystick);
        Step(); // its first frame picks the layout
    }

    bool visible = false;
    bool dynamic = false;
    Joystick* fixedJoystick = nullptr;
    Joystick* dynamicJoystick = nullptr;
    InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, TheSavedSettingChoosesTheLayout) {
    EXPECT_EQ(manager->GetActiveJoystick(), fixedJoystick);
    EXPECT_TRUE(fixedJoystick->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(dynamicJoystick->GetGameObject().IsActiveSelf());

    dynamic = true;
    // Assigning the field alone does not switch the layout; the event does. The switch happens
    // inside Raise, so no step is needed before the checks.
    JoystickSettings::onJoystickTypeUpdated.Raise();
    EXPECT_EQ(manager->GetActiveJoystick(), dynamicJoystick);
    EXPECT_FALSE(fixedJoystick->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(dynamicJoystick->GetGameObject().IsActiveSelf());

    // The dynamic base lands at (900, 300), and the move 50 pixels up is half its radius, hence
    // 0.5.
    In().FeedPointerDown(0, {900, 300});
    Step();
    In().FeedPointerMove(0, {900, 350});
    Step();
    EXPECT_TRUE(InputManager::joystickIsMoving());
    EXPECT_NEAR(InputManager::joystickVertical(), 0.5f, 1e-5f);
}

TEST_F(InputManagerTest, ASecondInstanceRemovesItself) {
    Engine::GameObject& second = GetEngine().CreateGameObject("Input 2");
    second.AddComponent<InputManager>();
    // The newcomer gives way within one step and takes its whole game object with it, while the
    // singleton still refers to the first manager.
    Step();
    EXPECT_EQ(InputManager::singleton(), manager);
    EXPECT_EQ(GetEngine().FindGameObject("Input 2"), nullptr);
}

TEST_F(InputManagerTest, StoppedJoystickNeedsANewMoveAfterRestart) {
    In().FeedPointerDown(0, {200, 200});
    Step();
    In().FeedPointerMove(0, {260, 200});
    Step();
    ASSERT_TRUE(InputManager::joystickIsMoving());

    // Stopping clears the input at once, without a step. Moves that arrive while stopped are not
    // stored up for later either.
    InputManager::StopJoystickInput();
    EXPECT_FALSE(InputManager::joystickIsMoving());
    In().FeedPointerMove(0, {280, 200});
    Step();
    EXPECT_FALSE(InputManager::joystickIsMoving()) << "a finger on a frozen joystick";
    EXPECT_EQ(InputManager::joystickDirection(), (Vector2{}));

    // The restart leaves the joystick released although the finger is still down, so the character
    // does not set off by itself; only a new move counts.
    InputManager::RestartJoystickInput();
    Step();
    EXPECT_FALSE(InputManager::joystickIsMoving()) << "released, the finger has not moved";
    In().FeedPointerMove(0, {290, 200});
    Step();
    EXPECT_TRUE(InputManager::joystickIsMoving());
    // The finger is at 290, so the value is measured from the centre at 200 and not from where the
    // finger was at the restart, which would give 0.1.
    EXPECT_NEAR(InputManager::joystickHorizontal(), 0.9f, 1e-5f);
}

TEST_F(InputManagerTest, VisibilityHidesImagesButNotSteering) {
    EXPECT_FALSE(fixedJoystick->AreImagesVisible());
    visible = true;
    // Unlike the layout, visibility is read on each query, so it follows the field without an
    // event or a step.
    EXPECT_TRUE(fixedJoystick->AreImagesVisible());
    visible = false;
    // The flag on the joystick itself shows the images even when the saved setting hides them.
    fixedJoystick->m_forceJoystickVisibility = true;
    EXPECT_TRUE(fixedJoystick->AreImagesVisible());
    fixedJoystick->m_forceJoystickVisibility = false;

    In().FeedPointerDown(0, {200, 250});
    Step();
    EXPECT_TRUE(InputManager::joystickIsMoving());
}

TEST_F(InputManagerTest, TouchQueries) {
    // With no touch the id is -1 and the position is zero. Zero is also a valid point, so callers
    // must go by the id or the state queries.
    EXPECT_EQ(InputManager::touchId(), -1);
    EXPECT_EQ(InputManager::touchPosition(), (Vector2{}));
    EXPECT_FALSE(InputManager::touchDown() || InputManager::isTouching() ||
                 InputManager::touchUp());

    In().FeedPointerDown(7, {10, 20});
    Step();
    EXPECT_TRUE(InputManager::touchDown());
    EXPECT_EQ(InputManager::touchId(), 7);
    EXPECT_EQ(InputManager::touchPosition(), (Vector2{10, 20}));

    // The second finger goes down while the first is held. That one frame reports a two-finger
    // press, and the next step reports a two-finger hold; the positions come in the order in which
    // the fingers went down.
    In().FeedPointerDown(8, {30, 40});
    Step();
    EXPECT_TRUE(InputManager::isTouching());
    EXPECT_TRUE(InputManager::twoTouchDown());
    EXPECT_EQ(InputManager::twoTouchPosition(), (std::pair<Vector2, Vector2>{{10, 20}, {30, 40}}));
    Step();
    EXPECT_TRUE(InputManager::istwoTouching());
    // Lifting one of the two fingers is enough to end the two-finger touch, though pointer 8 is
    // still down.
    In().FeedPointerUp(7, {10, 20});
    Step();
    EXPECT_TRUE(InputManager::touchUp());
    EXPECT_TRUE(InputManager::twoTouchUp());
}

TEST_F(JoystickTest, SlideAreaDeltaLastsOneFrameAfterADrag) {
    SlideArea& area = GetEngine().CreateGameObject("Slide").AddComponent<SlideArea>();
    // Drags are converted from pixels to world units through the view height, which is twice this
    // size: 14.4 units over 720 pixels. The 36 pixels dragged below thus become 0.72 units.
    area.orthographicSize = 7.2f;
    In().FeedScreenSize({1280, 720});
    In().FeedPointerDown(0, {640, 360});
    Step();
    EXPECT_TRUE(area.isMoving());
    // The press is at the middle of the 1280 x 720 screen and reads as zero, so this position is
    // measured from the screen centre and not from a corner.
    EXPECT_EQ(area.touchPosition, (Vector2{}));
    In().FeedPointerMove(0, {676, 360});
    Step();
    EXPECT_EQ(area.delta, (Vector2{})) << "the drag shows in the next frame";
    EXPECT_TRUE(area.moved());
    Step();
    EXPECT_NEAR(area.delta.x, 36.0f / 720.0f * 2.0f * 7.2f, 1e-5f);
    Step();
    EXPECT_EQ(area.delta, (Vector2{}));

    // A key acts in the very next step, without the one-frame delay of a drag, and works although
    // pointer 0 is still down and at rest. The step gives -2/60, about -0.033.
    In().FeedKey(Key::LeftArrow, true);
    Step();
    EXPECT_NEAR(area.delta.x, -2.0f / 60.0f, 1e-5f);
}

} // namespace
} // namespace Tovel

/*
 * Exercises small UI decorations by attaching them to objects in a running test engine, letting
 * frames pass and checking the resulting colour, position, text or log. A typical test builds an
 * object, adds the component, fills its public fields, then calls Step() so that its start logic
 * runs before Advance() moves time on. Motion is compared with tolerances because time passes in
 * frames. Three tests set the time scale to zero to tell components driven by game time, which
 * stop, from those on real time, which go on. Clips are stood in for by raising the animator's
 * event with a text key.
 */
#include "engine/anim/animator_component.h"
#include "engine/canvas/button.h"
#include "engine/canvas/label.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system_component.h"
#include "engine/render/renderer_component.h"
#include "game/ui/animate_material_uvs.h"
#include "game/ui/animation_event.h"
#include "game/ui/auto_animate_color.h"
#include "game/ui/auto_animate_text_alpha.h"
#include "game/ui/auto_camera_orbit.h"
#include "game/ui/auto_move_object.h"
#include "game/ui/hide_ui.h"
#include "game/ui/hover.h"
#include "game/ui/look_at.h"
#include "game/ui/raw_img_scroll.h"
#include "game/ui/slowmo_toggler.h"
#include "game/ui/spawn_particles_animation_trigger.h"
#include "game/ui/text_resizer.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

// Each axis is checked by itself, so a failure shows which component is off. The default tolerance
// absorbs the rounding left by rotations.
void ExpectNear(Vector3 got, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

class DecorativeTest : public Testing::CanvasFixture {
protected:
    GameObject& Object(const std::string& name) { return GetEngine().CreateGameObject(name); }
};

// The curve rises from 0 to 1 over one second and is read at half speed, so after one second it
// gives 0.5. That is halfway from opaque black to transparent white: red 0.5 and alpha 0.5.
TEST_F(DecorativeTest, ColourAnimatorBlendsByTheCurveOverGameTime) {
    GameObject& o = Element("image").GetGameObject();
    auto& image = o.AddComponent<Engine::UiImage>();
    auto& animator = o.AddComponent<AutoAnimateColor>();
    animator.img = &image;
    animator.curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    animator.speed = 0.5f;
    animator.colors = {Color::Black(), Color{1, 1, 1, 0}};
    Step(); // the start
    Advance(1.0);
    EXPECT_NEAR(image.GetColor().r, 0.5f, 0.02f) << "one second at half speed";
    EXPECT_NEAR(image.GetColor().a, 0.5f, 0.02f);
    // About six seconds have passed by now, which at half speed is far beyond the curve's last key
    // at 1.
    Advance(5.0);
    EXPECT_EQ(image.GetColor(), (Color{1, 1, 1, 0})) << "the curve holds its last value";
    // SetValue shows a colour from the list at once, by index. No frame runs between the call and
    // the check, so the running blend cannot paint over it.
    animator.SetValue(0);
    EXPECT_EQ(image.GetColor(), Color::Black());
    animator.SetValue(7);
    EXPECT_EQ(image.GetColor(), Color::Black()) << "an index out of range changes nothing";

    // Red is the one entry, so an update that wrote it anyway would be noticed against the black
    // left from before.
    animator.colors = {Color::Red()};
    Step();
    EXPECT_EQ(image.GetColor(), Color::Black()) << "one colour is not enough to blend";

    // The game frozen: the blend stops with game time.
    animator.colors = {Color::Black(), Color::White()};
    // A curve of 100 seconds is still rising here, so a colour that stays put must come from the
    // stopped clock. The one-second curve had already ended and would prove nothing.
    animator.curve = Engine::AnimationCurve::Linear(0, 0, 100, 1);
    Step();
    const Color before = image.GetColor();
    GetTime().SetTimeScale(0.0f);
    Advance(1.0);
    EXPECT_EQ(image.GetColor(), before);
}

// The curve takes two seconds from 0 to 1 while the alphas go from 1 to 0, so one second gives
// alpha 0.5. Red and blue must stay exactly as set, since the animation may touch nothing but
// alpha.
TEST_F(DecorativeTest, TextAlphaKeepsTheStartColour) {
    GameObject& o = Element("text").GetGameObject();
    auto& text = o.AddComponent<Engine::Label>();
    text.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto& animator = o.AddComponent<AutoAnimateTextAlpha>();
    animator.text = &text;
    animator.curve = Engine::AnimationCurve::Linear(0, 0, 2, 1);
    animator.alphas = {1.0f, 0.0f};
    Step();
    Advance(1.0);
    EXPECT_FLOAT_EQ(text.GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(text.GetColor().b, 0.6f);
    EXPECT_NEAR(text.GetColor().a, 0.5f, 0.02f);
}

// Both scrollers share one test so that the same freeze shows the difference between them: the raw
// image moves on, the material offset stands still.
TEST_F(DecorativeTest, RawImageScrollsThroughAFreezeAndMaterialUvsStop) {
    GameObject& o = Element("raw").GetGameObject();
    auto& raw = o.AddComponent<Engine::RawImage>();
    raw.SetUvRect({0, 0, 0.5f, 0.25f});
    auto& scroll = o.AddComponent<RawImgScroll>();
    scroll._img = &raw;
    scroll.scroolSpeedX = 1.0f;
    scroll.startOffsetY = 0.5f;
    scroll.scroolSpeedY = -2.0f;

    GameObject& mesh = Object("mesh");
    auto& renderer = mesh.AddComponent<Engine::RendererComponent>();
    renderer.materials = {Engine::ShaderMaterial("a"), Engine::ShaderMaterial("b")};
    auto& uvs = mesh.AddComponent<AnimateMaterialUVs>();
    // Slot 1 is driven and slot 0 must keep a zero offset, which shows that the index selects the
    // material.
    uvs.materialIndex = 1;
    uvs.uvAnimationRate = {0.5f, 1.0f};

    Step();
    Advance(1.0);
    // A rate of 0.5 per second over one second of game time moves x by 0.5. The value is kept to
    // compare with after the freeze.
    const float moved = uvs.uvOffset.x;
    EXPECT_NEAR(moved, 0.5f, 0.02f);
    EXPECT_EQ(renderer.materials[1].GetTextureOffset("_MainTex"), uvs.uvOffset);
    EXPECT_EQ(renderer.materials[0].GetTextureOffset("_MainTex"), (Engine::Vector2{}));

    GetTime().SetTimeScale(0.0f);
    // Taken after the time scale drops to zero, so the difference covers just the frozen second: 1
    // * 1 = 1 across and -2 * 1 = -2 down. An offset wrapped into 0..1 would come back to its old
    // place and fail here.
    const Engine::Rect before = raw.GetUvRect();
    Advance(1.0);
    const Engine::Rect after = raw.GetUvRect();
    EXPECT_NEAR(after.x - before.x, 1.0f, 0.02f) << "real time keeps it moving";
    EXPECT_NEAR(after.y - before.y, -2.0f, 0.04f);
    EXPECT_FLOAT_EQ(after.width, 0.5f);
    EXPECT_FLOAT_EQ(after.height, 0.25f);
    EXPECT_FLOAT_EQ(uvs.uvOffset.x, moved) << "game time is frozen";
}

class AutoMoveObjectTest : public DecorativeTest {
protected:
    // Builds the object inactive and activates it last, because activation starts the tween and
    // the fields must be filled by then. The result waits 0.5 s at first, takes 1 s to move x from
    // 0 to 10, and waits 2 s before later moves.
    AutoMoveObject& Mover(bool yoyo) {
        GameObject& o = Object("mover");
        o.SetActive(false);
        auto& mover = o.AddComponent<AutoMoveObject>();
        mover.m_target = &o;
        mover.m_localPoses = {{0, 0, 0}, {10, 0, 0}};
        mover.m_duration = 1.0f;
        mover.m_delay = 0.5f;
        mover.m_pause = 2.0f;
        mover.m_Yoyo = yoyo;
        o.SetActive(true);
        return mover;
    }
    float X(const AutoMoveObject& mover) {
        return mover.GetGameObject().GetTransform().GetLocalPosition().x;
    }
};

TEST_F(AutoMoveObjectTest, YoyoGoesAndComesBackThenWaitsThePause) {
    AutoMoveObject& mover = Mover(true);
    // Frozen game time does not hold it: it runs on real time.
    GetTime().SetTimeScale(0.0f);
    Step();
    Advance(0.5); // the first delay
    EXPECT_NEAR(X(mover), 0.0f, 0.2f);
    Advance(1.0);
    EXPECT_NEAR(X(mover), 10.0f, 0.2f);
    Advance(1.0);
    EXPECT_NEAR(X(mover), 0.0f, 0.2f) << "back smoothly";
    Advance(1.5);
    EXPECT_NEAR(X(mover), 0.0f, 1e-3f) << "waiting the pause";
    Advance(1.0);
    EXPECT_NEAR(X(mover), 5.0f, 0.3f) << "moving again after the pause";
}

// After the 0.5 s delay, 1.45 s is 0.95 s into the move, hence 9.5. The move ends at 1.5 s, so
// 1.55 s finds it back at 0, and the pause then lasts until 3.5 s.
TEST_F(AutoMoveObjectTest, WithoutYoyoItJumpsBackAtEveryRestart) {
    AutoMoveObject& mover = Mover(false);
    Step();
    Advance(1.45);
    EXPECT_NEAR(X(mover), 9.5f, 0.3f);
    Advance(0.1);
    EXPECT_FLOAT_EQ(X(mover), 0.0f) << "the next move starts from the first pose";
    Advance(1.0);
    EXPECT_FLOAT_EQ(X(mover), 0.0f) << "still in the pause";

    // Deactivated it holds; reactivated it starts again after the first delay.
    mover.GetGameObject().SetActive(false);
    // Long enough for a pause and a whole move, so a tween still running while inactive would
    // upset the timing checked below.
    Advance(5.0);
    mover.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(mover.m_currentPause, 2.0f) << "the delay is spent, later moves wait the pause";
    // The first delay of 0.5 s, then half of the one-second move. Had the restart waited the 2 s
    // pause instead, x would still be 0.
    Advance(0.5 + 0.5);
    EXPECT_NEAR(X(mover), 5.0f, 0.3f);
}

TEST_F(AutoMoveObjectTest, FewerThanTwoPosesDoNothing) {
    GameObject& o = Object("mover");
    o.GetTransform().SetLocalPosition({3, 0, 0});
    auto& mover = o.AddComponent<AutoMoveObject>();
    mover.m_target = &o;
    mover.m_localPoses = {{1, 1, 1}};
    // Started by hand. With a single pose there is nothing to move between, so the object must
    // stay at (3, 0, 0) and not jump to (1, 1, 1).
    mover.StartTween();
    Advance(1.0);
    ExpectNear(o.GetTransform().GetLocalPosition(), {3, 0, 0});
}

// With heights 1 and 3 the middle is 2 and the range is the whole difference, also 2. The height
// is middle + cos(time * speed) * range, so it swings between 0 and 4, while x and z keep their
// start values.
TEST_F(DecorativeTest, HoverSwingsTheWholeDifferenceAroundTheMiddle) {
    GameObject& o = Object("hover");
    o.GetTransform().SetLocalPosition({4, 0, 5});
    auto& hover = o.AddComponent<Hover>();
    hover.minHeight = 1.0f;
    hover.maxHeight = 3.0f;
    hover.hoverSpeed = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(hover.hoverHeight, 2.0f);
    EXPECT_FLOAT_EQ(hover.hoverRange, 2.0f);
    Advance(1.0);
    // The phase comes from the engine's game time, not from the time since the component started,
    // so the expected height is worked out from the same clock.
    const double t = GetTime().GetTime();
    const Vector3 p = o.GetTransform().GetLocalPosition();
    EXPECT_NEAR(p.y, 2.0f + std::cos(t * 2.0) * 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
}

TEST_F(DecorativeTest, LookAtFacesTheMainCamera) {
    GameObject& camera = Object("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, 10});
    GameObject& other = Object("other");
    other.GetTransform().SetPosition({10, 0, 0});
    GameObject& o = Object("billboard");
    auto& look = o.AddComponent<LookAt>();
    // This target is replaced when the component starts: the object tagged MainCamera wins over
    // the one assigned here.
    look.m_target = &other;
    Step();
    EXPECT_EQ(look.m_target, &camera);
    ExpectNear(o.GetTransform().GetForward(), {0, 0, 1});
    // Moving the camera after the start shows that the direction is worked out again in later
    // frames.
    camera.GetTransform().SetPosition({-10, 0, 0});
    Step();
    ExpectNear(o.GetTransform().GetForward(), {-1, 0, 0});
}

TEST_F(DecorativeTest, OrbitCirclesTheTargetAndZooms) {
    GameObject& centre = Object("centre");
    GameObject& o = Object("camera");
    o.GetTransform().SetPosition({0, 0, -10});
    auto& orbit = o.AddComponent<AutoCameraOrbit>();
    orbit.target = &centre;
    orbit.speed = 2;
    Step();
    Advance(1.0);
    const Vector3 p = o.GetTransform().GetPosition();
    EXPECT_NEAR(p.Magnitude(), 10.0f, 0.1f) << "sideways steps keep it about as far";
    // A camera that stood still would pass the distance check too, so x must also have left 0.
    EXPECT_GT(std::fabs(p.x), 1.5f);
    Step();
    // Measured after the last frame. Both zooms follow with no frame between them, so orbiting
    // cannot blur the 5 units each one moves.
    const float before = o.GetTransform().GetPosition().Magnitude();
    orbit.ZoomIn();
    EXPECT_NEAR(o.GetTransform().GetPosition().Magnitude(), before - 5.0f, 0.05f);
    orbit.ZoomOut();
    EXPECT_NEAR(o.GetTransform().GetPosition().Magnitude(), before, 0.05f);
}

TEST_F(DecorativeTest, SlowmoSwitchesTheTimeScaleAndRestoresIt) {
    auto& toggler = Object("slowmo").AddComponent<SlowmoToggler>();
    toggler.Slowmo(true);
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 0.25f);
    const double start = GetTime().GetTime();
    Advance(1.0);
    Step();
    // One second and one frame of 1/60 s, both at a quarter speed, give about 0.2542 s. The
    // tolerance is smaller than one slowed frame, about 0.0042 s, so a single frame at the wrong
    // scale fails.
    EXPECT_NEAR(GetTime().GetTime() - start, 0.25 + 0.25 / 60.0, 1e-3);
    toggler.Slowmo(false);
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
    toggler.Slowmo(false);
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
}

TEST_F(DecorativeTest, HideUiFlipsThePieceOnEveryClick) {
    GameObject& o = Element("hide").GetGameObject();
    auto& button = o.AddComponent<Engine::Button>();
    GameObject& piece = Object("piece");
    auto& hide = Object("hider").AddComponent<HideUI>();
    hide.m_button = &button;
    hide.m_ui = &piece;
    // Run before the first click so that the component has started and listens to the button.
    Step();
    button.onClick.Raise();
    // The flag and the piece's active state carry the same value: both true after the first click,
    // both false after the second. The log receives that value as text.
    EXPECT_TRUE(hide.m_isHidden);
    EXPECT_TRUE(piece.IsActiveSelf());
    EXPECT_TRUE(GetLog().Contains("True"));
    button.onClick.Raise();
    EXPECT_FALSE(hide.m_isHidden);
    EXPECT_FALSE(piece.IsActiveSelf());
    EXPECT_TRUE(GetLog().Contains("False"));
}

TEST_F(DecorativeTest, AnimationEventsCallTheirListsByIndex) {
    GameObject& o = Object("animated");
    auto& animator = o.AddComponent<Engine::AnimatorComponent>();
    auto& relay = o.AddComponent<AnimationEvent>();
    int first = 0;
    int second = 0;
    // List 0 holds one call and list 1 holds two, so a single "TriggerEvent 1" must raise second
    // by 2.
    relay.Events = {{[&] {
                        ++first;
                    }},
                    {[&] { ++second; },
                     [&] {
                         ++second;
                     }}};
    animator.onAnimationEvent.Raise("TriggerEvent 1");
    EXPECT_EQ(second, 2);
    animator.onAnimationEvent.Raise("TriggerEvent 0");
    // The name before the space must match exactly and the part after it must be a number;
    // otherwise the key is ignored.
    animator.onAnimationEvent.Raise("TriggerEvents 0");
    animator.onAnimationEvent.Raise("TriggerEvent x");
    EXPECT_EQ(first, 1) << "other keys are not calls";
    animator.onAnimationEvent.Raise("TriggerEvent 5");
    EXPECT_TRUE(GetLog().Contains("AnimationEvent - no event list 5", Engine::LogLevel::Warning));
    o.SetActive(false);
    relay.TriggerEvent(0);
    EXPECT_EQ(first, 2) << "a direct call works while inactive";
    // An inactive object does not answer its animator, so first stays at the 2 reached by the
    // direct call.
    animator.onAnimationEvent.Raise("TriggerEvent 0");
    EXPECT_EQ(first, 2);
}

TEST_F(DecorativeTest, ParticlesSpawnAtTheirPlaceWhenAClipAsks) {
    GameObject& o = Object("animated");
    auto& animator = o.AddComponent<Engine::AnimatorComponent>();
    auto& spawner = o.AddComponent<SpawnParticlesAnimationTrigger>();
    GameObject& place = Object("muzzle");
    place.GetTransform().SetPosition({1, 2, 3});
    // A quarter turn about y points forward along +x, which the spawned object's forward must
    // repeat.
    place.GetTransform().SetEulerAngles({0, 90, 0});
    // An entry pairs a template with the object whose position and rotation the new particles
    // take.
    spawner.m_particles.push_back(
        {Engine::Template(
             "Puff",
             [](GameObject& root) { root.AddComponent<Engine::ParticleSystemComponent>(true); }),
         &place});
    animator.onAnimationEvent.Raise("PlayParticles 0");
    GameObject* puff = GetEngine().FindGameObject("Puff");
    ASSERT_NE(puff, nullptr);
    ExpectNear(puff->GetTransform().GetPosition(), {1, 2, 3});
    ExpectNear(puff->GetTransform().GetForward(), {1, 0, 0});
    EXPECT_TRUE(puff->GetComponent<Engine::ParticleSystemComponent>()->IsPlaying());

    EXPECT_EQ(spawner.PlayParticles(3), nullptr);
    Engine::Destroy(place);
    // The destruction has to take effect before the spawner is asked again, hence a frame in
    // between.
    Step();
    EXPECT_EQ(spawner.PlayParticles(0), nullptr) << "its place is gone";
    // One warning for the index without an entry and one for the destroyed place; the successful
    // spawn adds none.
    EXPECT_EQ(GetLog().Count(Engine::LogLevel::Warning), 2u);
}

// The shape is width divided by height: 1080 / 1920 = 0.56 gives the small size 24, 1920 / 1080 =
// 1.78 the large size 40. The limit of 1.5 itself belongs to the wide side.
TEST_F(DecorativeTest, TextResizerPicksTheSizeByTheScreensShape) {
    auto& text = Element("text").GetGameObject().AddComponent<Engine::Label>();
    TextResizer resizer{{&text}, 40, 24};
    resizer.Resize({1080, 1920});
    EXPECT_FLOAT_EQ(text.GetFontSize(), 24.0f);
    resizer.Resize({1920, 1080});
    EXPECT_FLOAT_EQ(text.GetFontSize(), 40.0f);
    resizer.Resize({1500, 1000});
    EXPECT_FLOAT_EQ(text.GetFontSize(), 40.0f) << "1.5 counts as wide";
    // A height of zero leaves no ratio to compute, and the label must still come out at 40.
    resizer.Resize({100, 0});
    EXPECT_FLOAT_EQ(text.GetFontSize(), 40.0f);
    resizer.Resize(); // the fixture's 1000 x 500 screen
    EXPECT_FLOAT_EQ(text.GetFontSize(), 40.0f);
}

} // namespace
} // namespace Tovel::UI

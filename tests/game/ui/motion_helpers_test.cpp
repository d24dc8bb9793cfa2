/*
 * Exercises small UI motion and helper components by driving a game fixture through time and
 * comparing transforms, alphas, fill amounts and logs at chosen moments. Most animated tests
 * sample once part way through a tween and once shortly after its end, so they pin both the
 * direction of travel and the duration. The motion tests share a counter raised by the finish
 * callback, which separates a completed tween from a cancelled or instant one. The follower tests
 * instead project a world point on their own and compare it with where the component placed
 * itself. Components are added first and wired by hand, so their references must be set before the
 * first step or enabling that uses them.
 */
#include "engine/anim/animator_component.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/ui/animator_title_banner.h"
#include "game/ui/auto_bounce_rect_tfm.h"
#include "game/ui/interactive_marker.h"
#include "game/ui/layout_element_copier.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/move_scale_fade_rect_tfm.h"
#include "game/ui/on_destroy_event.h"
#include "game/ui/rect_transform_copier.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"
#include "tests/support/game_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Shared base for the tests below, including the follower tests. Its callbacks capture the
// fixture, so the counter they raise must live as long as the components that hold them.
class MotionHelpersTest : public Testing::GameFixture {
protected:
    // Creates the object with its RectTransform already attached, because the callers fetch that
    // component straight away and dereference or store the result.
    Engine::GameObject& Element(const char* name = "Element",
                                Engine::GameObject* parent = nullptr) {
        Engine::GameObject& object = GetEngine().CreateGameObject(name, parent);
        object.AddComponent<Engine::RectTransform>();
        return object;
    }

    // A slide-and-fade element shown at (0, 0), hidden 100 below.
    MoveAndFadeRectTransform& SlideAndFade(bool withGroup = true, Vector2 offset = {0, -100}) {
        // withGroup = false leaves the component without a CanvasGroup, and a zero offset leaves
        // it without a move; the tests combine the two to choose which tweens exist. Alpha()
        // dereferences the group, so it may only be used when withGroup is true.
        Engine::GameObject& object = Element();
        auto& motion = object.AddComponent<MoveAndFadeRectTransform>();
        motion.SetRectTransform(object.GetComponent<Engine::RectTransform>());
        if (withGroup) {
            motion.SetCanvasGroup(&object.AddComponent<Engine::CanvasGroup>());
        }
        motion.SetHideOffset(offset);
        motion.onTweenFinishAction = [this] {
            ++finishes;
        };
        return motion;
    }

    static float Alpha(MoveAndFadeRectTransform& m) {
        return m.GetComponent<Engine::CanvasGroup>()->GetAlpha();
    }
    static float Y(MoveAndFadeRectTransform& m) {
        return m.GetComponent<Engine::RectTransform>()->GetAnchoredPosition().y;
    }

    // Counts completed animated changes only. Comparing it with an exact number catches a callback
    // that is lost as well as one that fires twice.
    int finishes = 0;
};

// ---- MoveAndFadeRectTransform ----

TEST_F(MotionHelpersTest, SlideAndFadeMovesOverItsDurationAndFinishesOnce) {
    // Pose 0 is the hidden one and pose 1 the shown one, so the index matches the visible flag. At
    // 0.25 s, half way through, the linear alpha is about 0.5, while an out-quad move has covered
    // 1 - 0.5 * 0.5 = 0.75 of its path, which puts y near -75. The second advance brings the total
    // to 0.55 s, just past the end.
    MoveAndFadeRectTransform& motion = SlideAndFade();
    motion.SetVisible(false, false);
    EXPECT_EQ(motion.PosesArray()[0], (Vector2{0, -100}));
    EXPECT_EQ(motion.PosesArray()[1], (Vector2{0, 0}));
    Advance(0.25);
    EXPECT_NEAR(Alpha(motion), 0.5f, 0.05f); // linear fade
    EXPECT_LT(Y(motion), -50.0f);            // out-quad move is past half way
    EXPECT_EQ(finishes, 0);
    Advance(0.3);
    EXPECT_FLOAT_EQ(Alpha(motion), 0.0f);
    EXPECT_FLOAT_EQ(Y(motion), -100.0f);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(motion.IsVisible());
}

// Turning round at 0.25 s must replace the running hide. If the hide restarted from an end pose,
// the alpha after one step would jump away from the sampled value; if it were left running, its
// own end would raise the count to 2.
TEST_F(MotionHelpersTest, AReversalMidWayStartsFromWhereItIsAndFinishesOnlyOnce) {
    MoveAndFadeRectTransform& motion = SlideAndFade();
    motion.SetVisible(false, false);
    Advance(0.25);
    const float alpha = Alpha(motion);
    motion.SetVisible(true, false);
    Step();
    EXPECT_NEAR(Alpha(motion), alpha, 0.05f);
    Advance(0.6);
    EXPECT_FLOAT_EQ(Alpha(motion), 1.0f);
    EXPECT_FLOAT_EQ(Y(motion), 0.0f);
    EXPECT_EQ(finishes, 1);
}

// An instant change applies the pose and the active flag inside the call, so both are checked
// before any time passes. The long advance afterwards gives a stray tween the chance to report a
// finish, which would break the final zero.
TEST_F(MotionHelpersTest, InstantChangesNeverCallTheFinish) {
    MoveAndFadeRectTransform& motion = SlideAndFade();
    motion.SetSetActiveFalseWhenNotVisible(true);
    motion.SetVisible(0, true);
    EXPECT_FLOAT_EQ(Alpha(motion), 0.0f);
    EXPECT_FLOAT_EQ(Y(motion), -100.0f);
    EXPECT_FALSE(motion.GetGameObject().IsActiveSelf());
    motion.SetVisible(1, true);
    EXPECT_TRUE(motion.GetGameObject().IsActiveSelf());
    Advance(1.0);
    EXPECT_EQ(finishes, 0);
}

// Hiding keeps the object active until the tween ends, otherwise the fade would never be seen.
// Showing works the other way round and activates first. Both are animated, so the count ends at
// 2, one for each direction.
TEST_F(MotionHelpersTest, AnimatedHideDeactivatesAtTheEndWhenAsked) {
    MoveAndFadeRectTransform& motion = SlideAndFade();
    motion.SetSetActiveFalseWhenNotVisible(true);
    motion.SetVisible(false, false);
    Advance(0.25);
    EXPECT_TRUE(motion.GetGameObject().IsActiveSelf());
    Advance(0.3);
    EXPECT_FALSE(motion.GetGameObject().IsActiveSelf());
    motion.SetVisible(true, false);
    EXPECT_TRUE(motion.GetGameObject().IsActiveSelf()); // at once, before the fade
    Advance(0.6);
    EXPECT_EQ(finishes, 2);
}

// With no group and a zero offset there is no tween, and both the finish callback and the
// deactivation hang on a tween ending. The animated hide therefore leaves the object active even
// though deactivation was asked for, while the instant hide does not depend on a tween and
// switches it off.
TEST_F(MotionHelpersTest, WithNothingToAnimateNothingFinishes) {
    MoveAndFadeRectTransform& motion = SlideAndFade(false, {0, 0});
    motion.SetSetActiveFalseWhenNotVisible(true);
    motion.SetVisible(false, false);
    Advance(1.0);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(motion.GetGameObject().IsActiveSelf());
    motion.SetVisible(false, true);
    EXPECT_FALSE(motion.GetGameObject().IsActiveSelf());
}

// The callback must not be tied to the fade alone: with no group, the move is the only tween left
// to report the end, and it still does so exactly once.
TEST_F(MotionHelpersTest, WithoutAFadeTheMoveCarriesTheFinish) {
    MoveAndFadeRectTransform& motion = SlideAndFade(false);
    motion.SetVisible(false, false);
    Advance(0.55);
    EXPECT_FLOAT_EQ(Y(motion), -100.0f);
    EXPECT_EQ(finishes, 1);
}

// ---- MoveScaleFadeRectTfm ----

TEST_F(MotionHelpersTest, StateSnapsInstantOrAnimated) {
    // Each state holds a name, position, minimum anchor, maximum anchor, scale and alpha, in that
    // order. State 0 counts as visible and state 1 does not. The instant jump to state 1 gives the
    // animated return a known start, so the scale must pass between 2 and 1 on its way back.
    Engine::GameObject& object = Element();
    auto& snaps = object.AddComponent<MoveScaleFadeRectTfm>();
    snaps.m_rectTfm = object.GetComponent<Engine::RectTransform>();
    snaps.m_canvasGroup = &object.AddComponent<Engine::CanvasGroup>();
    snaps.onTweenFinishAction = [this] {
        ++finishes;
    };
    snaps.posesArray = {{"Shown", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f, 1.0f},
                        {"Away", {50, 20}, {0, 0}, {1, 1}, 2.0f, 0.0f}};
    snaps.SetNewPos(1, true);
    EXPECT_FALSE(snaps.IsVisible());
    EXPECT_EQ(snaps.m_rectTfm->GetAnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(object.GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(finishes, 0);
    snaps.SetNewPos(0, false);
    Advance(0.25);
    const float midScale = object.GetTransform().GetLocalScale().x;
    EXPECT_GT(midScale, 1.0f);
    EXPECT_LT(midScale, 2.0f);
    Advance(0.3);
    EXPECT_TRUE(snaps.IsVisible());
    EXPECT_FLOAT_EQ(snaps.m_canvasGroup->GetAlpha(), 1.0f);
    EXPECT_EQ(snaps.m_rectTfm->GetAnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(snaps.m_rectTfm->GetAnchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(finishes, 1);
    // The list has two states, so index 5 is out of range. It is reported as an error naming the
    // index instead of being read.
    snaps.SetNewPos(5, false);
    EXPECT_TRUE(GetLog().Contains("no state 5", Engine::LogLevel::Error));
}

// ---- TransformTweenAnim ----

TEST_F(MotionHelpersTest, PopOutDeactivatesAndPopInGrowsFromZero) {
    // The object starts at its final scale of 1.5, with z left at 1 because m_doZ is off. The
    // first flag of Show is the wanted state and the second asks for an instant change. After 0.15
    // s the object is still active and shrinking; at 0.35 s it has reached zero and been switched
    // off.
    Engine::GameObject& object = Element();
    auto& pop = object.AddComponent<TransformTweenAnim>();
    pop.m_finalScale = 1.5f;
    pop.m_doZ = false;
    object.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    pop.Show(false, false);
    Advance(0.15);
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_LT(object.GetTransform().GetLocalScale().x, 1.0f);
    Advance(0.2);
    EXPECT_FALSE(object.IsActiveSelf());
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().z, 1.0f); // not animated

    // Popping in has to reactivate the object at once, since the previous hide left it inactive
    // and the growth would otherwise stay unseen. It ends at m_finalScale on x and y, not at one.
    pop.SetShown(true);
    EXPECT_TRUE(object.IsActiveSelf());
    Advance(0.35);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), (Vector3{1.5f, 1.5f, 1.0f}));
}

// The second request comes 0.2 s into the tween. Had it restarted the tween, only 0.15 s of it
// would have run at the check, and the test above shows that an object is still active at that
// point. Being inactive after 0.35 s in total proves that the first tween kept its own clock.
TEST_F(MotionHelpersTest, SettingTheCurrentStateDoesNotRestartTheTween) {
    Engine::GameObject& object = Element();
    auto& pop = object.AddComponent<TransformTweenAnim>();
    pop.SetShown(false);
    Advance(0.2);
    const float partway = object.GetTransform().GetLocalScale().x;
    pop.SetShown(false);
    Advance(0.15);
    EXPECT_FALSE(object.IsActiveSelf()); // ended at the first tween's time
    EXPECT_GT(partway, 0.0f);
    pop.Show(true, true);
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_EQ(object.GetTransform().GetLocalScale(), Vector3::One());
}

// ---- UIFollower ----

class FollowerTest : public MotionHelpersTest {
protected:
    // The target and follower are made by their member initialisers, which run after the base
    // fixture is built and before this body, so both exist here. The tilted camera and uneven
    // offsets keep an error in one axis from cancelling out.
    FollowerTest() {
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
        ApplicationManager::mainCamera().position = {0, 10, -10};
        ApplicationManager::mainCamera().rotation = Engine::Quaternion::Euler({45, 0, 0});
        target.GetTransform().SetPosition({1, 0, 2});
        follower.transformToFollow = &target;
        follower.m_worldOffset = {0, 1, 0};
        follower.m_pixelOffset = {5, -5};
    }
    Vector2 Screen() const {
        const Vector3 p = follower.GetTransform().GetPosition();
        return {p.x, p.y};
    }
    // The two offsets live in different spaces: the world offset is added before the projection
    // and the pixel offset after it. Swapping the order would give a different point under a
    // perspective camera.
    Vector2 Expected(Vector3 world) const {
        return UIFollower::WorldToScreen(world + Vector3{0, 1, 0}) + Vector2{5, -5};
    }

    Engine::GameObject& target = GetEngine().CreateGameObject("Target");
    UIFollower& follower = Element("Bubble").AddComponent<UIFollower>();
};

TEST_F(FollowerTest, WithoutSmoothingItFollowsExactlyEachFrame) {
    for (const Vector3 p : {Vector3{1, 0, 2}, Vector3{-3, 0, 5}, Vector3{4, 2, -1}}) {
        target.GetTransform().SetPosition(p);
        Step();
        EXPECT_NEAR(Vector2::Distance(Screen(), Expected(p)), 0.0f, 1e-3f);
    }
    // The projection is a real one: a point further right is further right on screen.
    EXPECT_GT(UIFollower::WorldToScreen({3, 0, 0}).x, UIFollower::WorldToScreen({0, 0, 0}).x);
}

// Smoothing works on the world coordinate, before the projection. With a speed of 0.5, the move
// from x = 1 to x = 5 first lands on 1 + (5 - 1) * 0.5 = 3, and a speed of 1 then closes the rest
// in one step. Only x is smoothed here.
TEST_F(FollowerTest, SmoothedAxesCloseTheGapByTheLerpSpeed) {
    follower.lerpX = true;
    follower.m_lerpSpeed = 0.5f;
    Step(); // first frame starts from the followed coordinate itself
    EXPECT_NEAR(Vector2::Distance(Screen(), Expected({1, 0, 2})), 0.0f, 1e-3f);
    target.GetTransform().SetPosition({5, 0, 2});
    Step();
    EXPECT_NEAR(Vector2::Distance(Screen(), Expected({3, 0, 2})), 0.0f, 1e-3f);
    follower.m_lerpSpeed = 1.0f;
    Step();
    EXPECT_NEAR(Vector2::Distance(Screen(), Expected({5, 0, 2})), 0.0f, 1e-3f);
}

// Enabling places the follower exactly on the target but must not overwrite the remembered x. The
// next step therefore goes from 1 towards 5 and lands on 3, which on screen is a step back from
// the exact placement.
TEST_F(FollowerTest, InstantPlacementOnEnableKeepsTheSmoothedValues) {
    follower.lerpX = true;
    follower.m_lerpSpeed = 0.5f;
    Step();
    follower.GetGameObject().SetActive(false);
    target.GetTransform().SetPosition({5, 0, 2});
    follower.GetGameObject().SetActive(true); // instant: exact
    EXPECT_NEAR(Vector2::Distance(Screen(), Expected({5, 0, 2})), 0.0f, 1e-3f);
    Step(); // smoothing resumes from the remembered x (1)
    EXPECT_NEAR(Vector2::Distance(Screen(), Expected({3, 0, 2})), 0.0f, 1e-3f);
}

// The changes pile up, each applied on top of those before it, and the empty first one checks the
// starting state. The expected point is the target (1, 0, 2) plus the world offset, giving (1, 1,
// 2), projected afresh every time, so a projection kept from before any single change shows up
// under that change's number.
TEST_F(FollowerTest, TracksThroughEveryChangeOfTheCameraAndTheScreen) {
    Engine::Camera& camera = ApplicationManager::mainCamera();
    Engine::CanvasSystem& canvases = Engine::CanvasSystem::Of(GetEngine());
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            camera.position = {3, 12, -8};
        },
        [&] {
            camera.rotation = Engine::Quaternion::Euler({30, 20, 0});
        },
        [&] { camera.fieldOfView = 35; },
        [&] { camera.nearClip = 1; },
        [&] {
            canvases.SetScreenSize({720, 1280});
        },
        [&] {
            camera.projection = Engine::CameraProjection::Orthographic;
            camera.orthographicSize = 8;
        },
        [&] { camera.orthographicSize = 4; },
        [&] { camera.farClip = 50; },
    };
    int change = 0;
    for (const auto& apply : changes) {
        apply();
        Step();
        // Straight through the camera, nothing kept from an earlier frame.
        const Vector3 direct = camera.WorldToScreen(Vector3{1, 1, 2}, canvases.GetScreenSize());
        EXPECT_NEAR(Vector2::Distance(Screen(), Vector2{direct.x + 5, direct.y - 5}), 0.0f, 1e-3f)
            << "change " << change;
        ++change;
    }
}

// This camera component differs in height and pitch from the camera set up in the constructor, so
// following through the wrong one would miss the expected points. The assertion must stop the test
// on null because the next line dereferences the pointer. One copy of the view serves all three
// points, as the camera does not move between them.
TEST_F(FollowerTest, FollowsThroughTheCameraTheSceneIsDrawnWith) {
    Engine::GameObject& eye = GetEngine().CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0, 13, -10});
    eye.GetTransform().SetRotation(Engine::Quaternion::Euler({50, 0, 0}));
    eye.AddComponent<Engine::CameraComponent>();
    Engine::RenderSystem::Of(GetEngine());
    Step();
    const Engine::CameraComponent* drawnWith = Engine::RenderSystem::Of(GetEngine()).MainCamera();
    ASSERT_NE(drawnWith, nullptr);
    const Engine::Camera view = drawnWith->ToCamera();
    for (const Vector3 p : {Vector3{-3.5f, 0, -11}, Vector3{3.5f, 0, -11}, Vector3{6, 0, -7}}) {
        target.GetTransform().SetPosition(p);
        Step();
        const Vector3 direct = view.WorldToScreen(p + Vector3{0, 1, 0}, {1280, 720});
        EXPECT_NEAR(Vector2::Distance(Screen(), Vector2{direct.x + 5, direct.y - 5}), 0.0f, 1e-2f)
            << p.x << ", " << p.z;
    }
}

// ---- InteractiveMarker ----

TEST_F(MotionHelpersTest, MarkerRingFillsEmptiesAndBreathes) {
    Engine::GameObject& object = Element("Marker");
    auto& marker = object.AddComponent<InteractiveMarker>();
    auto& fill = Element("Fill", &object).AddComponent<Engine::UiImage>();
    auto& image = Element("Image", &object).AddComponent<Engine::UiImage>();
    marker.m_loadingFillImage = &fill;
    marker.m_markerImage = &image;
    fill.SetFillAmount(0.7f);
    Step();
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f); // start empties it

    // An instant fill lands inside the call. The request for 0.05 is not instant, yet it drops
    // straight from 0.5 to 0, so a small enough value empties the ring without a tween.
    marker.SetLoadFill(0.5f, true);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.5f);
    marker.SetLoadFill(0.05f, false);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f);
    // A full ring empties itself when its tween ends, so the final zero only means something
    // together with the sample at 0.15 s, which shows that it was filling.
    marker.SetLoadFill(1.0f, false);
    Advance(0.15);
    EXPECT_GT(fill.GetFillAmount(), 0.3f);
    EXPECT_LT(fill.GetFillAmount(), 1.0f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f); // full, then emptied at once

    // Starting twice must not stack two animations, which could push the scale outside 0.9 to 1.
    // The extremes are seeded at the opposite ends so that samples can only widen the range, and
    // both ends have to be reached within 90 steps.
    marker.StartAnim();
    marker.StartAnim();
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Step();
        low = std::min(low, image.GetTransform().GetLocalScale().x);
        high = std::max(high, image.GetTransform().GetLocalScale().x);
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);
}

// ---- AutoBounceRectTfm ----

TEST_F(MotionHelpersTest, AutoBounceWaitsHalfItsDelayThenPunchesAndResetsWhenInactive) {
    Engine::GameObject& object = Element();
    // The object is inactive while the component is added, so that its rect reference is in place
    // before it is enabled and starts its wait.
    object.SetActive(false);
    auto& bounce = object.AddComponent<AutoBounceRectTfm>();
    bounce.m_rectTfm = object.GetComponent<Engine::RectTransform>();
    object.SetActive(true);
    Advance(0.7);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), Vector3::One());
    float peak = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        peak = std::max(peak, object.GetTransform().GetLocalScale().x);
    }
    EXPECT_GT(peak, 1.1f);
    // Switching the object off must restore the unit scale at once, with no step in between, so a
    // punch cut short cannot leave it enlarged.
    object.SetActive(false);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), Vector3::One());
}

// ---- Banners, destroy reports, copiers ----

TEST_F(MotionHelpersTest, TitleBannerTextsAndInstantSpeedUp) {
    Engine::GameObject& object = Element("Banner");
    auto& animator = object.AddComponent<Engine::AnimatorComponent>();
    auto& banner = object.AddComponent<AnimatorTitleBanner>();
    banner.m_animator = &animator;
    // With no labels assigned the title reads as an empty string instead of failing on an empty
    // array.
    EXPECT_EQ(banner.TitleTxt(), "");
    auto& first = Element("T1", &object).AddComponent<Engine::Label>();
    auto& second = Element("T2", &object).AddComponent<Engine::Label>();
    banner.m_titleTextArray = {&first, &second};
    banner.SetTitleTxt("World 2");
    EXPECT_EQ(second.GetText(), "World 2");
    EXPECT_EQ(banner.TitleTxt(), "World 2");

    // Instant playback runs the animator at 100 times its speed for a short while and then
    // restores it. The reset must end that boost itself, otherwise whatever plays next would run
    // at the raised speed until the wait was over.
    banner.PlayShowAnimation(true);
    EXPECT_FLOAT_EQ(animator.GetAnimator().Speed(), 100.0f);
    Advance(0.35);
    EXPECT_FLOAT_EQ(animator.GetAnimator().Speed(), 1.0f);
    banner.PlayHideAnimation(true);
    banner.ResetToHiddenAnimation(); // stops the speed-up at once
    EXPECT_FLOAT_EQ(animator.GetAnimator().Speed(), 1.0f);
}

TEST_F(MotionHelpersTest, DestroyIsReportedWithTheObject) {
    Engine::GameObject& object = Element("Doomed");
    std::string reported;
    // The lambda captures the string by reference, so the string must outlive the step that
    // follows. The object passed in still has its name, and the reference to it must not be used
    // afterwards.
    object.AddComponent<OnDestroyEvent>().onDestroy = [&](Engine::GameObject& o) {
        reported = o.GetName();
    };
    Engine::Destroy(object);
    Step();
    EXPECT_EQ(reported, "Doomed");
}

TEST_F(MotionHelpersTest, CopiersFindTheBlackVeilTwinAndCopy) {
    Engine::GameObject& root = Element("Button");
    Engine::GameObject& graphic = Element("Icon", &root);
    Engine::GameObject& twin = Element("BV_Icon", &root);
    // The twin is found by putting "BV_" before the source's name, and it is found even though it
    // is inactive. The target is set before the source's values change, so only the later
    // CopyValues call can have carried them over.
    twin.SetActive(false);
    auto& copier = graphic.AddComponent<RectTransformCopier>();
    copier.SetRectToCopy();
    copier.SetRectTargetWithName();
    auto& source = *graphic.GetComponent<Engine::RectTransform>();
    source.SetSizeDelta({30, 40});
    source.SetPivot({0, 1});
    source.SetAnchoredPosition({7, 8});
    copier.CopyValues();
    const auto& copy = *twin.GetComponent<Engine::RectTransform>();
    EXPECT_EQ(copy.GetSizeDelta(), (Vector2{30, 40}));
    EXPECT_EQ(copy.GetPivot(), (Vector2{0, 1}));
    EXPECT_EQ(copy.GetAnchoredPosition(), (Vector2{7, 8}));

    // Dimension changes copy at once when asked.
    copier.m_applyWhenDimensionChanged = true;
    source.NotifyIfDimensionsChanged(); // the first look only records the size
    source.SetSizeDelta({60, 40});
    source.NotifyIfDimensionsChanged();
    EXPECT_EQ(copy.GetSizeDelta(), (Vector2{60, 40}));

    // No BV_Lone exists, so the lookup logs a message and leaves the target unset. Copying then
    // logs the missing target along with the object and its parent, instead of dereferencing it.
    Engine::GameObject& lone = Element("Lone", &root);
    auto& layoutCopier = lone.AddComponent<LayoutElementCopier>();
    layoutCopier.SetLayoutWithName();
    EXPECT_TRUE(GetLog().Contains("gameobject : BV_Lone Not Found or inactive"));
    layoutCopier.SetLayoutToCopy();
    layoutCopier.CopyValues();
    EXPECT_TRUE(GetLog().Contains("Missing m_layoutTarget inLone"));
    EXPECT_TRUE(GetLog().Contains("Parent is Button"));
}

} // namespace
} // namespace Tovel::UI

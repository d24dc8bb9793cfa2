/*
 * Checks the animation components as the engine's frame loop drives them. Step runs frames and
 * Advance runs a span of time; the animator raises its events during those frames, and the spawner
 * ages its texts and hands them over through FillTexts.
 */
#include "engine/anim/animator_component.h"
#include "engine/anim/floating_text_spawner.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace Tovel::Engine {
namespace {

class SceneAnimationTest : public Testing::EngineFixture {};

TEST_F(SceneAnimationTest, AnimatorAdvancesPerFrameAndRaisesItsEvents) {
    AnimatorController controller;
    controller.parameters = {{"Walk", AnimatorParameterType::Bool}};
    // Walk loops every 0.5 s with one Footstep in the middle of each loop.
    controller.states = {{"Idle", 1.0f, true, 1.0f, {}},
                         {"Walk", 0.5f, true, 1.0f, {{0.25f, "Footstep"}}}};
    controller.transitions = {{"Idle", "Walk", {{"Walk", AnimatorConditionMode::If, 0}}}};
    AnimatorComponent& animator =
        GetEngine().CreateGameObject("Skin").AddComponent<AnimatorComponent>(controller);
    Testing::EventRecorder<std::string> events(animator.onAnimationEvent);

    animator.SetBool("Walk", true);
    Step();
    EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
    Advance(1.0);
    // One second is two loops of 0.5 s, hence two footsteps.
    EXPECT_EQ(events.Count(), 2u);

    GetTime().SetTimeScale(0.0f);
    Advance(1.0);
    EXPECT_EQ(events.Count(), 2u) << "scaled time is frozen";
    // With the time scale still at zero, unscaled time moves the animator on by another two loops,
    // from 2 events to 4.
    animator.useUnscaledTime = true;
    Advance(1.0);
    EXPECT_EQ(events.Count(), 4u);
}

TEST_F(SceneAnimationTest, FloatingTextsRiseFadeAndFillWorldTexts) {
    FloatingTextStyle style;
    style.duration = 1.0f;
    FloatingTextSpawner& spawner =
        GetEngine().CreateGameObject("Feedback").AddComponent<FloatingTextSpawner>(style);
    const Vector4 iconPart{0.25f, 0.5f, 0.375f, 0.625f};
    // The largest 64-bit amount must come out digit for digit, which a detour through floating
    // point would spoil.
    spawner.Spawn({0, 1, 0}, 18446744073709551615ull, SpriteId{7}, iconPart);
    spawner.Spawn({2, 1, 0}, 250);
    Advance(0.5);

    std::vector<WorldText> texts;
    spawner.FillTexts(texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "18446744073709551615");
    EXPECT_EQ(texts[0].icon, SpriteId{7});
    EXPECT_EQ(texts[0].iconUv, iconPart) << "the icon's part of a shared texture";
    EXPECT_GT(texts[0].position.y, 1.0f);
    EXPECT_EQ(texts[1].text, "250");
    // A text spawned without an icon gets an invalid sprite and the whole texture as its part.
    EXPECT_FALSE(texts[1].icon.Valid());
    EXPECT_EQ(texts[1].iconUv, (Vector4{0, 0, 1, 1}));
    // 0.5 + 0.6 = 1.1 s is past the duration of one second, so both texts are gone.
    Advance(0.6);
    EXPECT_TRUE(spawner.GetTexts().empty());
}

} // namespace
} // namespace Tovel::Engine

#include "engine/anim/animator_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/haptic_chooser.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_player.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character.h"
#include "game/characters/ik_stare_at_player.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// A character at (1, 0, 2) with an animator, the relay under test and a dust particle system. The
// position is away from the origin so that a footstep played at a default location would be
// noticed.
class AnimationEventCallbackTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        GameObject& object = GetEngine().CreateGameObject("Character");
        object.GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
        Engine::AnimatorController controller;
        // The relay's movement check depends on this parameter, so the controller has to declare
        // it before the tests set it.
        controller.parameters = {{"MovementSpeed", Engine::AnimatorParameterType::Float}};
        m_animator = &object.AddComponent<Engine::AnimatorComponent>(controller);
        m_relay = &object.AddComponent<AnimationEventCallback>();
        m_relay->animator = *m_animator;
        m_dust = &object.CreateChild("Dust").AddComponent<Engine::ParticleSystemComponent>(false);
        m_dust->GetParticleSystem().main.loop = false;
        m_relay->m_footstepPS = *m_dust;
    }
    // The cast is unchecked: it relies on the fixture having installed a SilentSoundPlayer.
    SilentSoundPlayer& Sound() { return static_cast<SilentSoundPlayer&>(Sounds::Player()); }
    // Counts every sound played at a location, whatever its name, so a test using it must not
    // cause other located sounds.
    std::size_t Footsteps() { return Sound().PlayedAtLocations().size(); }

    Engine::AnimatorComponent* m_animator = nullptr;
    AnimationEventCallback* m_relay = nullptr;
    Engine::ParticleSystemComponent* m_dust = nullptr;
};

TEST_F(AnimationEventCallbackTest, AnEventCallsTheCallbackWiredAtItsKeysIndex) {
    std::vector<std::string> calls;
    // There are four keys but three callbacks. "Unwired" finds an empty callback at index 1,
    // "Extra" has index 3, past the end of the callbacks, and "Nope" is no key at all; the three
    // must be passed over quietly. The calls come out in the order of the events, not of the keys.
    m_relay->callbackKeys = {"Swing", "Unwired", "Step", "Extra"};
    m_relay->callbacks = {[&] { calls.push_back("swing"); },
                          {},
                          [&] {
                              calls.push_back("step");
                          }};
    for (const char* key : {"Step", "Unwired", "Nope", "Extra", "Swing"}) {
        m_relay->OnEvent(key);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "swing"}));
}

TEST_F(AnimationEventCallbackTest, FootstepsNeedMovementAndMoreThanTheirIntervalApart) {
    // Moves the clock away from its start, so that the speed, and not the interval, is what holds
    // back the first footstep.
    Advance(1.0);
    m_animator->SetFloat("MovementSpeed", 0.04f);
    m_relay->PlayFootStepEffects();
    EXPECT_EQ(Footsteps(), 0u) << "standing";
    EXPECT_FALSE(m_dust->IsPlaying());

    // The speed limit includes this value: 0.05 counts as moving while 0.04 did not.
    m_animator->SetFloat("MovementSpeed", 0.05f);
    EXPECT_TRUE(m_relay->CanPlayFootstep());
    m_relay->PlayFootStepEffects();
    ASSERT_EQ(Footsteps(), 1u);
    // Kept as a copy because the list grows when the next footstep is played, which could leave a
    // reference dangling.
    const SilentSoundPlayer::PlayedAt first = Sound().PlayedAtLocations().front();
    EXPECT_EQ(first.soundName, "Footstep");
    EXPECT_LT(Vector3::Distance(first.location, {1.0f, 0.0f, 2.0f}), 1e-5f);
    EXPECT_FLOAT_EQ(first.pitchMultiplier, 1.0f);
    EXPECT_TRUE(m_dust->IsPlaying());

    Advance(0.15);
    EXPECT_FALSE(m_relay->CanPlayFootstep());
    m_relay->PlayFootStepEffects();
    EXPECT_EQ(Footsteps(), 1u) << "too soon after the last";
    // Now 0.25 seconds after the first footstep but 0.1 after the refused one. Had the refusal
    // restarted the interval, this try would fail too, since 0.15 was already too short.
    Advance(0.1);
    m_relay->PlayFootStepEffects();
    ASSERT_EQ(Footsteps(), 2u) << "the skipped one does not restart the interval";
    EXPECT_EQ(Sound().PlayedAtLocations()[1].source, first.source) << "the source is reused";
}

TEST_F(AnimationEventCallbackTest, HapticsPlayAsGlobalOnesThroughTheRateLimit) {
    auto library = std::make_unique<SilentHaptics>();
    // The reference is taken before ownership moves to Haptics, since the unique_ptr is empty
    // afterwards. It stays usable for as long as Haptics keeps the library.
    SilentHaptics& haptics = *library;
    Haptics::SetLibrary(std::move(library));
    HapticChooser& chooser = GetEngine().CreateGameObject("Chooser").AddComponent<HapticChooser>();
    chooser.hapticType = HapticType::MediumImpact;
    m_relay->PlayHaptic(chooser);
    EXPECT_EQ(haptics.PlayedCount(), 1);
    EXPECT_EQ(haptics.LastPlayed(), HapticType::MediumImpact);

    // The new interval also counts from the haptic already played, so the next one, with no time
    // passed, is dropped. After 0.6 seconds it is past the 0.5 and plays.
    HapticPlayer::SetGlobalMinInterval(0.5f);
    m_relay->PlayHaptic(HapticType::HeavyImpact);
    EXPECT_EQ(haptics.PlayedCount(), 1) << "within the global interval";
    Advance(0.6);
    m_relay->PlayHaptic(HapticType::HeavyImpact);
    EXPECT_EQ(haptics.LastPlayed(), HapticType::HeavyImpact);
}

// A bystander whose head turns to the characters that walk into its volume (radius 5).
class StareTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        GameObject& figure = GetEngine().CreateGameObject("Bystander");
        figure.AddComponent<Engine::SphereCollider>(5.0f).SetIsTrigger(true);
        m_model = &figure.CreateChild("Model");
        m_animator = &m_model->AddComponent<Engine::AnimatorComponent>();
        // The animator sits on the child model, not on the figure, and must exist before
        // SetupAnimator looks for it.
        m_stare = &figure.AddComponent<IKStareAtPlayer>();
        m_stare->SetupAnimator();
    }
    Character& Visitor(Vector3 at) {
        GameObject& object = GetEngine().CreateGameObject("Visitor");
        object.GetTransform().SetPosition(at);
        // The tests place visitors by hand, so the body is kinematic and physics does not push it
        // about.
        object.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        object.AddComponent<Engine::SphereCollider>(0.3f);
        return object.AddComponent<Character>();
    }

    GameObject* m_model = nullptr;
    Engine::AnimatorComponent* m_animator = nullptr;
    IKStareAtPlayer* m_stare = nullptr;
};

TEST_F(StareTest, TheHeadFollowsTheFirstVisitorSmoothlyAndLetsGoOfOneThatIsDestroyed) {
    ASSERT_EQ(m_stare->m_animator.Get(), m_animator);
    ASSERT_NE(m_model->GetComponent<AnimatorIKDelegate>(), nullptr);
    EXPECT_EQ(m_model->GetComponent<AnimatorIKDelegate>()->receiver.Get(), m_stare);
    const Vector3 rest{0.0f, IKStareAtPlayer::EyeHeight, 0.0f};
    EXPECT_EQ(m_stare->IKPos(), rest);

    // Both start 8 away, outside the radius of 5 plus their own 0.3. They then enter one after the
    // other with steps in between, which settles who came first.
    Character& first = Visitor({8.0f, 0.0f, 0.0f});
    Character& second = Visitor({-8.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_TRUE(m_stare->CharactersNearby().empty());
    first.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    Step(3);
    second.GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    Step(3);
    ASSERT_EQ(m_stare->CharactersNearby().size(), 2u);
    const Vector3 goal{4.0f, IKStareAtPlayer::EyeHeight, 0.0f};
    const Vector3 before = m_stare->IKPos();
    Step();
    // Each pass covers a sixteenth of what is left: from x = 0 towards 4 that would be 0.25, then
    // 0.25 + 3.75 / 16, about 0.48.
    EXPECT_LT(Vector3::Distance(m_stare->IKPos(), Vector3::Lerp(before, goal, 1.0f / 16.0f)), 1e-4f)
        << "a sixteenth of the way per pass, towards the first to come";
    EXPECT_EQ(m_animator->GetLookAtPosition(), m_stare->IKPos());
    Advance(0.3);
    EXPECT_GT(m_stare->IKValue(), 0.2f);
    EXPECT_LT(m_stare->IKValue(), 0.95f) << "the look weight fades in over a second";
    Advance(0.8);
    EXPECT_FLOAT_EQ(m_stare->IKValue(), 1.0f);

    // Destroyed in the volume: it leaves without a name, and the head turns to the other one.
    Engine::Destroy(first.GetGameObject());
    Step(2);
    ASSERT_EQ(m_stare->CharactersNearby().size(), 1u);
    EXPECT_EQ(m_stare->CharactersNearby().front(), &second);
    // The head has up to 8 units to turn from x = 4 to x = -4. Getting within 0.5 leaves a
    // sixteenth of that, which takes about 43 passes, well inside three seconds.
    Advance(3.0);
    EXPECT_LT(m_stare->IKPos().x, -3.5f);

    second.GetTransform().SetPosition({-8.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_TRUE(m_stare->CharactersNearby().empty());
    // With nobody left the weight fades out at the pace it came in, so a little over a second
    // brings it to 0.
    Advance(1.1);
    EXPECT_FLOAT_EQ(m_stare->IKValue(), 0.0f);
}

} // namespace
} // namespace Tovel

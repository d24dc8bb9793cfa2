/*
 * Follows a shake from the helper down to the noise component of whichever virtual camera the
 * brain is showing. The helper finds that camera during a step, uses its noise or adds one, and
 * writes gain and frequency to it until the shake runs out. The last test goes one layer higher,
 * where the effects manager spawns effects and passes its shakes to the helper. Steps matter here:
 * a new camera is noticed, and an eased gain updated, only as the engine advances.
 */
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/particles/particle_system_component.h"
#include "engine/render/camera_component.h"
#include "game/camera/screen_shake_helper.h"
#include "game/world/fx_manager.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class ScreenShakeTest : public Testing::GameFixture {
protected:
    // The helper shares its object with the brain. The two steps let the brain pick the camera and
    // the helper attach a noise to it, so currentNoise() is set when a test begins.
    ScreenShakeTest() : main(GetEngine().CreateGameObject("Main")) {
        main.AddComponent<Engine::CameraComponent>();
        main.AddComponent<Engine::CameraBrain>();
        helper = &main.AddComponent<ScreenShakeHelper>();
        camera = &GetEngine().CreateGameObject("Game").AddComponent<Engine::VirtualCamera>();
        camera->SetPriority(1);
        Step(2);
    }
    // Asks the helper each time because the noise changes with the shown camera. It must not be
    // called while no camera is shown, since the pointer is dereferenced.
    Engine::CameraNoise& Noise() { return *helper->currentNoise(); }

    Engine::GameObject& main;
    ScreenShakeHelper* helper = nullptr;
    Engine::VirtualCamera* camera = nullptr;
};

TEST_F(ScreenShakeTest, TheShownCameraGetsANoiseAndPresetsPlayOutOnIt) {
    ASSERT_NE(helper->currentNoise(), nullptr);
    EXPECT_EQ(helper->currentNoise(), camera->Noise()) << "added to the camera that lacked one";
    EXPECT_EQ(helper->m_cameraSetupList.size(), 1u);

    // Subtle has no ease: its gain applies inside the call, holds for 0.2 s and is then cut. The
    // samples at 0.15 s and 0.25 s lie on either side of that.
    helper->Shake(ShakePreset::Subtle);
    EXPECT_FLOAT_EQ(Noise().amplitudeGain, 1.0f);
    EXPECT_FLOAT_EQ(Noise().frequencyGain, 3.0f);
    Advance(0.15);
    EXPECT_FLOAT_EQ(Noise().amplitudeGain, 1.0f) << "held";
    Advance(0.1);
    EXPECT_FLOAT_EQ(Noise().amplitudeGain, 0.0f) << "then cut";
    EXPECT_FLOAT_EQ(Noise().frequencyGain, 1.0f);

    helper->Shake(ShakePreset::Explosion);
    Step();
    const float strong = Noise().amplitudeGain;
    EXPECT_GT(strong, 4.0f);
    // Light has a gain of 0.5 against the nearly 5 still running. The frequency staying at 0.05
    // shows that no part of the weaker preset was applied.
    helper->Shake(ShakePreset::Light);
    Step();
    EXPECT_GT(Noise().amplitudeGain, 4.0f) << "a weaker shake is ignored";
    EXPECT_FLOAT_EQ(Noise().frequencyGain, 0.05f);
    // Just over the 2 s of Explosion, counted from when it started.
    Advance(2.1);
    EXPECT_NEAR(Noise().amplitudeGain, 0.0f, 1e-4f) << "eased out";
    EXPECT_FLOAT_EQ(Noise().frequencyGain, 1.0f);

    helper->m_masterGain = 2.0f;
    // The override of 1 replaces the preset's 3 and is doubled by the master gain to 2; with the
    // preset's own gain it would be 6. One step into the ease the value is still just below its
    // peak, hence the range from 1.8 to 2.
    helper->Shake(ShakePreset::Hard, 1.0f);
    Step();
    EXPECT_GT(Noise().amplitudeGain, 1.8f) << "the override gain times the master gain";
    EXPECT_LE(Noise().amplitudeGain, 2.0f);
    helper->CancelShake();
    Step();
    EXPECT_FLOAT_EQ(Noise().amplitudeGain, 0.0f);
}

// A preset without an ease is held and then cut, as Subtle is above. A value outside the enum
// reads as 1 for gain, duration and frequency, with no ease.
TEST_F(ScreenShakeTest, PresetsReadAsAuthored) {
    const struct {
        ShakePreset preset;
        float gain, duration, frequency;
        std::optional<Engine::Ease> ease;
    } cases[] = {
        {ShakePreset::Light, 0.5f, 0.5f, 1.0f, Engine::Ease::InSine},
        {ShakePreset::Subtle, 1.0f, 0.2f, 3.0f, std::nullopt},
        {ShakePreset::Hard, 3.0f, 0.5f, 3.0f, Engine::Ease::InOutSine},
        {ShakePreset::Explosion, 5.0f, 2.0f, 0.05f, Engine::Ease::OutSine},
        {static_cast<ShakePreset>(9), 1.0f, 1.0f, 1.0f, std::nullopt},
    };
    for (const auto& c : cases) {
        const ScreenShakeHelper::PresetValues v = ScreenShakeHelper::ReadPreset(c.preset);
        EXPECT_EQ(v.gain, c.gain);
        EXPECT_EQ(v.duration, c.duration);
        EXPECT_EQ(v.frequency, c.frequency);
        EXPECT_EQ(v.ease, c.ease);
    }
}

TEST_F(ScreenShakeTest, AnotherShownCameraIsShakenInsteadAndAGoneOneIsForgotten) {
    auto& other = GetEngine().CreateGameObject("Other").AddComponent<Engine::VirtualCamera>();
    auto& ownNoise = other.GetGameObject().AddComponent<Engine::CameraNoise>();
    // Priority 5 beats the fixture camera's 1, so the brain switches and the helper follows it.
    other.SetPriority(5);
    Step();
    EXPECT_EQ(helper->currentNoise(), &ownNoise) << "its own noise is used";
    // Destroying the shown camera must also drop its entry from the setup list, leaving the one
    // for the first camera. That camera's noise is used again and not added a second time.
    Engine::Destroy(other.GetGameObject());
    Step(2);
    EXPECT_EQ(helper->currentNoise(), camera->Noise());
    EXPECT_EQ(helper->m_cameraSetupList.size(), 1u);
}

// Builds the smallest effect the spawn functions can be tested with: a root that carries a
// particle system.
Engine::Template Effect(const char* name) {
    return Engine::Template(name, [](Engine::GameObject& root) {
        root.AddComponent<Engine::ParticleSystemComponent>(false);
    });
}

TEST_F(ScreenShakeTest, TheEffectsManagerSpawnsItsEffectsAndShakesThroughTheHelper) {
    // Spawning is optional at two levels: without a manager, or with a manager but no template,
    // the result is null and the caller carries on.
    EXPECT_EQ(FXManager::SpawnSplash({1, 2, 3}), nullptr) << "nothing without a manager";
    FXManager& fx = GetEngine().CreateGameObject("FX").AddComponent<FXManager>();
    fx.m_screenShakeHelper = *helper;
    EXPECT_EQ(FXManager::SpawnSmoke({1, 2, 3}), nullptr) << "nothing without a template";
    fx.m_splashEffect = Effect("Splash");
    fx.m_smokePSTemplate = Effect("Smoke");
    fx.m_confettiPSTemplate = Effect("Confetti");

    const Engine::GameObject* splash = FXManager::SpawnSplash({1, 2, 3});
    ASSERT_NE(splash, nullptr);
    // The requested height of 2 becomes -2.6 for the splash while x and z are kept; the smoke
    // below appears exactly where it was asked for.
    EXPECT_EQ(splash->GetTransform().GetPosition(), (Engine::Vector3{1, -2.6f, 3}));
    EXPECT_TRUE(splash->GetComponent<Engine::ParticleSystemComponent>()->IsPlaying());
    const Engine::GameObject* smoke = FXManager::SpawnSmoke({1, 2, 3});
    EXPECT_EQ(smoke->GetTransform().GetPosition(), (Engine::Vector3{1, 2, 3}));
    const Engine::GameObject* confetti = fx.SpawnConffetiOnCameraPos();
    ASSERT_NE(confetti, nullptr);
    // As a child of the main camera's object, the confetti moves along with the view.
    EXPECT_EQ(confetti->GetParent(), &main) << "before the main camera";

    // Subtle suits this check because its gain is set inside the call, so no step is needed to see
    // that the helper was reached.
    fx.ShakeScreen(ShakePreset::Subtle);
    EXPECT_FLOAT_EQ(Noise().amplitudeGain, 1.0f);
}

} // namespace
} // namespace Tovel

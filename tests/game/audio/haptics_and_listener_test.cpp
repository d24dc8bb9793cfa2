/*
 * Checks when a haptic is let through, by counting what reaches a silent library while the fixture
 * moves the clock, and where the audio listener sits and turns. Haptics are held back by two
 * intervals, one shared by the whole game and one belonging to a player object, and a player's
 * play also starts the shared one. The listener takes its position from a target but its rotation
 * from the game manager.
 */
#include "engine/core/game_object.h"
#include "game/app/game_manager.h"
#include "game/audio/audio_listener_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/data/game_config.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class HapticsTest : public Testing::GameFixture {
protected:
    // The unchecked cast relies on the fixture having the silent library installed.
    SilentHaptics& Library() { return static_cast<SilentHaptics&>(Haptics::Library()); }
};

TEST_F(HapticsTest, AGlobalHapticTooSoonIsDroppedUnlessInstantWhichRestartsTheInterval) {
    HapticPlayer::SetGlobalMinInterval(0.2f);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    Advance(0.1);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 1);
    HapticPlayer::PlayGlobalHaptic(HapticType::Success, true);
    EXPECT_EQ(Library().PlayedCount(), 2);
    EXPECT_EQ(Library().LastPlayed(), HapticType::Success);
    Advance(0.15);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 2) << "the instant one restarted the interval";
    Advance(0.1);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 3);
}

TEST_F(HapticsTest, APlayersOwnIntervalLimitsItAndItsPlaysHoldBackGlobalOnes) {
    HapticPlayer::SetGlobalMinInterval(0.2f);
    HapticPlayer player(1.0f);
    // Requests come every 0.3 s, which the global interval would allow, so the player's own 1.0 s
    // is what drops them: after the play at 0 the first request late enough is at 1.2, and the
    // next at 2.4.
    for (int i = 0; i < 9; ++i) {
        player.PlayHaptic(HapticType::MediumImpact, false);
        Advance(0.3);
    }
    EXPECT_EQ(Library().PlayedCount(), 3) << "at 0, 1.2 and 2.4 s of 2.7 s";
    Advance(1.1);
    player.PlayHaptic(HapticType::MediumImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 4);
    // Follows the player's haptic with no time between, so the global interval of 0.2 s has only
    // just begun.
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 4) << "blocked for the global interval";
    Advance(0.25);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 5);
}

// A haptic the game asks for directly (a push button's click) follows the player's switch.
TEST_F(HapticsTest, SwitchedOffTheLibraryIsSilentButThePlaysStillCountForTheIntervals) {
    HapticPlayer::SetGlobalMinInterval(0.2f);
    Library().SetHapticsActive(false);
    // Goes straight to the library, past the interval checks, and is still silenced.
    Haptics::Library().Play(HapticType::Selection);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 0);
    EXPECT_EQ(Library().SilencedCount(), 2);
    Library().SetHapticsActive(true);
    // No time has passed since the silenced global play, which counts as a play for the interval.
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 0) << "the silent play started the interval";
    Advance(0.25);
    HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    EXPECT_EQ(Library().PlayedCount(), 1);
}

class AudioListenerTest : public Testing::GameFixture {};

TEST_F(AudioListenerTest, TheListenerSitsOnItsTargetAndNoTargetReturnsItToTheDefault) {
    Engine::GameObject& player = GetEngine().CreateGameObject("Player");
    player.GetTransform().SetPosition({4.0f, 0.0f, 2.0f});
    player.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::GameObject& other = GetEngine().CreateGameObject("Shop");
    other.GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    Engine::GameObject& listener = GetEngine().CreateGameObject("AudioListener");
    // Far from both targets, so the listener must have been moved when the manager was added.
    listener.GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
    AudioListenerManager& manager = listener.AddComponent<AudioListenerManager>(&player);
    EXPECT_EQ(manager.currentTarget(), &player);
    EXPECT_EQ(listener.GetTransform().GetPosition(), player.GetTransform().GetPosition());
    // The player is turned by 90 degrees, yet only its position is taken over.
    EXPECT_EQ(listener.GetTransform().GetLocalRotation(), Engine::Quaternion::Identity());

    AudioListenerManager::SetAudioListener(&other);
    EXPECT_EQ(listener.GetTransform().GetPosition(), other.GetTransform().GetPosition());
    // Null does not leave the listener without a target: it goes back to the player given when the
    // component was added.
    AudioListenerManager::SetAudioListener(nullptr);
    EXPECT_EQ(manager.currentTarget(), &player);
    // No frame is stepped between the move and the check, so the listener's position follows its
    // target directly.
    player.GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    EXPECT_EQ(listener.GetTransform().GetPosition(), (Engine::Vector3{0.0f, 0.0f, 7.0f}))
        << "it follows its target";
}

TEST_F(AudioListenerTest, TheSetterTiesTheRotationToTheGameManagersOnceTheConfigurationIsReady) {
    Engine::GameObject& managerObject = GetEngine().CreateGameObject("GameManager");
    managerObject.AddComponent<GameManager>();
    managerObject.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    Engine::GameObject& player = GetEngine().CreateGameObject("Player");
    Engine::GameObject& listener = GetEngine().CreateGameObject("AudioListener");
    listener.AddComponent<AudioListenerManager>(&player);
    AudioListenerSetter& setter = listener.AddComponent<AudioListenerSetter>();
    // A decoy angle: a listener that copied its position target's rotation would end at 120
    // instead of 30.
    player.GetTransform().SetEulerAngles({0.0f, 120.0f, 0.0f});
    // The game manager already exists, so the configuration is the one thing still awaited.
    Step(2);
    EXPECT_FALSE(setter.constraint().enabled) << "waits for the configuration";
    CreateApplicationManager();
    Boot();
    Step(1);
    ASSERT_TRUE(setter.constraint().enabled);
    const Engine::Vector3 turned = listener.GetTransform().GetEulerAngles();
    EXPECT_NEAR(turned.y, 30.0f, 0.01f) << "the game manager's, not the player's 120";
}

} // namespace
} // namespace Tovel

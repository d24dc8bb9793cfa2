#include "engine/audio/audio_system.h"
#include "game/app/game_app.h"
#include "game/app/game_manager.h"
#include "game/audio/sound_manager.h"
#include "game/data/game_assets_loader.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

// The real program's scenes, run headless with the bot for two minutes, listened to through an
// offline device.
class GameSoundSession : public ::testing::Test {
protected:
    GameSoundSession() { Testing::ResetGameClassState(); }
    ~GameSoundSession() override { Testing::ResetGameClassState(); }
    Testing::TempFolder m_folder;
};

TEST_F(GameSoundSession, TheGamePlaysItsThemeAndItsSoundsThroughTheManagerInOrder) {
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = (m_folder.Path() / "data").string();
    options.contentDir = DefaultContentDirectory().string();
    options.scriptFile = (DefaultContentDirectory() / "scripts" / "walk_square.txt").string();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Prepare(error)) << error;
    Engine::OfflineAudioBackend device;
    Engine::AudioSystem::Of(app.GetEngine()).SetBackend(&device);
    std::vector<std::string> calls;
    const Engine::Connection recording = SoundManager::onPlayerCall.Connect(
        [&calls](const std::string& call) { calls.push_back(call); });

    float loudest = 0.0f;
    for (int second = 0; second < 120; ++second) {
        app.RunHeadlessFrames(60);
        for (const float s : device.RenderSeconds(0.05)) {
            loudest = std::max(loudest, std::fabs(s));
        }
    }
    ASSERT_NE(SoundManager::singleton(), nullptr);
    EXPECT_GT(loudest, 0.02f) << "the theme music reaches the device";
    EXPECT_LE(loudest, 1.0f);
    ASSERT_FALSE(calls.empty());
    // The level's load plays the theme, which it holds by its source.
    const AudioSourceId theme = VokGameManager::Instance()->gameThemeAudioSource();
    ASSERT_NE(theme, 0u);
    EXPECT_EQ(calls.front(), "StopAudioSourceFades " + std::to_string(theme));
    // A session's sounds, each played through its key: payouts, tasks, pieces reaching the
    // player, a task's spot coming back, and blooms.
    for (const char* expected :
         {"PlaySound Collect", "PlayUISound FinishTask", "PlayUISound CurrencyReceived",
          "PlaySound Bop 3D", "PlaySound CurrencyGain"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FreeAllSounds"), 0) << "no travel yet";
    Engine::AudioSystem::Of(app.GetEngine()).SetBackend(nullptr);
    app.Finish();
}

} // namespace
} // namespace Tovel

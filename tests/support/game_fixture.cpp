#include "tests/support/game_fixture.h"

#include "engine/platform/atomic_file.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_player.h"
#include "game/data/game_assets_loader.h"
#include "game/data/observed_list.h"
#include "game/data/save_file_codec.h"
#include "game/economy/idle_arcade_utils.h"
#include "game/notifications/local_notification_manager.h"

namespace Tovel::Testing {

void ResetGameClassState() {
    ApplicationManager::ResetClassState();
    GameDatas::ResetClassState();
    GameConfig::ResetClassState();
    HapticPlayer::ResetClassState();
    Haptics::SetLibrary(nullptr);
    Sounds::SetPlayer(nullptr);
    SoundKeys::ResetClassState();
    SoundManager::onPlayerCall.Clear();
    LocalNotificationManager::ResetClassState();
    LocalNotificationManager::SetServiceFactory(nullptr);
    ASceneManager::onSceneReady.Clear();
    GameManager::ResetClassState();
    FadeManager::ResetClassState();
    IdleArcadeUtils::ResetClassState();
}

GameFixture::GameFixture() {
    ResetGameClassState();
    Engine::PlatformSettings settings;
    settings.dataDir = GetDataDir();
    settings.headless = true;
    GetEngine().AddSystem<Engine::PlatformSystem>(std::move(settings));
    ApplicationManager::SetUtcClock([this] { return utcNow; });
}

GameFixture::~GameFixture() {
    ResetGameClassState();
}

ApplicationManager&
GameFixture::CreateApplicationManager(const std::function<void(GameConfig&)>& configure,
                                      Engine::Handle<AAdsAgent> adsAgent,
                                      std::unique_ptr<GameAssets> gameAssets) {
    ApplicationManager::Setup setup;
    if (configure) {
        configure(setup.gameConfig);
    }
    setup.gameAssets =
        gameAssets ? std::move(gameAssets) : GameAssetsLoader::Load(DefaultContentDirectory());
    setup.gameDatasFunctions = GameAssetsLoader::LoadGameDatasFunctions(DefaultContentDirectory());
    setup.adsAgent = adsAgent;
    return GetEngine()
        .CreateGameObject("ApplicationManager")
        .AddComponent<ApplicationManager>(std::move(setup));
}

std::optional<SavedDatas> GameFixture::ReadMainSave() const {
    std::string bytes;
    if (!Engine::ReadWholeFile(SavedDatas::path(GetDataDir()), bytes)) {
        return std::nullopt;
    }
    SaveResult<SavedDatas> decoded = DecodeSavedDatas(bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded.value());
}

} // namespace Tovel::Testing

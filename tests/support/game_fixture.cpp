#include "tests/support/game_fixture.h"

#include "engine/platform/atomic_file.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_player.h"
#include "game/camera/camera_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/data/observed_list.h"
#include "game/data/save_file_codec.h"
#include "game/economy/idle_arcade_utils.h"
#include "game/notifications/local_notification_manager.h"
#include "game/world/buff_manager.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_area.h"
#include "game/world/interact_behaviour.h"
#include "game/world/upgrade_behaviour.h"
#include "game/world/world_offline_earning_manager.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Tovel::Testing {

void ResetGameClassState() {
    ApplicationManager::ResetClassState();
    CameraManager::ResetClassState();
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
    InteractArea::ResetClassState();
    AInteractBehaviour::ResetClassState();
    BuffManager::ResetClassState();
    ChoiceManager::ResetClassState();
    UpgradeBehaviour::ResetClassState();
    WorldOfflineEarningManager::ResetClassState();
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

std::vector<std::string> GameFixture::AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream file(GetDataDir() / std::string(AnalyticsManager::FileName));
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> GameFixture::AnalyticsBodies() const {
    std::vector<std::string> bodies;
    for (const std::string& line : AnalyticsLines()) {
        nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
        if (event.is_object()) {
            event.erase("time");
            event.erase("session");
        }
        bodies.push_back(event.dump());
    }
    return bodies;
}

int GameFixture::AnalyticsCount(std::string_view eventName) const {
    const std::string key = "{\"event\":\"" + std::string(eventName) + "\"";
    int count = 0;
    for (const std::string& line : AnalyticsLines()) {
        count += line.starts_with(key) ? 1 : 0;
    }
    return count;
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

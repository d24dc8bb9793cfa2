/*
 * Sets up the game around the engine fixture and reads back what it wrote. The constructor resets
 * the class-wide state, then adds a headless platform and the test clock, so that
 * CreateApplicationManager can build the manager on top of them. The readers open the files in the
 * data folder anew at each call, so they show what has been written up to then.
 */
#include "tests/support/game_fixture.h"

#include "engine/platform/atomic_file.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/data/observed_list.h"
#include "game/data/save_file_codec.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Tovel::Testing {

GameFixture::GameFixture() {
    ResetGameClassState();
    Engine::PlatformSettings settings;
    settings.dataDir = GetDataDir();
    settings.headless = true;
    GetEngine().AddSystem<Engine::PlatformSystem>(std::move(settings));
    // The clock reads utcNow at each call, so a test moves time by assigning to that field.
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
    // An empty function would throw when called, and empty is the default.
    if (configure) {
        configure(setup.gameConfig);
    }
    setup.gameAssets =
        gameAssets ? std::move(gameAssets) : GameAssetsLoader::Load(DefaultContentDirectory());
    // These functions come from the default content even when the test passes assets of its own.
    setup.gameDatasFunctions = GameAssetsLoader::LoadGameDatasFunctions(DefaultContentDirectory());
    setup.adsAgent = adsAgent;
    return GetEngine()
        .CreateGameObject("ApplicationManager")
        .AddComponent<ApplicationManager>(std::move(setup));
}

std::vector<std::string> GameFixture::AnalyticsLines() const {
    std::vector<std::string> lines;
    // A file that does not exist fails to open, and the loop then yields no lines.
    std::ifstream file(GetDataDir() / std::string(AnalyticsManager::FileName));
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> GameFixture::AnalyticsBodies() const {
    std::vector<std::string> bodies;
    for (const std::string& line : AnalyticsLines()) {
        // The ordered type keeps the fields as written, where the plain one would sort them by
        // key. A line that does not parse still adds an entry, so bodies and lines keep the same
        // positions.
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
    // The closing quote makes the name match whole: "refill" does not count "refill_end". The
    // match needs the event to be the first field, written without spaces.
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

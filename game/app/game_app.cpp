#include "game/app/game_app.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform_system.h"
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/app/rating_prompt.h"
#include "game/data/game_assets_loader.h"
#include "game/screens/ui_gallery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Tovel {

namespace {

// The value at the given fraction (0..1) of the sorted samples, nearest rank.
double Percentile(std::vector<double> sorted, double fraction) {
    if (sorted.empty()) {
        return 0.0;
    }
    std::sort(sorted.begin(), sorted.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

GameApp::GameApp(CommandLineOptions options)
    : m_options(std::move(options)),
      m_contentDirectory(m_options.contentDir ? std::filesystem::path(*m_options.contentDir)
                                              : DefaultContentDirectory()) {}

GameApp::~GameApp() {
    Finish();
    // The engine goes first: its teardown still saves through the application manager.
    m_engine.reset();
}

bool GameApp::Prepare(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_contentDirectory, ec)) {
        error = "content folder not found: " + m_contentDirectory.string() +
                " (give one with --content DIR)";
        return false;
    }
    if (m_options.scriptFile && !std::filesystem::is_regular_file(*m_options.scriptFile, ec)) {
        error = "script file not found: " + *m_options.scriptFile;
        return false;
    }
    m_engine = std::make_unique<Engine::Engine>();
    Engine::PlatformSettings platform;
    if (m_options.dataDir) {
        platform.dataDir = *m_options.dataDir;
    }
    platform.internetReachable = !m_options.offline;
    platform.headless = m_options.headless;
    m_engine->AddSystem<Engine::PlatformSystem>(std::move(platform));
    m_engine->GetRandom().SetSeed(m_options.seed);
    RegisterScenes();
    const std::string firstScene = m_options.scene.value_or(std::string(InitSceneName));
    if (!m_engine->HasScene(firstScene)) {
        error = "unknown scene \"" + firstScene + "\"";
        return false;
    }
    m_engine->LoadScene(firstScene);
    return true;
}

void GameApp::RegisterScenes() {
    const std::filesystem::path content = m_contentDirectory;
    m_engine->RegisterScene(std::string(InitSceneName), [content](Engine::Scene& scene) {
        Engine::GameObject& adsObject = scene.CreateGameObject("AdsAgent");
        NoFillAdAgent& agent = adsObject.AddComponent<NoFillAdAgent>();
        ApplicationManager::Setup setup;
        setup.gameConfig = GameConfig::LoadFromFile(content / GameConfig::FilePath);
        setup.gameAssets = GameAssetsLoader::Load(content);
        setup.adsAgent = agent;
        scene.CreateGameObject("ApplicationManager")
            .AddComponent<ApplicationManager>(std::move(setup));
    });
    RegisterUiGallery(*m_engine, content);
}

int GameApp::RunHeadless() {
    const double seconds = m_options.seconds.value_or(0.0);
    const double frameTime = m_engine->GetFrameTime();
    const auto frames = static_cast<long long>(std::llround(seconds / frameTime));
    for (long long i = 0; i < frames && !m_engine->IsQuitRequested(); ++i) {
        Frame(frameTime);
    }
    Finish();
    return 0;
}

void GameApp::Frame(double realDelta) {
    const auto start = std::chrono::steady_clock::now();
    if (m_options.headless) {
        m_engine->Step(1);
    } else {
        m_engine->RunFrame(realDelta);
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    m_frameCpuMs.push_back(spent.count());
}

void GameApp::Finish() {
    if (m_finished || !m_engine) {
        return;
    }
    m_finished = true;
    if (!m_engine->IsQuitRequested()) {
        m_engine->Quit();
    }
    WriteSummary();
}

void GameApp::WriteSummary() const {
    if (!m_options.summaryFile) {
        return;
    }
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    if (ApplicationManager::isInitialized() && GameDatas::IsInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
        for (const auto& [name, amount] : datas.currencyDictionary()) {
            currencies[name] = amount;
        }
        summary["currencies"] = std::move(currencies);
        summary["currentWorldIndex"] = datas.currentWorldIndex();
        summary["worldProgression"] = datas.worldProgression();
        nlohmann::ordered_json upgrades = nlohmann::ordered_json::object();
        if (const auto& levels = datas.savedDatas().upgradeLevelsDictionary) {
            for (const auto& [name, level] : *levels) {
                upgrades[name] = level;
            }
        }
        summary["upgradeLevels"] = std::move(upgrades);
        summary["sessionCount"] = datas.sessionCount();
    }
    summary["frames"] = m_frameCpuMs.size();
    summary["frameCpuMs"] = {{"median", Percentile(m_frameCpuMs, 0.5)},
                             {"p99", Percentile(m_frameCpuMs, 0.99)},
                             {"max", Percentile(m_frameCpuMs, 1.0)}};
    const std::string text = summary.dump(2) + "\n";
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(*m_options.summaryFile, text);
        !written) {
        Engine::Log::Error("Cannot write the summary: " + written.error);
    }
}

} // namespace Tovel

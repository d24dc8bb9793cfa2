#include "game/app/game_app.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/thread_clock.h"
#include "game/ads/a_ads_agent.h"
#include "game/ads/ad_card.h"
#include "game/ads/editor_ad_agent.h"
#include "game/ads/mediation_ad_agent.h"
#include "game/ads/rv_event_manager.h"
#include "game/app/application_manager.h"
#include "game/app/class_state.h"
#include "game/app/content_check.h"
#include "game/app/fade_manager.h"
#include "game/app/game_interface.h"
#include "game/app/game_manager.h"
#include "game/app/launch_game_fade.h"
#include "game/app/main_scene_manager.h"
#include "game/app/rating_prompt.h"
#include "game/app/scene_loading.h"
#include "game/audio/audio_listener_manager.h"
#include "game/audio/sound_manager.h"
#include "game/audio/synth_sound_library.h"
#include "game/characters/autoplay_bot.h"
#include "game/characters/character.h"
#include "game/characters/input_manager.h"
#include "game/characters/joystick.h"
#include "game/characters/joystick_settings.h"
#include "game/characters/slide_area.h"
#include "game/data/game_assets_loader.h"
#include "game/economy/currency_pools.h"
#include "game/economy/money_top_canvas.h"
#include "game/notifications/local_notification_manager.h"
#include "game/prefabs/camera_rig_prefab.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/offer_prefab.h"
#include "game/prefabs/player_prefab.h"
#include "game/prefabs/work_spot_prefab.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/screens/showcase.h"
#include "game/screens/ui_gallery.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/canvas_builder.h"
#include "game/world/buff_manager.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/level.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace Tovel {

namespace {

template <typename T>
T* FindInScene(const Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        if (T* found = root->FindInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

// {name: value} of a name-keyed container, in its order.
template <typename Map>
nlohmann::ordered_json JsonObjectOf(const Map& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values) {
        object[name] = value;
    }
    return object;
}

// Points the joysticks' settings at the saved data and passes the data's change on, for as long
// as the main scene's input lives.
class JoystickSettingsLink final : public Engine::Component {
public:
    void Awake() override {
        JoystickSettings::SetReaders(
            [] {
                return GameDatas::IsInitialized() &&
                       ApplicationManager::datas().isJoystickVisible();
            },
            [] {
                return GameDatas::IsInitialized() &&
                       ApplicationManager::datas().joystickIsDynamic();
            });
        m_typeChanged = GameDatas::onJoystickTypeUpdated.Connect(
            [] { JoystickSettings::onJoystickTypeUpdated.Raise(); });
    }
    void OnDestroy() override { JoystickSettings::SetReaders(nullptr, nullptr); }

private:
    Engine::Connection m_typeChanged;
};

// Over the world's displays, under the interface.
constexpr int JoystickSortingOrder = Prefabs::WorldDisplaysSortingOrder + 1;

// A disc of the joystick, placed by the joystick in screen pixels; touches go to the joystick
// itself, not through the canvas.
Engine::RectTransform& AddJoystickImage(Joystick& joystick, const char* name, float diameter,
                                        float alpha, const Engine::Sprite& disc) {
    Engine::GameObject& element =
        UI::CreateCentredElement(joystick.GetGameObject(), name, {diameter, diameter});
    auto& rect = *element.GetComponent<Engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    Engine::UiImage& image = UI::AddColorImage(element, Engine::Color{1.0f, 1.0f, 1.0f, alpha});
    image.SetSprite(disc);
    image.SetRaycastTarget(false);
    joystick.m_joystickImageList.emplace_back(&image);
    return rect;
}

template <typename T>
T& BuildJoystick(Engine::GameObject& canvas, const char* name, const Engine::Sprite& disc) {
    T& joystick = UI::CreateStretchedElement(canvas, name).AddComponent<T>();
    // The game has no settings screen yet where a player could turn the images on.
    joystick.m_forceJoystickVisibility = true;
    joystick.m_backgroundRect =
        &AddJoystickImage(joystick, "Background", joystick.backgroundRadius * 2.0f, 0.35f, disc);
    joystick.m_handleRect =
        &AddJoystickImage(joystick, "Handle", joystick.backgroundRadius, 0.8f, disc);
    return joystick;
}

// The player's input: the input manager with its fixed and dynamic joysticks, drawn on a canvas
// of their own in screen pixels, and the slide area over the whole screen.
void BuildJoysticks(Engine::Scene& scene) {
    Engine::GameObject& inputObject = scene.CreateGameObject("Input");
    UI::MakeOverlayCanvas(inputObject, JoystickSortingOrder);
    inputObject.AddComponent<JoystickSettingsLink>();
    InputManager& input = inputObject.AddComponent<InputManager>();
    const Engine::Sprite disc = UI::RegisterRoundSprite(scene.GetEngine());
    input.SetJoysticks(&BuildJoystick<FixedJoystick>(inputObject, "FixedJoystick", disc),
                       &BuildJoystick<DynamicJoystick>(inputObject, "DynamicJoystick", disc));
    input.SetSlideArea(&inputObject.CreateChild("SlideArea").AddComponent<SlideArea>());
}

// The main scene's interface, with the manager that opens its first panel.
void BuildMainSceneUI(Engine::Scene& scene) {
    const GameInterface built = BuildGameInterface(scene);
    MainSceneManager& manager =
        scene.CreateGameObject("MainSceneManager").AddComponent<MainSceneManager>();
    manager.SetUIManager(built.ui);
    manager.SetPanelToOpen(built.firstPanel);
}

} // namespace

GameApp::GameApp(CommandLineOptions options)
    : m_options(std::move(options)), m_sessionHeadless(m_options.headless),
      m_contentDirectory(m_options.contentDir ? std::filesystem::path(*m_options.contentDir)
                                              : DefaultContentDirectory()) {}

GameApp::~GameApp() {
    Finish();
    // The engine goes first: its teardown still saves through the application manager.
    m_engine.reset();
    ResetGameClassState();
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
    std::optional<Engine::InputScript> script;
    if (m_options.scriptFile) {
        Engine::InputScriptParseResult parsed = Engine::LoadInputScript(*m_options.scriptFile);
        if (!parsed.ok()) {
            error.clear();
            for (const std::string& line : parsed.errors) {
                error += (error.empty() ? "" : "\n") + line;
            }
            return false;
        }
        script = std::move(parsed.script);
    }
    // Content the game cannot do without fails the run before anything, the save included, is
    // touched. The gallery shows the interface with whatever content there is.
    GameContentResult content = LoadGameContent(m_contentDirectory);
    if (!content.error.empty() && m_options.scene != UiGallerySceneName) {
        error = std::move(content.error);
        return false;
    }
    m_content = std::make_shared<GameContent>(std::move(content.content));
    // A folder that cannot keep the save would let the player play for nothing: refuse it now.
    std::filesystem::path dataFolder = Engine::ResolveDataFolder(
        m_options.dataDir ? std::optional<std::filesystem::path>(*m_options.dataDir) : std::nullopt,
        Engine::SystemEnvironment());
    if (!m_options.dataDir &&
        (m_options.scene == UiGallerySceneName || m_options.scene == ShowcaseSceneName)) {
        // The gallery and the showcase run an application manager of their own: keep them off
        // the player's save.
        dataFolder /= *m_options.scene;
    }
    if (const std::string problem = Engine::DataFolderProblem(dataFolder); !problem.empty()) {
        error = "cannot keep the saved game in " + dataFolder.string() + ": " + problem +
                " (give another folder with --data-dir DIR)";
        return false;
    }
    if ((m_options.replayFile && !PrepareReplay(dataFolder, error)) ||
        (m_options.recordFile && !PrepareRecording(dataFolder, error))) {
        return false;
    }
    m_engine = std::make_unique<Engine::Engine>();
    Engine::InputSystem& input = Engine::InputSystem::Of(*m_engine);
    // The interface canvases take their pointers from the engine's input, headless or not.
    Engine::CanvasSystem::Of(*m_engine).SetInput(&input.GetInput());
    if (script) {
        input.PlayScript(std::move(*script));
    }
    Engine::PlatformSettings platform;
    platform.dataDir = std::move(dataFolder);
    platform.internetReachable = !m_options.offline;
    platform.headless = m_sessionHeadless;
    m_engine->AddSystem<Engine::PlatformSystem>(std::move(platform));
    m_engine->GetRandom().SetSeed(m_options.seed);
    if (m_options.recordFile) {
        m_recorder = std::make_unique<SessionRecorder>(*m_engine, m_recording);
    }
    if (m_options.replayFile) {
        m_player = std::make_unique<SessionPlayer>(*m_engine, std::move(m_recording));
    }
    RegisterScenes();
    const std::string firstScene = m_options.scene.value_or(std::string(InitSceneName));
    if (!m_engine->HasScene(firstScene)) {
        error = "unknown scene \"" + firstScene + "\" (the scenes are:";
        for (const std::string& name : m_engine->SceneNames()) {
            error += " " + name;
        }
        error += ")";
        return false;
    }
    m_tally.Start();
    m_engine->LoadScene(firstScene);
    if (m_options.autoplay) {
        // Lives across scene loads; it plays whenever a player and a level are there.
        Engine::GameObject& bot = m_engine->CreateGameObject("Autoplay");
        bot.AddComponent<AutoplayBot>();
        Engine::KeepAcrossScenes(bot);
    }
    return true;
}

void GameApp::RegisterScenes() {
    const std::filesystem::path content = m_contentDirectory;
    const bool headless = m_sessionHeadless;
    // Made once for the run; the manager keeps it across scene loads.
    std::shared_ptr<const SoundLibrairyInfo> sounds = BuildSynthSoundLibrary();
    const std::optional<AdNetworkSettings> ads = m_options.ads;
    const bool editorAds = m_options.editorAds;
    const bool autoplay = m_options.autoplay;
    const std::uint32_t seed = m_options.seed;
    m_engine->RegisterScene(std::string(InitSceneName), [content, prepared = m_content, headless,
                                                         sounds, ads, editorAds, autoplay,
                                                         seed](Engine::Scene& scene) {
        ApplicationManager::Setup setup;
        setup.clockFollowsGameTime = headless;
        setup.gameConfig = prepared->config;
        // The registry checked at start, read anew should the scene ever be built again.
        setup.gameAssets =
            prepared->assets ? std::move(prepared->assets) : GameAssetsLoader::Load(content);
        setup.gameDatasFunctions = GameAssetsLoader::LoadGameDatasFunctions(content);
        // The prompt remembers its gate in the player's preferences, as a platform's would.
        setup.ratingPrompt = std::make_unique<LoggedRatingPrompt>(
            &Engine::PlatformSystem::Of(scene.GetEngine()).Preferences());
        Engine::GameObject& managerObject = scene.CreateGameObject("ApplicationManager");
        // A child of the manager, so it survives the scene loads with it.
        Engine::GameObject& agentObject = managerObject.CreateChild("AdsAgent");
        // Asking for the simulated network turns ads on; ads switched on by the configuration
        // alone play from it with its default behaviour.
        if (ads) {
            setup.gameConfig.application.enableAds = true;
        }
        // Headless, the agent's own timing stands in for the card.
        const auto playOnCard = [&](auto& agent) {
            setup.adsAgent = agent;
            if (!headless) {
                AdCard::Create(scene, agent);
            }
        };
        if (editorAds) {
            // A panel on screen waits for the player, unless the bot plays.
            playOnCard(agentObject.AddComponent<EditorAdAgent>(
                headless || autoplay ? std::optional(EditorAdAgent::WatchSeconds) : std::nullopt));
        } else if (setup.gameConfig.application.enableAds) {
            playOnCard(agentObject.AddComponent<MediationAdAgent>(ads.value_or(AdNetworkSettings{}),
                                                                  seed));
        } else {
            setup.adsAgent = agentObject.AddComponent<NoFillAdAgent>();
        }
        managerObject.AddComponent<ApplicationManager>(std::move(setup));
        scene.CreateGameObject("SoundManager").AddComponent<SoundManager>(sounds);
        scene.Instantiate(SceneLoading::LoadingScreenTemplate());
    });
    // In steps, so the loading screen's bar moves while the main scene is built.
    m_engine->RegisterScene(
        std::string(ASceneManager::SceneName(ASceneManager::Scene::MainScene)),
        std::vector<Engine::SceneBuilder>{
            BuildMainSceneUI,
            [](Engine::Scene& scene) {
                scene.Instantiate(FadeManager::FadeManagerTemplate());
                scene.Instantiate(LaunchGameFade::VeilTemplate());
            },
            [content, prepared = m_content](Engine::Scene& scene) {
                VokGameManager& gameManager =
                    scene.CreateGameObject("GameManager")
                        .AddComponent<VokGameManager>([content, prepared](const LevelAsset& level) {
                            const auto layout = prepared->layouts.find(level.layout);
                            return layout != prepared->layouts.end()
                                       ? Prefabs::LevelTemplate(level, layout->second)
                                       : Prefabs::LevelTemplate(level, content);
                        });
                if (MainSceneManager* manager = FindInScene<MainSceneManager>(scene)) {
                    manager->gameManager = &gameManager;
                }
                if (const Engine::AudioSource* theme = AddGameTheme(gameManager.GetGameObject())) {
                    gameManager.SetGameThemeAudioSource(theme->Id());
                }
                Prefabs::BuildFxSpawner(scene.CreateGameObject("FxSpawner"));
                Prefabs::BuildCameraRig(scene);
                scene.CreateGameObject("BuffManager").AddComponent<BuffManager>();
                scene.CreateGameObject("LocalNotificationManager")
                    .AddComponent<LocalNotificationManager>();
                scene.CreateGameObject("ChoiceManager").AddComponent<ChoiceManager>();
                scene.CreateGameObject("RVEventManager")
                    .AddComponent<RVEventManager>(std::vector<RVEventManager::OfferKind>{
                        {.offerTemplate = Prefabs::MoneyOfferTemplate("Soft")}});
            },
            [](Engine::Scene& scene) {
                Engine::GameObject& player = scene.Instantiate(Prefabs::PlayerTemplate());
                if (GameManager* gameManager = FindInScene<GameManager>(scene)) {
                    gameManager->SetPlayer(player.GetComponent<PlayerCharacter>());
                }
                if (CameraManager* cameras = FindInScene<CameraManager>(scene)) {
                    Prefabs::FollowPlayerWithCamera(*cameras, player);
                }
                // Sounds are heard from where the camera looks, the player: from the camera's
                // height the three-dimensional sounds (5 m of reach) would be out of earshot.
                Engine::GameObject& listener = scene.CreateGameObject("AudioListener");
                listener.AddComponent<Engine::AudioListener>();
                listener.AddComponent<AudioListenerManager>(&player);
                listener.AddComponent<AudioListenerSetter>();
                BuildJoysticks(scene);
            },
        });
    RegisterUiGallery(*m_engine, content);
    RegisterShowcase(*m_engine, content);
}

int GameApp::RunHeadless() {
    const double seconds = m_options.seconds.value_or(0.0);
    const auto frames =
        m_player ? static_cast<long long>(m_player->FrameCount())
                 : static_cast<long long>(std::llround(seconds / m_engine->GetFrameTime()));
    RunHeadlessFrames(frames);
    return Finish() ? 0 : 1;
}

void GameApp::RunFrame(double delta) {
    if (m_player) {
        const std::optional<double> recorded = m_player->BeforeFrame();
        if (!recorded) {
            m_engine->Quit();
            return;
        }
        delta = *recorded;
    }
    if (m_recorder) {
        m_recorder->BeforeFrame(delta);
    }
    m_engine->RunFrame(delta);
    m_frozenFor = m_engine->GetTime().GetTimeScale() == 0.0f ? m_frozenFor + delta : 0.0;
    m_longestFreeze = std::max(m_longestFreeze, m_frozenFor);
    // The session ended after its last frame; so does its replay.
    if (m_player && m_player->Finished()) {
        m_engine->Quit();
    }
}

// One reading of the clock a frame, the end of one frame being the start of the next: the
// reading costs a call into the system, a sizeable part of a headless frame.
void GameApp::RunHeadlessFrames(long long frames) {
    double start = Engine::ThreadCpuMilliseconds();
    for (long long i = 0;
         i < frames && !m_engine->IsQuitRequested() && Engine::ReceivedQuitSignal() == 0; ++i) {
        RunFrame(m_engine->GetFrameTime());
        const double end = Engine::ThreadCpuMilliseconds();
        m_frameCpuMs.push_back(end - start);
        start = end;
    }
}

// The thread's CPU time: a busy machine does not inflate it.
void GameApp::Frame(double realDelta) {
    const double start = Engine::ThreadCpuMilliseconds();
    RunFrame(m_options.headless ? m_engine->GetFrameTime() : realDelta);
    m_frameCpuMs.push_back(Engine::ThreadCpuMilliseconds() - start);
}

bool GameApp::Finish() {
    if (m_finished || !m_engine) {
        return m_summaryWritten;
    }
    m_finished = true;
    if (const int signalNumber = Engine::ReceivedQuitSignal(); signalNumber != 0) {
        Engine::Log::Info("Quit signal " + std::to_string(signalNumber) +
                          " received: quitting as a player would");
    }
    if (!m_engine->IsQuitRequested()) {
        m_engine->Quit();
    }
    m_summaryWritten = WriteSummary();
    if (m_recorder && !WriteRecording()) {
        m_summaryWritten = false;
    }
    return m_summaryWritten;
}

bool GameApp::PrepareReplay(const std::filesystem::path& dataFolder, std::string& error) {
    const std::string& file = *m_options.replayFile;
    std::string text;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(file, text); !read) {
        error = "replay " + file + " cannot be read (" + read.error + ")";
        return false;
    }
    SessionRecordingParse parsed = ParseSessionRecording(text);
    if (!parsed.error.empty()) {
        error = "replay " + file + ": " + parsed.error;
        return false;
    }
    if (parsed.recording.contentHash != ContentHash(m_contentDirectory)) {
        error = "replay " + file + " was recorded with other content than " +
                m_contentDirectory.string() + " (give the content it was recorded with)";
        return false;
    }
    // A replay writes a saved game of its own: it never overwrites one.
    std::error_code ec;
    if (!std::filesystem::is_empty(dataFolder, ec) || ec) {
        error = "--replay needs an empty data folder, and " + dataFolder.string() +
                " is not empty (a replay never overwrites a saved game)";
        return false;
    }
    for (const auto& [name, bytes] : parsed.recording.startFiles) {
        const std::filesystem::path path = dataFolder / name;
        if (name.find('/') != std::string::npos || name == "." || name == "..") {
            error = "replay " + file + ": bad file name \"" + name + "\"";
            return false;
        }
        if (const Engine::FileWriteResult written = Engine::WriteFileAtomically(path, bytes);
            !written) {
            error = "cannot write " + path.string() + ": " + written.error;
            return false;
        }
    }
    m_options.seed = parsed.recording.seed;
    m_options.offline = parsed.recording.offline;
    m_options.autoplay = parsed.recording.autoplay;
    m_sessionHeadless = parsed.recording.headless;
    m_recording = std::move(parsed.recording);
    return true;
}

bool GameApp::PrepareRecording(const std::filesystem::path& dataFolder, std::string& error) {
    m_recording.seed = m_options.seed;
    m_recording.contentHash = ContentHash(m_contentDirectory);
    m_recording.headless = m_sessionHeadless;
    m_recording.offline = m_options.offline;
    m_recording.autoplay = m_options.autoplay;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        std::string bytes;
        if (const Engine::FileReadResult read = Engine::ReadWholeFile(entry.path(), bytes); !read) {
            error = "cannot record the data folder's " + entry.path().string() + ": " + read.error;
            return false;
        }
        m_recording.startFiles.emplace_back(entry.path().filename().string(), std::move(bytes));
    }
    std::sort(m_recording.startFiles.begin(), m_recording.startFiles.end());
    return true;
}

bool GameApp::WriteRecording() const {
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(*m_options.recordFile, FormatSessionRecording(m_recording));
        !written) {
        Engine::Log::Error("Cannot write the recording " + *m_options.recordFile + ": " +
                           written.error);
        return false;
    }
    return true;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

bool GameApp::WriteSummary() const {
    if (!m_options.summaryFile) {
        return true;
    }
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    if (ApplicationManager::isInitialized() && GameDatas::IsInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        summary["currencies"] = JsonObjectOf(datas.currencyDictionary());
        // Over this run: what each currency gained and lost.
        summary["currenciesEarned"] = JsonObjectOf(m_tally.earned());
        summary["currenciesSpent"] = JsonObjectOf(m_tally.spent());
        summary["currentWorldIndex"] = datas.currentWorldIndex();
        summary["worldProgression"] = datas.worldProgression();
        const auto& levels = datas.savedDatas().upgradeLevelsDictionary;
        summary["upgradeLevels"] =
            levels ? JsonObjectOf(*levels) : nlohmann::ordered_json::object();
        summary["sessionCount"] = datas.sessionCount();
    }
    // The current world's field as it stands at the end of the run.
    const Level* level = Level::current();
    summary["plantsBloomed"] = level != nullptr ? level->bloomedPlantCount() : 0;
    summary["plantsTotal"] = level != nullptr ? level->totalPlantCount() : 0;
    summary["frames"] = m_frameCpuMs.size();
    summary["longestFreezeSeconds"] = m_longestFreeze;
    summary["frameCpuMs"] = {{"median", FrameCpuPercentile(0.5)},
                             {"p99", FrameCpuPercentile(0.99)},
                             {"max", FrameCpuPercentile(1.0)}};
    const std::string text = summary.dump(2) + "\n";
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(*m_options.summaryFile, text);
        !written) {
        Engine::Log::Error("Cannot write the summary " + *m_options.summaryFile + ": " +
                           written.error);
        return false;
    }
    return true;
}

} // namespace Tovel

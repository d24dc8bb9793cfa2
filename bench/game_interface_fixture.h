#pragma once

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_interface.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/a_ui_panel.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace Tovel {

// The game's interface in the engine's active scene, with its first panel open (so the currency
// bar shows, as configured): call it once the game's configuration is in.
inline void OpenGameInterface(Engine::Engine& engine) {
    const GameInterface built = BuildGameInterface(engine.GetActiveScene());
    built.ui->OpenPanel(built.firstPanel->GetType(), 0.0f, true, true, false, false, true);
}

// A headless engine on a 1280x720 canvas with the application manager started from `setup` and
// the game's interface open, as the player's game starts.
inline std::unique_ptr<Engine::Engine> StartHeadlessGame(const std::filesystem::path& dataDir,
                                                         ApplicationManager::Setup setup) {
    auto engine = std::make_unique<Engine::Engine>();
    Engine::PlatformSettings platform;
    platform.dataDir = dataDir;
    platform.headless = true;
    engine->AddSystem<Engine::PlatformSystem>(std::move(platform));
    Engine::CanvasSystem::Of(*engine).SetScreenSize({1280, 720});
    engine->CreateGameObject("ApplicationManager")
        .AddComponent<ApplicationManager>(std::move(setup));
    engine->Step(3);
    OpenGameInterface(*engine);
    return engine;
}

} // namespace Tovel

#pragma once

#include "engine/core/engine.h"
#include "game/app/game_interface.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/a_ui_panel.h"

namespace Tovel {

// The game's interface in the engine's active scene, with its first panel open (so the currency
// bar shows, as configured): call it once the game's configuration is in.
inline void OpenGameInterface(Engine::Engine& engine) {
    const GameInterface built = BuildGameInterface(engine.GetActiveScene());
    built.ui->OpenPanel(built.firstPanel->GetType(), 0.0f, true, true, false, false, true);
}

} // namespace Tovel

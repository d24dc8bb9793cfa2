#pragma once

#include "engine/core/handle.h"
#include "game/app/a_scene_manager.h"

namespace Tovel {

class GameManager;

namespace UI {
class AUIPanel;
}

// The main scene's manager: once the configuration is ready it opens the first panel,
// configures the rating prompt and shows the banner.
class MainSceneManager final : public ASceneManager {
public:
    // Authored set-up.
    Engine::Handle<GameManager> gameManager;
    void SetPanelToOpen(UI::AUIPanel* panel);

    void Start() override;
    // Asks the application to quit.
    void OnQuit() override;

private:
    void OpenFirstPanel();

    Engine::Handle<UI::AUIPanel> m_panelToOpen;
};

} // namespace Tovel

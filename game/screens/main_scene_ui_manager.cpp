#include "game/screens/main_scene_ui_manager.h"

#include "game/app/application_manager.h"

namespace Tovel {

void MainSceneUIManager::OnLeaveRootPanel() {
    ApplicationManager::Quit();
}

} // namespace Tovel

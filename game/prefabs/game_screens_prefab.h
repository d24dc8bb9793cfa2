#pragma once

namespace Tovel {

namespace Engine {
class GameObject;
}
class GamePanel;
class MainSceneUIManager;

namespace Prefabs {

// The main scene's own screens, each added to the UI manager authored inactive: the game panel
// (returned: it is the first panel) and the settings page on the panel layer; the upgrade
// popup, the quit confirmation and the offline-earnings card and notice on the popup layer.
GamePanel& BuildGameScreens(MainSceneUIManager& ui, Engine::GameObject& panelLayer,
                            Engine::GameObject& popupLayer);

} // namespace Prefabs
} // namespace Tovel

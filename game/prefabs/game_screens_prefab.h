#pragma once

#include "engine/core/template.h"

namespace Tovel {

namespace Engine {
class Engine;
class GameObject;
} // namespace Engine
class GamePanel;
class MainSceneUIManager;

namespace Prefabs {

// The main scene's own screens, each added to the UI manager authored inactive: the game panel
// (returned: it is the first panel) and the settings page on the panel layer; the upgrade
// popup, the quit confirmation and the offline-earnings card and notice on the popup layer.
// The content a choice giver shows in the interaction popup: three option buttons.
Engine::Template ChoicePanel(Engine::Engine& engine);

GamePanel& BuildGameScreens(MainSceneUIManager& ui, Engine::GameObject& panelLayer,
                            Engine::GameObject& popupLayer);

} // namespace Prefabs
} // namespace Tovel

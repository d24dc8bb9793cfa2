#pragma once

namespace Tovel {

namespace Engine {
class Scene;
}
namespace UI {
class AUIManager;
class AUIPanel;
} // namespace UI

// The main scene's interface as the player sees it: the displays over the world's spots, the
// interface canvas with its UI manager, the first panel, the currency bar, the icons that fly to
// and from its counters and the busy overlay.
struct GameInterface {
    UI::AUIManager* ui = nullptr;
    // Authored inactive; opening it shows the currency bar as the configuration asks.
    UI::AUIPanel* firstPanel = nullptr;
};

GameInterface BuildGameInterface(Engine::Scene& scene);

} // namespace Tovel

#pragma once

#include "engine/core/event.h"
#include "game/ui/a_ui_panel.h"

namespace Tovel {

// The full-screen collection of outfits and accessories. While it is open the world waits for
// the player: its opening and closing are announced class-wide (the idle detector pauses).
class CollectionPanel : public UI::AUIPanel {
public:
    static inline Engine::Event<> onCollectionPanelOpened;
    static inline Engine::Event<> onCollectionPanelClosed;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Tovel

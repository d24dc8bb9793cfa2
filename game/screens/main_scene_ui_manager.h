#pragma once

#include "game/ui/a_ui_manager.h"

namespace Tovel {

// The main scene's UI manager. The back action at the root panel leaves the game: there is no
// screen left to go back to.
class MainSceneUIManager final : public UI::AUIManager {
protected:
    void OnLeaveRootPanel() override;
};

} // namespace Tovel

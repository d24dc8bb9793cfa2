#pragma once

#include "game/ui/a_ui_panel.h"

namespace Tovel {

// The settings page, opened over the game panel; its options are still to come, so for now it
// only shows itself and goes back.
class SettingsPanel final : public UI::AUIPanel {
public:
    void Init() {}
};

} // namespace Tovel

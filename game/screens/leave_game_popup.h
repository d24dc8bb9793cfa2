#pragma once

#include "game/ui/a_confirm_popup.h"

namespace Tovel {

// "Leave the game?": accepting quits as a player would (the quit time recorded and the game
// saved); declining or closing keeps playing.
class LeaveGamePopup final : public UI::AConfirmPopup {
protected:
    void OnAcceptButtonPressed() override;
};

} // namespace Tovel

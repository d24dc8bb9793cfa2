/*
 * Does the base popup's accept handling first, then quits the game.
 */
#include "game/screens/leave_game_popup.h"

#include "game/app/application_manager.h"

namespace Tovel {

void LeaveGamePopup::OnAcceptButtonPressed() {
    UI::AConfirmPopup::OnAcceptButtonPressed();
    ApplicationManager::Quit();
}

} // namespace Tovel

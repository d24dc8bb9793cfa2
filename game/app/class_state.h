#pragma once

namespace Tovel {

// Puts back the class-wide state of the game's managers (their events, hooks and remembered
// flags) as a fresh process has it, so a game started after another in the same process does
// not see the first one's callbacks or data.
void ResetGameClassState();

} // namespace Tovel

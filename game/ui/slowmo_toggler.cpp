/*
 * Sets the engine's time scale, which slows whatever runs on scaled time.
 */
#include "game/ui/slowmo_toggler.h"

#include "engine/core/time.h"

namespace Tovel::UI {

void SlowmoToggler::Slowmo(bool slowmo) {
    GetTime().SetTimeScale(slowmo ? SlowTimeScale : 1.0f);
}

} // namespace Tovel::UI

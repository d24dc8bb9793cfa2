/*
 * Keeps one click sound reachable through a static handle set in Start, so a click before that
 * plays nothing.
 */
#include "game/ui/ui_sounds.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/audio/sound_player.h"

namespace Tovel::UI {

void UISounds::Start() {
    if (singleton() != nullptr && singleton() != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    s_singleton = this;
}

void UISounds::PlayClickSound() {
    if (UISounds* sounds = singleton()) {
        Sounds::Player().PlayUISound(sounds->m_clicSound, 1.0f, 1.0f);
    }
}

} // namespace Tovel::UI

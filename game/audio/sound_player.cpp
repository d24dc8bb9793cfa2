#include "game/audio/sound_player.h"

namespace Tovel {

namespace {

std::unique_ptr<ISoundPlayer>& Installed() {
    static std::unique_ptr<ISoundPlayer> player = std::make_unique<SilentSoundPlayer>();
    return player;
}

} // namespace

ISoundPlayer& Sounds::Player() {
    return *Installed();
}

void Sounds::SetPlayer(std::unique_ptr<ISoundPlayer> player) {
    Installed() = player ? std::move(player) : std::make_unique<SilentSoundPlayer>();
}

} // namespace Tovel

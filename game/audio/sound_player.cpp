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

void SilentSoundPlayer::FadeAudioSource(AudioSourceId source, float toVolume, float duration,
                                        Engine::Ease ease, std::function<void()> onComplete) {
    m_fades.push_back({source, toVolume, duration, ease});
    if (onComplete) {
        onComplete();
    }
}

} // namespace Tovel

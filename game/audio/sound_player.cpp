/*
 * Decides which sound player the game reaches through Sounds::Player(): a borrowed one while it is
 * in use, otherwise an owned one that is silent by default. The silent player records requests in
 * place of playing them.
 */
#include "game/audio/sound_player.h"

namespace Tovel {

namespace {

// Built on first call, so it is ready even during static initialisation elsewhere.
std::unique_ptr<ISoundPlayer>& InstalledPlayer() {
    static std::unique_ptr<ISoundPlayer> player = std::make_unique<SilentSoundPlayer>();
    return player;
}

ISoundPlayer*& InUse() {
    static ISoundPlayer* player = nullptr;
    return player;
}

} // namespace

ISoundPlayer& Sounds::Player() {
    return InUse() != nullptr ? *InUse() : *InstalledPlayer();
}

// Drops the borrowed player as well, so the new one takes effect at once. Null installs a silent
// player, which keeps Player() from dereferencing an empty pointer.
void Sounds::SetPlayer(std::unique_ptr<ISoundPlayer> player) {
    InUse() = nullptr;
    InstalledPlayer() = player ? std::move(player) : std::make_unique<SilentSoundPlayer>();
}

AudioSourceId ISoundPlayer::PlaySoundAt(std::string_view soundName, Engine::Vector3 /*location*/,
                                        AudioSourceId recycle, float /*volumeMultiplier*/,
                                        float /*pitchMultiplier*/) {
    PlaySound(soundName);
    return recycle;
}

AudioSourceId SilentSoundPlayer::PlaySoundAt(std::string_view soundName, Engine::Vector3 location,
                                             AudioSourceId recycle, float volumeMultiplier,
                                             float pitchMultiplier) {
    // Zero means the caller has no source to reuse, so a new id is handed out.
    const AudioSourceId source = recycle != 0 ? recycle : ++m_lastSource;
    m_played.emplace_back(soundName);
    m_playedAt.push_back(
        {std::string(soundName), location, source, volumeMultiplier, pitchMultiplier});
    return source;
}

// Takes no ownership: the player must be withdrawn before it is destroyed. Null falls back to the
// installed one.
void Sounds::Use(ISoundPlayer* player) {
    InUse() = player;
}

bool Sounds::IsInUse(const ISoundPlayer& player) {
    return InUse() == &player;
}

void SilentSoundPlayer::FadeAudioSource(AudioSourceId source, float toVolume, float duration,
                                        Engine::Ease ease, std::function<void()> onComplete) {
    m_fades.push_back({source, toVolume, duration, ease});
    if (onComplete) {
        // Runs before this call returns, whatever the duration, so callers must expect completion
        // immediately.
        onComplete();
    }
}

} // namespace Tovel

#pragma once

#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "game/audio/play_sound_options.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// An audio source of the sound system (the theme music's, say); 0 is none.
using AudioSourceId = std::uint32_t;

// What gameplay asks of the sound system: play a library sound by name, play one of the keys
// with volume and pitch multipliers (and play options: a position, a source to reuse), pause
// and resume everything (while an ad shows), free every playing sound (on world travel), fade a
// source's volume, and mute or set the volume of a track (the settings screens).
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(std::string_view soundName) = 0;
    // Plays an effect sound as a three-dimensional sound at `location`, on `recycle` when that
    // source is given; the source used (0 when none). A player without positional sound plays it
    // as PlaySound does.
    virtual AudioSourceId PlaySoundAt(std::string_view soundName, Engine::Vector3 location,
                                      AudioSourceId recycle, float volumeMultiplier,
                                      float pitchMultiplier);
    virtual void PlayUISound(std::string_view soundKey, float volumeMultiplier,
                             float pitchMultiplier) = 0;
    // The sound's own track, loop, volume and pitch, everything else from `options`. A player
    // that has no use for the options plays the key as a UI sound.
    virtual void PlaySound(std::string_view soundKey, const PlaySoundOptions& /*options*/,
                           float volumeMultiplier, float pitchMultiplier) {
        PlayUISound(soundKey, volumeMultiplier, pitchMultiplier);
    }
    virtual void PauseAllSounds() = 0;
    virtual void ResumeAllSounds() = 0;
    virtual void FreeAllSounds() = 0;
    // Fades the source from its current volume to `toVolume`, then calls `onComplete`.
    virtual void FadeAudioSource(AudioSourceId source, float toVolume, float duration,
                                 Engine::Ease ease, std::function<void()> onComplete) = 0;
    // Stops the volume fades running on the source, leaving the volume where it is.
    virtual void StopAudioSourceFades(AudioSourceId source) = 0;

    // Track control; a player without tracks keeps every track on at full volume.
    virtual void MuteTrack(SoundManagerTracks /*track*/) {}
    virtual void UnmuteTrack(SoundManagerTracks /*track*/) {}
    // Normalised: 1 is full level.
    virtual void SetVolumeTrack(SoundManagerTracks /*track*/, float /*volume*/) {}
    virtual bool IsTrackOn(SoundManagerTracks /*track*/) const { return true; }
    virtual float TrackVolume(SoundManagerTracks /*track*/) const { return 1.0f; }
    // Keeps the track settings for the next run (the settings screens call it once a change is
    // done, not at every step of a slider).
    virtual void SaveTrackSettings() {}
};

// The sound player the game plays through. Until a sound system is installed, a silent one
// keeps a list of what was asked, which is also what tests read.
class Sounds {
public:
    static ISoundPlayer& Player();
    // Null restores the built-in silent player (and drops one in use, below).
    static void SetPlayer(std::unique_ptr<ISoundPlayer> player);
    // A player owned elsewhere (the scene's sound manager) used instead while set; null goes
    // back to the installed one.
    static void Use(ISoundPlayer* player);
    static bool IsInUse(const ISoundPlayer& player);
};

class SilentSoundPlayer final : public ISoundPlayer {
public:
    void PlaySound(std::string_view soundName) override { m_played.emplace_back(soundName); }
    void PlayUISound(std::string_view soundKey, float, float) override {
        m_played.emplace_back(soundKey);
    }
    // Hands out one source per call that gives none, so reuse can be seen.
    AudioSourceId PlaySoundAt(std::string_view soundName, Engine::Vector3 location,
                              AudioSourceId recycle, float volumeMultiplier,
                              float pitchMultiplier) override;
    void PlaySound(std::string_view soundKey, const PlaySoundOptions& options, float,
                   float) override {
        m_played.emplace_back(soundKey);
        m_playedOptions.push_back(options);
    }
    void PauseAllSounds() override { m_paused = true; }
    void ResumeAllSounds() override { m_paused = false; }
    void FreeAllSounds() override { ++m_freeAllCount; }
    // Nothing plays, so a fade is over at once.
    void FadeAudioSource(AudioSourceId source, float toVolume, float duration, Engine::Ease ease,
                         std::function<void()> onComplete) override;
    void StopAudioSourceFades(AudioSourceId source) override { m_stoppedFades.push_back(source); }
    void MuteTrack(SoundManagerTracks track) override { Track(track).on = false; }
    void UnmuteTrack(SoundManagerTracks track) override { Track(track).on = true; }
    void SetVolumeTrack(SoundManagerTracks track, float volume) override {
        Track(track).volume = volume;
    }
    bool IsTrackOn(SoundManagerTracks track) const override { return Track(track).on; }
    float TrackVolume(SoundManagerTracks track) const override { return Track(track).volume; }

    struct PlayedAt {
        std::string soundName;
        Engine::Vector3 location;
        AudioSourceId source;
        float volumeMultiplier;
        float pitchMultiplier;
    };
    struct Fade {
        AudioSourceId source;
        float toVolume;
        float duration;
        Engine::Ease ease;
    };

    const std::vector<std::string>& Played() const { return m_played; }
    const std::vector<PlayedAt>& PlayedAtLocations() const { return m_playedAt; }
    // The options of each PlaySound with options, in order.
    const std::vector<PlaySoundOptions>& PlayedOptions() const { return m_playedOptions; }
    bool IsPaused() const { return m_paused; }
    int FreeAllCount() const { return m_freeAllCount; }
    const std::vector<Fade>& Fades() const { return m_fades; }
    const std::vector<AudioSourceId>& StoppedFades() const { return m_stoppedFades; }

private:
    struct TrackState {
        bool on = true;
        float volume = 1.0f;
    };
    TrackState& Track(SoundManagerTracks track) {
        return m_tracks[static_cast<std::size_t>(track)];
    }
    const TrackState& Track(SoundManagerTracks track) const {
        return m_tracks[static_cast<std::size_t>(track)];
    }

    std::vector<std::string> m_played;
    std::vector<PlayedAt> m_playedAt;
    AudioSourceId m_lastSource = 0;
    std::vector<PlaySoundOptions> m_playedOptions;
    std::array<TrackState, 4> m_tracks;
    std::vector<Fade> m_fades;
    std::vector<AudioSourceId> m_stoppedFades;
    int m_freeAllCount = 0;
    bool m_paused = false;
};

} // namespace Tovel

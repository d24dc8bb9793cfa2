#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

#include <cstdint>
#include <memory>

namespace Tovel::Engine {

class AudioSystem;

enum class AudioRolloff : std::uint8_t {
    Logarithmic, // full up to the minimum distance, then minimum / distance
    Linear,      // full at the minimum distance, silent at the maximum
};

// Plays one clip at a time, as one voice of the audio system, from where its object stands.
// Playback runs on real time, so it goes on while the game is frozen; disabling the source or
// its object stops it. Settings apply from the next frame.
class AudioSource final : public Component {
public:
    AudioSource();

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    // 0 plays flat (panned by panStereo), 1 fully from the object's position as heard by the
    // listener; in between blends the two.
    float spatialBlend = 0.0f;
    // -1 left .. 1 right.
    float panStereo = 0.0f;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioMixer::GroupId outputGroup = AudioMixer::NoGroup;

    // Starts the clip from its beginning (restarting it when it plays already).
    void Play();
    // Starts it after that many seconds (real time).
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    // Playing or waiting to start, and not paused.
    bool IsPlaying() const { return m_state == State::Playing || m_state == State::Waiting; }
    bool IsPaused() const { return m_state == State::Paused; }
    // Seconds into the clip.
    float GetPlaybackTime() const { return static_cast<float>(m_time); }

    // The voice name the source plays under, unique in the run.
    std::uint32_t Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State : std::uint8_t { Stopped, Waiting, Playing, Paused };

    std::uint32_t m_id;
    AudioSystem* m_system = nullptr;
    State m_state = State::Stopped;
    // The state to return to when unpaused.
    State m_beforePause = State::Stopped;
    double m_time = 0.0;
    double m_delay = 0.0;
    // The voice must be (re)started from m_time at the next update.
    bool m_startVoice = false;
    // The backend has a voice for this source.
    bool m_voiceLive = false;
};

// Where sounds are heard from: the active listener's position and right-hand direction place
// the three-dimensional sources. The last one enabled is the one in use.
class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Tovel::Engine

#pragma once

#include "engine/audio/audio_clip.h"

namespace Tovel::Engine {

// Where sounds go. Play copies what it needs from the clip, so the clip may die right after.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Volume 0..1 (clamped), pitch > 0 as a playback-speed factor (1 = as recorded). Returns
    // false when the sound could not be started (empty clip, no free voice, no device).
    virtual bool Play(const AudioClip& clip, float volume, float pitch) = 0;
    virtual void StopAll() = 0;
    // Sounds still playing.
    virtual int ActiveVoices() const = 0;
};

// Headless: plays nothing, remembers what it was asked to play.
class NullAudioBackend final : public IAudioBackend {
public:
    bool Play(const AudioClip& clip, float volume, float pitch) override {
        if (clip.Empty()) {
            return false;
        }
        ++m_playCount;
        m_lastVolume = volume;
        m_lastPitch = pitch;
        return true;
    }
    void StopAll() override {}
    int ActiveVoices() const override { return 0; }

    int PlayCount() const { return m_playCount; }
    float LastVolume() const { return m_lastVolume; }
    float LastPitch() const { return m_lastPitch; }

private:
    int m_playCount = 0;
    float m_lastVolume = 0.0f;
    float m_lastPitch = 0.0f;
};

} // namespace Tovel::Engine

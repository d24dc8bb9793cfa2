#pragma once

#include "engine/audio/voice_mixer.h"

#include <span>
#include <vector>

namespace Tovel::Engine {

// Where the audio system's voices go: once a frame it sends what changed (voices started,
// updated, stopped). A backend copies nothing but the clip's shared pointer.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual int SampleRate() const = 0;
    virtual void Apply(std::span<const VoiceCommand> commands) = 0;
};

// Headless: plays nothing and keeps a tally of what it was asked, in order of arrival.
class NullAudioBackend final : public IAudioBackend {
public:
    int SampleRate() const override { return 48000; }
    void Apply(std::span<const VoiceCommand> commands) override;

    int StartCount() const { return m_starts; }
    // Voices started and not stopped since.
    int ActiveVoices() const { return static_cast<int>(m_active.size()); }

private:
    std::vector<std::uint32_t> m_active;
    int m_starts = 0;
};

// Renders the mix into memory on demand, as a device would in real time: for tests and tools
// that listen to what the game plays.
class OfflineAudioBackend final : public IAudioBackend {
public:
    explicit OfflineAudioBackend(int sampleRate = 48000) : m_mixer(sampleRate) {}
    int SampleRate() const override { return m_mixer.SampleRate(); }
    void Apply(std::span<const VoiceCommand> commands) override { m_mixer.Apply(commands); }

    // The next `frames` stereo frames, interleaved left, right.
    std::vector<float> Render(int frames);
    // The next `seconds` of the mix.
    std::vector<float> RenderSeconds(double seconds);
    int ActiveVoices() const { return m_mixer.ActiveVoices(); }

private:
    VoiceMixer m_mixer;
};

} // namespace Tovel::Engine

#pragma once

#include "engine/audio/audio_backend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovel::Frontend {

// Plays the audio system's voices on the SDL audio device: the device's thread renders the mix,
// the game's thread hands it the frame's changes under the device lock. Keeps a meter of what
// went out (frames and loudest sample per channel), so a run with a driver that plays into the
// void can still tell that it mixed. Must be destroyed before the Window.
class SdlAudioBackend final : public Engine::IAudioBackend {
public:
    static constexpr int MaxVoices = 32;

    struct Meter {
        std::uint64_t frames = 0;
        float peakLeft = 0.0f;
        float peakRight = 0.0f;
    };

    // Null with the reason in `error` when there is no audio device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int SampleRate() const override { return m_rate; }
    void Apply(std::span<const Engine::VoiceCommand> commands) override;
    int ActiveVoices() const;
    Meter GetMeter() const;

private:
    explicit SdlAudioBackend(int rate);
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Fill(float* out, int frames);

    std::uint32_t m_device = 0;
    int m_rate;
    int m_channels = 2;
    Engine::VoiceMixer m_mixer;
    // Stereo scratch for devices with other than two channels.
    std::vector<float> m_stereo;
    std::atomic<std::uint64_t> m_frames = 0;
    std::atomic<float> m_peakLeft = 0.0f;
    std::atomic<float> m_peakRight = 0.0f;
};

} // namespace Tovel::Frontend

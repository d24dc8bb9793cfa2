#pragma once

#include "engine/audio/audio_backend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovel::Frontend {

// Plays clips on the SDL audio device, mixing up to MaxVoices at once (a new sound takes a free
// voice; with none free it is dropped). Must be destroyed before the Window.
class SdlAudioBackend final : public Engine::IAudioBackend {
public:
    static constexpr int MaxVoices = 16;

    // Null with the reason in `error` when there is no audio device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Play(const Engine::AudioClip& clip, float volume, float pitch) override;
    void StopAll() override;
    int ActiveVoices() const override;

private:
    struct Voice {
        std::vector<float> samples;
        double position = 0.0;
        double step = 1.0; // clip samples per device frame
        float volume = 1.0f;
        bool active = false;
    };

    SdlAudioBackend() = default;
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Mix(float* out, int frames);

    std::uint32_t m_device = 0;
    int m_rate = 48000;
    int m_channels = 2;
    std::array<Voice, MaxVoices> m_voices;
};

} // namespace Tovel::Frontend

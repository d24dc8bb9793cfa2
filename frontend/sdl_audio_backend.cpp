/*
 * Opens an SDL audio device and lets SDL's thread pull mixed blocks through Callback into Fill.
 * Both threads use m_mixer: SDL holds the device lock around the callback, so Apply and
 * ActiveVoices take the same lock. The meter's values are atomics and are read without it. Open
 * has to store the channel count and size the scratch buffer before it unpauses the device,
 * because Fill depends on both.
 */
#include "frontend/sdl_audio_backend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovel::Frontend {

namespace {

constexpr int DeviceRate = 48000;
constexpr int BlockFrames = 512;

// Keeps the larger of the stored peak and the value. A failed exchange reloads `seen`, so the loop
// ends once the peak is at least the value: with 0.5 stored, 0.3 changes nothing and 0.8 replaces
// it.
void RaisePeak(std::atomic<float>& peak, float value) {
    float seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

} // namespace

SdlAudioBackend::SdlAudioBackend(int rate) : m_rate(rate), m_mixer(rate, MaxVoices) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The mixer runs at the rate asked for; SDL converts should the device want another.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(DeviceRate));
    SDL_AudioSpec want{};
    want.freq = DeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BlockFrames;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // The device may keep its own channel count, which Fill handles; SDL still converts the sample
    // format, so the stream holds floats.
    backend->m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->m_device == 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr; // the destructor quits the subsystem
    }
    backend->m_channels = std::max<int>(have.channels, 1);
    // Two floats a frame, with room for two blocks: 512 samples give 2048 floats, enough for 1024
    // frames.
    backend->m_stereo.resize(2 * static_cast<std::size_t>(std::max<int>(have.samples, 1)) * 2);
    SDL_PauseAudioDevice(backend->m_device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing ends the callbacks before m_mixer and m_stereo, which they use, are destroyed.
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Apply(std::span<const Engine::VoiceCommand> commands) {
    SDL_LockAudioDevice(m_device);
    m_mixer.Apply(commands);
    SDL_UnlockAudioDevice(m_device);
}

int SdlAudioBackend::ActiveVoices() const {
    SDL_LockAudioDevice(m_device);
    const int n = m_mixer.ActiveVoices();
    SDL_UnlockAudioDevice(m_device);
    return n;
}

SdlAudioBackend::Meter SdlAudioBackend::GetMeter() const {
    return {m_frames.load(), m_peakLeft.load(), m_peakRight.load()};
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // The length is in bytes: 4096 on two channels are 1024 floats, or 512 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / backend->m_channels;
    std::memset(stream, 0, static_cast<std::size_t>(length));
    backend->Fill(reinterpret_cast<float*>(stream), frames);
}

// Runs on the device's thread with the device lock held.
void SdlAudioBackend::Fill(float* out, int frames) {
    const bool direct = m_channels == 2;
    if (!direct && m_stereo.size() < 2 * static_cast<std::size_t>(frames)) {
        return; // a block larger than the device promised: silence rather than allocate here
    }
    float* stereo = direct ? out : m_stereo.data();
    m_mixer.Render(stereo, frames);
    float left = 0.0f;
    float right = 0.0f;
    for (int f = 0; f < frames; ++f) {
        left = std::max(left, std::fabs(stereo[2 * f]));
        right = std::max(right, std::fabs(stereo[2 * f + 1]));
    }
    if (!direct) {
        // Mono devices get the average; extra channels beyond the first two stay silent.
        for (int f = 0; f < frames; ++f) {
            if (m_channels == 1) {
                out[f] = 0.5f * (stereo[2 * f] + stereo[2 * f + 1]);
            } else {
                out[f * m_channels] = stereo[2 * f];
                out[f * m_channels + 1] = stereo[2 * f + 1];
            }
        }
    }
    RaisePeak(m_peakLeft, left);
    RaisePeak(m_peakRight, right);
    m_frames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

} // namespace Tovel::Frontend

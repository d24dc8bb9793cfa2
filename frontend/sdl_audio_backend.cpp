#include "frontend/sdl_audio_backend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovel::Frontend {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    backend->m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->m_device == 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr; // the destructor quits the subsystem
    }
    backend->m_rate = have.freq;
    backend->m_channels = std::max<int>(have.channels, 1);
    SDL_PauseAudioDevice(backend->m_device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Play(const Engine::AudioClip& clip, float volume, float pitch) {
    if (clip.Empty() || !(pitch > 0.0f) || !std::isfinite(pitch)) {
        return false;
    }
    // Copy outside the lock so the audio thread never waits on an allocation.
    Voice fresh;
    fresh.samples = clip.samples;
    fresh.step = static_cast<double>(pitch) * clip.sampleRate / m_rate;
    fresh.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    fresh.active = true;
    SDL_LockAudioDevice(m_device);
    const auto slot =
        std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.active; });
    const bool started = slot != m_voices.end();
    if (started) {
        std::swap(*slot, fresh);
    }
    SDL_UnlockAudioDevice(m_device);
    return started; // `fresh` (now the old voice's buffer) is freed here, outside the lock
}

void SdlAudioBackend::StopAll() {
    SDL_LockAudioDevice(m_device);
    for (Voice& v : m_voices) {
        v.active = false;
    }
    SDL_UnlockAudioDevice(m_device);
}

int SdlAudioBackend::ActiveVoices() const {
    SDL_LockAudioDevice(m_device);
    const auto n =
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; });
    SDL_UnlockAudioDevice(m_device);
    return static_cast<int>(n);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = length / static_cast<int>(sizeof(float)) / backend->m_channels;
    std::memset(stream, 0, static_cast<std::size_t>(length));
    backend->Mix(out, frames);
}

void SdlAudioBackend::Mix(float* out, int frames) {
    for (Voice& v : m_voices) {
        if (!v.active) {
            continue;
        }
        const std::size_t n = v.samples.size();
        for (int f = 0; f < frames; ++f) {
            const auto i = static_cast<std::size_t>(v.position);
            if (i + 1 >= n) {
                v.active = false;
                break;
            }
            const auto t = static_cast<float>(v.position - static_cast<double>(i));
            const float s = (v.samples[i] + (v.samples[i + 1] - v.samples[i]) * t) * v.volume;
            for (int c = 0; c < m_channels; ++c) {
                out[f * m_channels + c] += s;
            }
            v.position += v.step;
        }
    }
    for (int k = 0; k < frames * m_channels; ++k) {
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
    }
}

} // namespace Tovel::Frontend

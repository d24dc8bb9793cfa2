#include "engine/audio/audio_clip.h"

#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine::ClipSynth {
namespace {

constexpr float MaxSeconds = 60.0f;

std::size_t SampleCount(float seconds, int rate) {
    if (!(seconds > 0.0f)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(seconds, MaxSeconds) * static_cast<float>(rate));
}

int CleanRate(int rate) {
    return std::clamp(rate, 8000, 192000);
}

} // namespace

AudioClip Sine(float frequency, float seconds, float amplitude, int sampleRate) {
    AudioClip clip;
    clip.sampleRate = CleanRate(sampleRate);
    const std::size_t n = SampleCount(seconds, clip.sampleRate);
    const float fade = 0.005f * static_cast<float>(clip.sampleRate);
    const float a = Maths::Clamp(amplitude, 0.0f, 1.0f);
    clip.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(clip.sampleRate);
        const float edge = std::min(static_cast<float>(i), static_cast<float>(n - 1 - i));
        const float envelope = fade > 0.0f ? Maths::Clamp01(edge / fade) : 1.0f;
        clip.samples[i] = a * envelope * std::sin(2.0f * Maths::Pi * frequency * t);
    }
    return clip;
}

AudioClip Blip(float startFrequency, float endFrequency, float seconds, float amplitude,
               int sampleRate) {
    AudioClip clip;
    clip.sampleRate = CleanRate(sampleRate);
    const std::size_t n = SampleCount(seconds, clip.sampleRate);
    const float a = Maths::Clamp(amplitude, 0.0f, 1.0f);
    const float attack = 0.003f * static_cast<float>(clip.sampleRate);
    clip.samples.resize(n);
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(n);
        const float frequency = startFrequency + (endFrequency - startFrequency) * p;
        phase += 2.0f * Maths::Pi * frequency / static_cast<float>(clip.sampleRate);
        const float rise = attack > 0.0f ? Maths::Clamp01(static_cast<float>(i) / attack) : 1.0f;
        const float decay = (1.0f - p) * (1.0f - p);
        clip.samples[i] = a * rise * decay * std::sin(phase);
    }
    return clip;
}

} // namespace Tovel::Engine::ClipSynth

/*
 * Computes mono clips sample by sample, and layers and scales finished ones. Each generator bounds
 * the rate first, because the sample count and the envelope lengths derive from it, then shapes
 * the wave with an envelope that starts at zero. Layering does not limit the sum, so a tune built
 * from several parts may need normalising at the end.
 */
#include "engine/audio/audio_clip.h"

#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine::ClipSynth {
namespace {

constexpr float MaxSeconds = 60.0f;

// Turns a length into a whole number of samples, dropping the fraction. The negated test sends NaN
// to 0 along with zero and negative lengths, and the cap bounds the memory: at 44100 Hz a clip has
// at most 2,646,000 samples.
std::size_t SampleCount(float seconds, int rate) {
    if (!(seconds > 0.0f)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(seconds, MaxSeconds) * static_cast<float>(rate));
}

int CleanRate(int rate) {
    // The lower bound also keeps the later divisions by the rate away from zero: a rate of 0
    // becomes 8000.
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
        // Distance in samples to the nearer end. It is 0 at the first and last sample, so both are
        // silent; at 44100 Hz the fade spans 220.5 samples, and a clip shorter than two fades
        // never reaches full level.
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
        // The phase is summed step by step because the frequency changes. Taking the sine of
        // frequency times time instead would overshoot: a glide from 400 to 800 Hz would sound at
        // 1200 Hz by its end.
        phase += 2.0f * Maths::Pi * frequency / static_cast<float>(clip.sampleRate);
        const float rise = attack > 0.0f ? Maths::Clamp01(static_cast<float>(i) / attack) : 1.0f;
        // Squared, so the level is down to a quarter half way through and close to zero at the
        // end.
        const float decay = (1.0f - p) * (1.0f - p);
        clip.samples[i] = a * rise * decay * std::sin(phase);
    }
    return clip;
}

AudioClip Tone(float frequency, float seconds, std::span<const Partial> partials, float amplitude,
               int sampleRate) {
    AudioClip clip;
    clip.sampleRate = CleanRate(sampleRate);
    const std::size_t n = SampleCount(seconds, clip.sampleRate);
    const float rate = static_cast<float>(clip.sampleRate);
    const float a = Maths::Clamp(amplitude, 0.0f, 1.0f);
    const float attack = 0.004f * rate;
    const float release = 0.010f * rate;
    clip.samples.assign(n, 0.0f);
    for (const Partial& partial : partials) {
        const float f = frequency * partial.ratio;
        // Above half the rate a partial would fold back as a wrong pitch.
        if (!(f > 0.0f) || f >= 0.5f * rate) {
            continue;
        }
        // sin(ωn) by the two-term recurrence, in double so long notes keep their level: far
        // cheaper than a sine per sample when a whole tune is made at start-up.
        const double omega = 2.0 * Maths::Pi * f / rate;
        const double twoCos = 2.0 * std::cos(omega);
        // The recurrence needs the two samples before the next one: sin(-ω) and sin(0). The first
        // step then gives 2cos(ω) * 0 + sin(ω), which is sample 1.
        double previous = -std::sin(omega);
        double current = 0.0;
        // Per-sample factor that compounds to e^-decay over one second: a decay of 4 leaves about
        // 0.018 of the level. A negative decay counts as 0, so a partial does not grow.
        const double fall = std::exp(-std::max(partial.decay, 0.0f) / rate);
        double level = partial.amplitude;
        for (std::size_t i = 0; i < n; ++i) {
            clip.samples[i] += static_cast<float>(level * current);
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
            level *= fall;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float rise = Maths::Clamp01(static_cast<float>(i) / attack);
        const float end = Maths::Clamp01(static_cast<float>(n - 1 - i) / release);
        // Partials are summed without scaling, so they can exceed full level: three of amplitude 1
        // at amplitude 0.5 could peak near 1.5, and the clamp cuts that to 1.
        clip.samples[i] = Maths::Clamp(a * rise * end * clip.samples[i], -1.0f, 1.0f);
    }
    return clip;
}

AudioClip Noise(float seconds, float smoothing, float decay, float amplitude, std::uint32_t seed,
                int sampleRate) {
    AudioClip clip;
    clip.sampleRate = CleanRate(sampleRate);
    const std::size_t n = SampleCount(seconds, clip.sampleRate);
    const float rate = static_cast<float>(clip.sampleRate);
    // At exactly 1 the filter would take in no new noise and stay at 0.
    const float keep = Maths::Clamp(smoothing, 0.0f, 0.999f);
    const float fall = std::exp(-std::max(decay, 0.0f) / rate);
    const float a = Maths::Clamp(amplitude, 0.0f, 1.0f);
    const float attack = 0.002f * rate;
    // Xorshift maps 0 to 0, so a zero seed would yield no noise and is replaced.
    std::uint32_t state = seed != 0 ? seed : 0x9E3779B9u;
    float filtered = 0.0f;
    float level = 1.0f;
    clip.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // xorshift: cheap, repeatable noise
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1 by dividing by 2^31 and shifting down by 1.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        filtered = keep * filtered + (1.0f - keep) * white;
        const float rise = Maths::Clamp01(static_cast<float>(i) / attack);
        clip.samples[i] = filtered * level * rise;
        level *= fall;
    }
    // Smoothing lowers the level by an amount that depends on its strength, so the amplitude is
    // applied as the peak of the finished burst.
    Normalize(clip, a);
    return clip;
}

void MixInto(AudioClip& into, const AudioClip& part, float atSeconds, float gain) {
    if (part.Empty() || (!into.samples.empty() && into.sampleRate != part.sampleRate) ||
        !std::isfinite(atSeconds)) {
        return;
    }
    // An empty target has no rate of its own to protect, so it takes that of the part.
    into.sampleRate = part.sampleRate;
    // A start of 0.5 s at 44100 Hz is sample 22050; a negative start is moved to 0.
    const auto at = static_cast<std::size_t>(std::max(atSeconds, 0.0f) * part.sampleRate);
    if (into.samples.size() < at + part.samples.size()) {
        into.samples.resize(at + part.samples.size(), 0.0f);
    }
    for (std::size_t i = 0; i < part.samples.size(); ++i) {
        into.samples[at + i] += gain * part.samples[i];
    }
}

void Normalize(AudioClip& clip, float peak) {
    float loudest = 0.0f;
    for (const float s : clip.samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent clip is left alone, which avoids dividing by zero. Otherwise quiet clips are raised
    // too: a loudest sample of 0.25 with a peak of 0.5 doubles everything.
    if (loudest > 0.0f) {
        const float scale = Maths::Clamp(peak, 0.0f, 1.0f) / loudest;
        for (float& s : clip.samples) {
            s *= scale;
        }
    }
}

} // namespace Tovel::Engine::ClipSynth

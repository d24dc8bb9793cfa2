#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tovel::Engine {

// Mono sound, samples -1..1.
struct AudioClip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;

    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    bool Empty() const { return samples.empty() || sampleRate <= 0; }
};

// Sounds made at start-up instead of shipped as files.
namespace ClipSynth {

// A steady tone with 5 ms fades at both ends so it does not click.
AudioClip Sine(float frequency, float seconds, float amplitude = 0.5f, int sampleRate = 44100);
// A short tone gliding from one pitch to another and dying away (pick-ups, button taps).
AudioClip Blip(float startFrequency, float endFrequency, float seconds, float amplitude = 0.5f,
               int sampleRate = 44100);

// One harmonic of a tone: its frequency as a multiple of the fundamental, its level, and how
// fast it dies away (per second; higher harmonics dying faster sound like a struck bell).
struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
    float decay = 4.0f;
};
// A struck tone: the partials summed, with a 4 ms attack and a 10 ms release at the end.
AudioClip Tone(float frequency, float seconds, std::span<const Partial> partials,
               float amplitude = 0.5f, int sampleRate = 44100);
// A burst of noise through a one-pole low-pass (`smoothing` 0 = white, near 1 = dull thud),
// dying away at `decay` per second; the same seed gives the same burst.
AudioClip Noise(float seconds, float smoothing, float decay, float amplitude, std::uint32_t seed,
                int sampleRate = 44100);
// Adds `part` into `into` from `atSeconds` on, scaled by `gain`, growing `into` as needed; the
// parts must share one rate (a part at another rate is skipped).
void MixInto(AudioClip& into, const AudioClip& part, float atSeconds, float gain = 1.0f);
// Scales the clip so its loudest sample is `peak`.
void Normalize(AudioClip& clip, float peak);

} // namespace ClipSynth
} // namespace Tovel::Engine

#pragma once

#include <vector>

namespace Tovel::Engine {

// Mono sound, samples -1..1.
struct AudioClip {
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

} // namespace ClipSynth
} // namespace Tovel::Engine

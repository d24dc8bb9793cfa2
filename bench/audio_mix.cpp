// The device's share of the sound: mixing 10 voices (the sound manager's pool) into one 10 ms
// stereo block at 48 kHz, each voice resampled, with a gain change every block as fades make.
#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_mixer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void MixTenVoices(benchmark::State& state) {
    constexpr int Rate = 48000;
    constexpr int Frames = Rate / 100;
    Tovel::Engine::VoiceMixer mixer(Rate);
    // 44.1 kHz clips, so every voice is resampled as the game's are.
    const auto clip = std::make_shared<const Tovel::Engine::AudioClip>(
        Tovel::Engine::ClipSynth::Sine(440.0f, 30.0f, 0.1f, 44100));
    std::vector<Tovel::Engine::VoiceCommand> commands;
    for (std::uint32_t v = 1; v <= 10; ++v) {
        auto command = Tovel::Engine::VoiceCommand::Of(Tovel::Engine::VoiceCommand::Kind::Start, v);
        command.clip = clip;
        command.params = {0.5f, 0.5f, 1.0f + 0.01f * static_cast<float>(v), true, false};
        commands.push_back(command);
    }
    mixer.Apply(commands);
    for (auto& command : commands) {
        command.kind = Tovel::Engine::VoiceCommand::Kind::Update;
        command.clip.reset();
    }
    std::vector<float> block(2 * Frames);
    float gain = 0.5f;
    for (auto _ : state) {
        gain = gain > 0.9f ? 0.1f : gain + 0.01f;
        for (auto& command : commands) {
            command.params.gainLeft = gain;
            command.params.gainRight = 1.0f - gain;
        }
        mixer.Apply(commands);
        mixer.Render(block.data(), Frames);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(MixTenVoices)->Unit(benchmark::kMicrosecond);

} // namespace

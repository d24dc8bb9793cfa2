#include "engine/audio/audio_clip.h"
#include "frontend/sdl_audio_backend.h"
#include "tests/frontend/smoke_support.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace Smoke;

// The loudest sample SDL's file-writing audio driver has written so far (32-bit floats).
float Loudest(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    float loudest = 0.0f;
    for (std::size_t at = 0; at + sizeof(float) <= bytes.size(); at += sizeof(float)) {
        float sample = 0.0f;
        std::memcpy(&sample, bytes.data() + at, sizeof sample);
        if (std::isfinite(sample)) {
            loudest = std::max(loudest, std::fabs(sample));
        }
    }
    return loudest;
}

// The real device path, with SDL writing what it would play into a file instead of a sound
// card (CI machines have none).
TEST(SdlAudio, PlaysASynthesisedClipOnTheDevice) {
    const fs::path file =
        fs::temp_directory_path() / ("tovel_audio_" + std::to_string(::getpid()) + ".raw");
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    std::string error;
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open(error);
    ASSERT_NE(audio, nullptr) << error;

    Engine::VoiceCommand start = Engine::VoiceCommand::Of(Engine::VoiceCommand::Kind::Start, 1);
    start.clip = std::make_shared<const Engine::AudioClip>(
        Engine::ClipSynth::Blip(880.0f, 1320.0f, 0.08f, 0.3f));
    start.params.gainLeft = 0.8f;
    start.params.gainRight = 0.8f;
    audio->Apply({&start, 1});
    // The driver writes in real time on its own thread: wait for the clip to come out, with a
    // generous limit for a busy machine.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Loudest(file) < 0.05f && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(Loudest(file), 0.05f) << "the clip never reached the device";
    EXPECT_LE(Loudest(file), 0.8f * 0.3f + 0.01f) << "volume and amplitude scale the clip";
    while (audio->ActiveVoices() > 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(audio->ActiveVoices(), 0) << "the voice is freed once the clip has played";
    const SdlAudioBackend::Meter meter = audio->GetMeter();
    EXPECT_GT(meter.frames, 0u);
    EXPECT_NEAR(meter.peakLeft, meter.peakRight, 1e-4f) << "a centred voice";
    EXPECT_GT(meter.peakLeft, 0.05f);
    audio.reset();
    fs::remove(file);
}

} // namespace
} // namespace Tovel::Frontend

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(ClipSynth, ClipsHaveTheirLengthStayInRangeAndStartAndEndSilent) {
    for (const AudioClip& clip :
         {ClipSynth::Sine(440, 0.5f, 0.8f, 22050), ClipSynth::Blip(900, 300, 0.12f, 0.6f)}) {
        ASSERT_FALSE(clip.Empty());
        float peak = 0.0f;
        for (const float s : clip.samples) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.8f);
        EXPECT_NEAR(clip.samples.front(), 0.0f, 1e-3f) << "no click at the start";
        EXPECT_NEAR(clip.samples.back(), 0.0f, 2e-2f) << "no click at the end";
    }
    EXPECT_NEAR(ClipSynth::Sine(440, 0.5f, 0.8f, 22050).Length(), 0.5f, 1e-3f);
    EXPECT_TRUE(ClipSynth::Sine(440, -1.0f).Empty());
    EXPECT_TRUE(ClipSynth::Blip(440, 200, std::nanf("")).Empty());
    EXPECT_LE(ClipSynth::Sine(440, 1e9f, 0.5f, 8000).Length(), 60.0f);
}

TEST(NullAudioBackend, RecordsPlaysAndRefusesEmptyClips) {
    NullAudioBackend audio;
    EXPECT_FALSE(audio.Play(AudioClip{}, 1.0f, 1.0f));
    EXPECT_TRUE(audio.Play(ClipSynth::Blip(600, 800, 0.1f), 0.7f, 1.2f));
    EXPECT_EQ(audio.PlayCount(), 1);
    EXPECT_FLOAT_EQ(audio.LastVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio.LastPitch(), 1.2f);
}

} // namespace
} // namespace Tovel::Engine

/*
 * Checks the sounds made in code by ClipSynth, reading their samples directly with no audio
 * device. The first test covers the generators, their limits and their repeatability; the second
 * builds a song from parts and scales its peak.
 */
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(ClipSynth, ClipsHaveTheirLengthStayInRangeAndStartAndEndSilent) {
    const ClipSynth::Partial bell[] = {{1.0f, 0.7f, 6.0f}, {2.76f, 0.3f, 14.0f}};
    for (const AudioClip& clip :
         {ClipSynth::Sine(440, 0.5f, 0.8f, 22050), ClipSynth::Blip(900, 300, 0.12f, 0.6f),
          ClipSynth::Tone(660, 0.3f, bell, 0.6f), ClipSynth::Noise(0.25f, 0.8f, 40.0f, 0.6f, 7)}) {
        ASSERT_FALSE(clip.Empty());
        // The loudest sample in either direction. Between 0.3 and 0.8 shows that the clip is
        // audible and does not exceed the level asked for.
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
    // A negative length or one that is not a number gives an empty clip.
    EXPECT_TRUE(ClipSynth::Sine(440, -1.0f).Empty());
    EXPECT_TRUE(ClipSynth::Blip(440, 200, std::nanf("")).Empty());
    // A huge length is cut to at most a minute, so it cannot ask for memory without bound.
    EXPECT_LE(ClipSynth::Sine(440, 1e9f, 0.5f, 8000).Length(), 60.0f);
    EXPECT_EQ(ClipSynth::Noise(0.1f, 0.5f, 10.0f, 0.5f, 3).samples,
              ClipSynth::Noise(0.1f, 0.5f, 10.0f, 0.5f, 3).samples)
        << "a seed gives the same burst";
}

TEST(ClipSynth, MixIntoPlacesPartsInTimeAndNormalizeSetsThePeak) {
    AudioClip song;
    const AudioClip note = ClipSynth::Sine(440, 0.1f, 0.5f, 8000);
    ClipSynth::MixInto(song, note, 0.0f);
    // Starts at 0.2 s and lasts 0.1 s, so the song grows to 0.3 s. The empty song took its rate of
    // 8000 from the first part.
    ClipSynth::MixInto(song, note, 0.2f, 0.5f);
    EXPECT_EQ(song.sampleRate, 8000);
    EXPECT_NEAR(song.Length(), 0.3f, 1e-3f);
    // Silence between the notes.
    EXPECT_FLOAT_EQ(song.samples[static_cast<std::size_t>(0.15f * 8000)], 0.0f);
    // Parts are not resampled: 22050 does not match the song's 8000, so nothing is mixed in.
    ClipSynth::MixInto(song, ClipSynth::Sine(440, 0.1f, 0.5f, 22050), 0.0f);
    EXPECT_NEAR(song.Length(), 0.3f, 1e-3f) << "a part at another rate is skipped";
    ClipSynth::Normalize(song, 0.9f);
    EXPECT_NEAR(*std::max_element(song.samples.begin(), song.samples.end()), 0.9f, 1e-3f);
}

} // namespace
} // namespace Tovel::Engine

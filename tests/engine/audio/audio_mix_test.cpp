/*
 * Checks the sound that comes out of the whole audio path: sources on game objects, mixer groups,
 * the listener and an offline device that renders into memory. Clips of one constant value make
 * the output level equal to the gain, so levels can be compared as numbers. A test changes a
 * source, runs a game frame and renders just that frame's length of sound. Gains glide over a
 * block after a change, so levels are read once they have settled.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace Tovel::Engine {
namespace {

// A clip holding one value throughout, so the level that comes out is exact.
std::shared_ptr<const AudioClip> Flat(float value, float seconds, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    // Seconds times rate gives the number of samples: 0.1 s at 48000 is 4800.
    clip->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), value);
    return clip;
}

struct Levels {
    float left = 0.0f;
    float right = 0.0f;
};

// The loudest sample of each channel over the last quarter of a block.
Levels Tail(const std::vector<float>& stereo) {
    Levels levels;
    const std::size_t frames = stereo.size() / 2;
    // Samples alternate left and right, so frame f is found at 2f and 2f + 1. Reading the last
    // quarter skips most of a ramp or a start at the front of the block.
    for (std::size_t f = frames - frames / 4; f < frames; ++f) {
        levels.left = std::max(levels.left, std::fabs(stereo[2 * f]));
        levels.right = std::max(levels.right, std::fabs(stereo[2 * f + 1]));
    }
    return levels;
}

class AudioMix : public Testing::EngineFixture {
protected:
    AudioMix() { AudioSystem::Of(GetEngine()).SetBackend(&m_device); }
    // The engine belongs to the base fixture and outlives m_device, so it has to let go of the
    // pointer before the member is destroyed.
    ~AudioMix() override { AudioSystem::Of(GetEngine()).SetBackend(nullptr); }

    // One frame of the game, then the mix of that frame as a device would play it.
    std::vector<float> Frame() {
        // The step comes first, so the sources pass their new settings on before the device
        // renders. A frame is 1/60 s, or 800 stereo frames at 48000.
        Step(1);
        return m_device.RenderSeconds(GetEngine().GetFrameTime());
    }

    // The levels once a change has settled: gains ramp over the block after the change.
    Levels Settled() {
        // This block holds the ramp from the old level to the new one and is thrown away.
        Frame();
        return Tail(Frame());
    }

    AudioSource& MakeSource(Vector3 position = {}) {
        GameObject& object = GetEngine().CreateGameObject("Source");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<AudioSource>();
    }

    AudioMixer& Mixer() { return AudioSystem::Of(GetEngine()).Mixer(); }

    OfflineAudioBackend m_device{48000};
};

TEST_F(AudioMix, LevelIsClipTimesVolumeTimesEveryGroupUpTheChain) {
    struct Case {
        float volume;
        float groupDb;
        float masterDb;
        float expected;
    };
    const AudioMixer::GroupId master = Mixer().AddGroup("Master");
    const AudioMixer::GroupId sfx = Mixer().AddGroup("Sfx", master);
    Mixer().ExposeVolume("MasterVolume", master);
    Mixer().ExposeVolume("SfxVolume", sfx);
    AudioSource& source = MakeSource();
    source.clip = Flat(0.5f, 10.0f);
    source.outputGroup = sfx;
    source.loop = true;
    source.Play();
    // -6.0206 dB halves the level, so with both groups lowered 0.5 becomes 0.5 * 0.5 * 0.5 =
    // 0.125. At -80 dB the factor is 0.0001, which counts as silence within the tolerance.
    for (const Case& c : {Case{1.0f, 0.0f, 0.0f, 0.5f}, Case{0.5f, 0.0f, 0.0f, 0.25f},
                          Case{1.0f, -6.0206f, 0.0f, 0.25f}, Case{1.0f, -6.0206f, -6.0206f, 0.125f},
                          Case{1.0f, -80.0f, 0.0f, 0.0f}, Case{1.0f, 0.0f, -120.0f, 0.0f}}) {
        source.volume = c.volume;
        ASSERT_TRUE(Mixer().SetFloat("SfxVolume", c.groupDb));
        ASSERT_TRUE(Mixer().SetFloat("MasterVolume", c.masterDb));
        const Levels levels = Settled();
        EXPECT_NEAR(levels.left, c.expected, 1e-3f) << c.volume << " " << c.groupDb;
        EXPECT_NEAR(levels.right, c.expected, 1e-3f);
    }
    // A name that was not exposed is refused. The master still holds the -120 of the last case,
    // which was stored as -80.
    EXPECT_FALSE(Mixer().SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FLOAT_EQ(*Mixer().GetFloat("MasterVolume"), -80.0f) << "clamped to silence";
}

TEST_F(AudioMix, AVolumeChangeRampsOverOneBlockAndAFadeRisesSmoothly) {
    AudioSource& source = MakeSource();
    // A clip of constant 1 makes each output sample equal to the gain at that moment.
    source.clip = Flat(1.0f, 10.0f);
    source.volume = 0.0f;
    source.Play();
    // Plays one block at zero volume, so the ramp below has a known start.
    Frame();
    source.volume = 1.0f;
    const std::vector<float> ramp = Frame();
    const std::size_t frames = ramp.size() / 2;
    EXPECT_LT(ramp[0], 0.01f) << "no jump at the block's start";
    EXPECT_NEAR(ramp[2 * (frames / 2)], 0.5f, 0.01f) << "half way at the middle";
    EXPECT_NEAR(ramp[2 * (frames - 1)], 1.0f, 0.01f);

    // A fade stepped once a frame, as the game's tweens do, never steps by more than a frame's
    // share.
    float previous = 1.0f;
    for (int i = 1; i <= 30; ++i) {
        source.volume = 1.0f - static_cast<float>(i) / 30.0f;
        const std::vector<float> block = Frame();
        // The previous sample is carried from block to block, so a jump at a block's border would
        // fail as well as one inside it.
        for (std::size_t f = 0; f < block.size() / 2; ++f) {
            EXPECT_LE(std::fabs(block[2 * f] - previous), 1.0f / 30.0f + 1e-3f);
            previous = block[2 * f];
        }
    }
    EXPECT_LT(previous, 1e-3f);
}

TEST_F(AudioMix, ThreeDimensionalSourcesArePannedAndAttenuatedFromTheListener) {
    GameObject& ears = GetEngine().CreateGameObject("Listener");
    ears.AddComponent<AudioListener>();
    // Away from the origin, so a mix that measured from the world's centre instead of the listener
    // would fail.
    ears.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        Vector3 offset;
        AudioRolloff rolloff;
        float blend;
        float pan;
        Levels expected;
    };
    AudioSource& source = MakeSource();
    source.clip = Flat(0.8f, 10.0f);
    source.loop = true;
    // Full level up to a distance of 1. Beyond that, linear rolloff reaches zero at 5, while
    // logarithmic rolloff stops falling there.
    source.minDistance = 1.0f;
    source.maxDistance = 5.0f;
    source.Play();
    // Logarithmic at 2 gives 0.8 * 1/2 = 0.4, and at 9 it holds the value for 5: 0.8 / 5 = 0.16.
    // Linear at 3 gives (5 - 3) / (5 - 1) = 0.5, so 0.4 in both ears for a source straight ahead.
    // With a blend of 0, distance is ignored and panStereo decides. With a blend of 0.5 at
    // distance 2, the gain lies half way between 1 and 0.5, so 0.8 * 0.75 = 0.6 on the right, and
    // the half pan halves the left to 0.3.
    for (const Case& c : {
             Case{{2.0f, 0, 0}, AudioRolloff::Logarithmic, 1.0f, 0.0f, {0.0f, 0.4f}},
             Case{{-1.0f, 0, 0}, AudioRolloff::Logarithmic, 1.0f, 0.0f, {0.8f, 0.0f}},
             Case{{0, 0, 3.0f}, AudioRolloff::Linear, 1.0f, 0.0f, {0.4f, 0.4f}},
             Case{{9.0f, 0, 0}, AudioRolloff::Linear, 1.0f, 0.0f, {0.0f, 0.0f}},
             Case{{9.0f, 0, 0}, AudioRolloff::Logarithmic, 1.0f, 0.0f, {0.0f, 0.16f}},
             Case{{50.0f, 0, 0}, AudioRolloff::Linear, 0.0f, -1.0f, {0.8f, 0.0f}},
             Case{{2.0f, 0, 0}, AudioRolloff::Logarithmic, 0.5f, 0.0f, {0.3f, 0.6f}},
         }) {
        source.GetTransform().SetPosition(ears.GetTransform().GetPosition() + c.offset);
        source.rolloffMode = c.rolloff;
        source.spatialBlend = c.blend;
        source.panStereo = c.pan;
        const Levels levels = Settled();
        EXPECT_NEAR(levels.left, c.expected.left, 2e-3f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(levels.right, c.expected.right, 2e-3f) << c.offset.x << "," << c.offset.z;
    }
    // Turned round, the listener hears from the other side.
    ears.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    // The same side in the world is now the listener's left, and at distance 1 the level is still
    // full.
    source.GetTransform().SetPosition(ears.GetTransform().GetPosition() + Vector3{1.0f, 0, 0});
    source.spatialBlend = 1.0f;
    source.rolloffMode = AudioRolloff::Logarithmic;
    const Levels turned = Settled();
    EXPECT_NEAR(turned.left, 0.8f, 2e-3f);
    EXPECT_NEAR(turned.right, 0.0f, 2e-3f);
}

TEST_F(AudioMix, OneShotsEndLoopsGoOnPausesHoldAndDisablingStops) {
    AudioSource& shot = MakeSource();
    shot.clip = Flat(0.5f, 0.1f);
    shot.Play();
    Frame();
    EXPECT_TRUE(shot.IsPlaying());
    // With the frame before, nine frames or 0.15 s have passed, while the clip lasts six.
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    EXPECT_FALSE(shot.IsPlaying()) << "a 0.1 s clip is over after 0.15 s";
    // The device must have given the voice back, not just be playing silence.
    EXPECT_EQ(m_device.ActiveVoices(), 0);
    EXPECT_EQ(Tail(Frame()).left, 0.0f);

    AudioSource& music = MakeSource();
    music.clip = Flat(0.5f, 0.1f);
    music.loop = true;
    music.Play();
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(Tail(Frame()).left, 0.5f, 1e-3f) << "half a second of a 0.1 s loop still sounds";
    music.Pause();
    // Lets the change to silence pass before the level is measured.
    Frame();
    EXPECT_EQ(Tail(Frame()).left, 0.0f);
    // The position has to stand still while paused, so that UnPause goes on from the same place.
    const float heldAt = music.GetPlaybackTime();
    Frame();
    EXPECT_FLOAT_EQ(music.GetPlaybackTime(), heldAt);
    music.UnPause();
    EXPECT_NEAR(Tail(Frame()).left, 0.5f, 1e-3f);
    music.GetGameObject().SetActive(false);
    EXPECT_FALSE(music.IsPlaying());
    // Disabling the object stops the source at once; the device's voice count is checked after one
    // more frame.
    Frame();
    EXPECT_EQ(m_device.ActiveVoices(), 0);

    AudioSource& late = MakeSource();
    late.clip = Flat(0.5f, 1.0f);
    // 0.25 s is 15 frames: the ten below are silent, and after eight more the clip has begun. The
    // earlier sources have ended or are disabled, so any sound here comes from this one.
    late.PlayDelayed(0.25f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Tail(Frame()).left, 0.0f) << "frame " << i;
    }
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    EXPECT_NEAR(Tail(Frame()).left, 0.5f, 1e-3f);
}

TEST_F(AudioMix, PitchPlaysTheClipFasterAndSourcesSurviveABackendSwap) {
    AudioSource& source = MakeSource();
    source.clip = Flat(0.5f, 1.0f);
    source.pitch = 2.0f;
    source.Play();
    // 33 frames are 0.55 s, in which a pitch of 2 plays 1.1 s of the clip, just more than its
    // length.
    for (int i = 0; i < 33; ++i) {
        Frame();
    }
    EXPECT_FALSE(source.IsPlaying()) << "a 1 s clip at double speed is over after 0.55 s";

    source.pitch = 1.0f;
    source.loop = true;
    source.Play();
    Frame();
    OfflineAudioBackend other{48000};
    // The source is playing when the device changes and is not started again, so the system has to
    // carry it over.
    AudioSystem::Of(GetEngine()).SetBackend(&other);
    EXPECT_EQ(m_device.ActiveVoices(), 0) << "the old device lets go of its voices";
    // Frame() renders m_device, so the step and the rendering are done by hand for the other one.
    Step(1);
    EXPECT_NEAR(Tail(other.RenderSeconds(GetEngine().GetFrameTime())).left, 0.5f, 1e-3f);
    // The other device is local to this test and has to be detached before it goes out of scope.
    AudioSystem::Of(GetEngine()).SetBackend(&m_device);
}

} // namespace
} // namespace Tovel::Engine

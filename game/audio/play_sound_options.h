/*
 * Gathers the settings for one play of a sound, with defaults for a flat, unlooped effect at full
 * volume. The presets start from those defaults and change just the fields they need.
 */
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "game/audio/sound_info.h"

#include <cstdint>
#include <optional>

namespace Tovel {

// How the sound manager plays one sound. Default, FadeIn, Keep and ThreeDimensional are the
// presets gameplay starts from.
struct PlaySoundOptions {
    // When a SoundInfo is played, its own track, loop flag, volume and pitch replace the values
    // given here; they count only when a bare clip is played.
    SoundManagerTracks SoundManagerTrack = SoundManagerTracks::Sfx;
    Engine::Vector3 Location{};
    bool Loop = false;
    float Volume = 1.0f;
    std::int32_t ID = 0;
    bool Fade = false;
    float FadeInitialVolume = 0.0f;
    float FadeDuration = 1.0f;
    Engine::Ease FadeEase = Engine::Ease::InOutSine;
    bool Persistent = false;
    // Keeps a pooled source claimed after the clip ends, so the caller has to free it.
    bool ForceKeepSource = false;
    // While this source is alive it is used instead of one from the pool.
    Engine::Handle<Engine::AudioSource> RecycleAudioSource;
    // A group of the engine's mixer that overrides the track's routing.
    std::optional<Engine::AudioMixer::GroupId> AudioGroup;
    float Pitch = 1.0f;
    float PanStereo = 0.0f;
    float SpatialBlend = 0.0f;
    bool SoloAllTracks = false;
    // Has an effect only together with SoloAllTracks.
    bool AutoUnSoloOnEnd = false;
    Engine::AudioRolloff RolloffMode = Engine::AudioRolloff::Logarithmic;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
    float Delay = 0.0f;

    static PlaySoundOptions Default() { return {}; }
    static PlaySoundOptions FadeIn() {
        PlaySoundOptions options;
        options.Fade = true;
        return options;
    }
    static PlaySoundOptions Keep() {
        PlaySoundOptions options;
        options.ForceKeepSource = true;
        return options;
    }
    static PlaySoundOptions ThreeDimensional() {
        PlaySoundOptions options;
        options.SpatialBlend = 1.0f;
        options.RolloffMode = Engine::AudioRolloff::Linear;
        options.MinDistance = 1.0f;
        options.MaxDistance = 5.0f;
        return options;
    }
};

} // namespace Tovel

#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovel {

// The four mixer tracks a sound can play on.
enum class SoundManagerTracks : std::int32_t { Sfx = 0, Master = 1, Music = 2, UI = 3 };

using AudioClipRef = std::shared_ptr<const Engine::AudioClip>;

// One sound of the library: its clip (or weighted candidates), track, volume and pitch ranges.
struct SoundInfo {
    enum SoundType : std::uint32_t {
        Default = 0,
        RandomVolume = 1,
        RandomPitch = 2,
        RandomClip = 4,
        Loop = 8,
    };

    std::uint32_t soundType = Default;
    std::string name;
    AudioClipRef clip;
    std::vector<AudioClipRef> randomClips;
    std::vector<float> weights;
    SoundManagerTracks track = SoundManagerTracks::Sfx;
    // x = low, y = high: a random range, or the fixed value y.
    Engine::Vector2 volume{0.8f, 0.8f};
    Engine::Vector2 pitch{1.0f, 1.0f};

    bool Has(SoundType flag) const { return (soundType & flag) != 0; }

    void SetType(std::uint32_t type) { soundType = type; }
    void SetName(std::string value) { name = std::move(value); }
    void SetClip(AudioClipRef value) { clip = std::move(value); }
    void SetTrack(SoundManagerTracks value) { track = value; }
    void SetVolume(Engine::Vector2 value) { volume = value; }
    void SetPitch(Engine::Vector2 value) { pitch = value; }
    // Appends an empty candidate of weight 1.
    void AddClip();
    // Removes candidate i and its weight; an index out of range does nothing.
    void RemoveClip(std::size_t i);

    // The weighted pick for a draw r in [0, sum of weights): the first candidate at which the
    // running sum exceeds r; the plain clip when there are no candidates.
    AudioClipRef PickClip(float r) const;
    float TotalWeight() const;
};

// The library data asset: every sound of the game, looked up by name.
struct SoundLibrairyInfo {
    std::vector<SoundInfo> allSounds;

    std::vector<const SoundInfo*> GetAllTrackSound(SoundManagerTracks track) const;
    SoundInfo& AddNewSound(SoundManagerTracks track);
    void RemoveSound(const SoundInfo& sound);
    // The first sound of that name, or null.
    const SoundInfo* Find(std::string_view name) const;
};

} // namespace Tovel

#pragma once

#include "engine/audio/audio_mixer.h"
#include "game/audio/sound_info.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Tovel {

// The player's track volumes as kept in "sound.settings". Volumes are normalised (1 = full);
// the Muted… fields hold the mixer value in decibels from before the track was muted.
struct SoundManagerSettings {
    bool OverrideMixerSettings = true;
    std::string MasterVolumeParameter = "MasterVolume";
    std::string MusicVolumeParameter = "MusicVolume";
    std::string SfxVolumeParameter = "SfxVolume";
    std::string UIVolumeParameter = "UIVolume";
    float MasterVolume = 1.0f;
    bool MasterOn = true;
    float MutedMasterVolume = 0.0f;
    float MusicVolume = 1.0f;
    bool MusicOn = true;
    float MutedMusicVolume = 0.0f;
    float SfxVolume = 1.0f;
    bool SfxOn = true;
    float MutedSfxVolume = 0.0f;
    float UIVolume = 1.0f;
    bool UIOn = true;
    float MutedUIVolume = 0.0f;
    bool AutoLoad = true;
    bool AutoSave = false;

    // One track's fields.
    struct Track {
        std::string& parameter;
        float& volume;
        bool& on;
        float& mutedVolume;
    };
    Track Of(SoundManagerTracks track);

    // The record as JSON text, fields in declared order; and back. Fields missing from the text
    // keep their defaults; false when the text is not such a record.
    std::string ToJson() const;
    static bool FromJson(std::string_view text, SoundManagerSettings& out);
};

// The settings asset: the mixer and its four track groups, the settings, and their file.
class SoundManagerSettingsInfo {
public:
    static constexpr std::string_view m_saveFileName = "sound.settings";
    static constexpr float MinimalVolume = 0.0001f;
    static constexpr float MaxVolume = 10.0f;
    static constexpr float DefaultVolume = 1.0f;

    // Creates the Master group and the Music, Sfx and UI groups under it in the mixer, each
    // exposing its volume under the settings' parameter name.
    SoundManagerSettingsInfo(Engine::AudioMixer& mixer, std::filesystem::path dataFolder);

    Engine::AudioMixer& TargetAudioMixer() { return *m_mixer; }
    Engine::AudioMixer::GroupId MasterAudioMixerGroup = Engine::AudioMixer::NoGroup;
    Engine::AudioMixer::GroupId MusicAudioMixerGroup = Engine::AudioMixer::NoGroup;
    Engine::AudioMixer::GroupId SfxAudioMixerGroup = Engine::AudioMixer::NoGroup;
    Engine::AudioMixer::GroupId UIAudioMixerGroup = Engine::AudioMixer::NoGroup;
    SoundManagerSettings Settings;

    Engine::AudioMixer::GroupId GroupOf(SoundManagerTracks track) const;
    // <data folder>/SavedData/SoundManager/sound.settings
    std::filesystem::path SettingsFile() const;

    void SaveSoundSettings();
    void LoadSoundSettings();
    void ResetSoundSettings();
    void SetTrackVolume(SoundManagerTracks track, float volume);
    float GetTrackVolume(SoundManagerTracks track);
    void GetTrackVolumes();
    void ApplyTrackVolumes();
    static float NormalizedToMixerVolume(float normalizedVolume);
    static float MixerVolumeToNormalized(float mixerVolume);

private:
    Engine::AudioMixer* m_mixer;
    std::filesystem::path m_dataFolder;
};

} // namespace Tovel

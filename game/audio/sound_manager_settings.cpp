/*
 * Keeps the volume and on/off state of the sound tracks in step across three places: the settings
 * in memory, the mixer's exposed parameters and a JSON file. Loading parses the file into a
 * scratch record, swaps it in whole and then pushes it to the mixer; saving writes the record in
 * memory. Settings hold normalised volumes while the mixer takes decibels, so values are converted
 * on the way in and out. The constructor has to create the groups and expose their parameters
 * before volumes can be set by parameter name.
 */
#include "game/audio/sound_manager_settings.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Tovel {

namespace {

constexpr SoundManagerTracks AllTracks[] = {SoundManagerTracks::Master, SoundManagerTracks::Music,
                                            SoundManagerTracks::Sfx, SoundManagerTracks::UI};

// Every field with its name, in declared order, for both directions.
template <typename Settings, typename Visit>
void VisitFields(Settings& s, Visit&& visit) {
    // These strings are the keys in the saved file. Renaming one makes existing files fall back to
    // the default for that field, because FromJson skips keys it does not find.
    visit("OverrideMixerSettings", s.OverrideMixerSettings);
    visit("MasterVolumeParameter", s.MasterVolumeParameter);
    visit("MusicVolumeParameter", s.MusicVolumeParameter);
    visit("SfxVolumeParameter", s.SfxVolumeParameter);
    visit("UIVolumeParameter", s.UIVolumeParameter);
    visit("MasterVolume", s.MasterVolume);
    visit("MasterOn", s.MasterOn);
    visit("MutedMasterVolume", s.MutedMasterVolume);
    visit("MusicVolume", s.MusicVolume);
    visit("MusicOn", s.MusicOn);
    visit("MutedMusicVolume", s.MutedMusicVolume);
    visit("SfxVolume", s.SfxVolume);
    visit("SfxOn", s.SfxOn);
    visit("MutedSfxVolume", s.MutedSfxVolume);
    visit("UIVolume", s.UIVolume);
    visit("UIOn", s.UIOn);
    visit("MutedUIVolume", s.MutedUIVolume);
    visit("AutoLoad", s.AutoLoad);
    visit("AutoSave", s.AutoSave);
}

} // namespace

// The result holds references into this object, so writing through it changes the settings, and it
// must not outlive them. Sfx leaves the switch and shares the final return, which also catches a
// value outside the enum.
SoundManagerSettings::Track SoundManagerSettings::Of(SoundManagerTracks track) {
    switch (track) {
    case SoundManagerTracks::Master:
        return {MasterVolumeParameter, MasterVolume, MasterOn, MutedMasterVolume};
    case SoundManagerTracks::Music:
        return {MusicVolumeParameter, MusicVolume, MusicOn, MutedMusicVolume};
    case SoundManagerTracks::UI:
        return {UIVolumeParameter, UIVolume, UIOn, MutedUIVolume};
    case SoundManagerTracks::Sfx:
        break;
    }
    return {SfxVolumeParameter, SfxVolume, SfxOn, MutedSfxVolume};
}

std::string SoundManagerSettings::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The ordered JSON type keeps insertion order, where the plain one would sort the keys. Floats
    // are widened to double, so 0.1f is written as 0.10000000149011612 and reads back as the same
    // float.
    VisitFields(*this, [&json](const char* name, const auto& value) { json[name] = value; });
    return json.dump(2) + "\n";
}

bool SoundManagerSettings::FromJson(std::string_view text, SoundManagerSettings& out) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return false;
    }
    // Fields are read into a fresh record so that a failure halfway leaves the caller's settings
    // untouched.
    SoundManagerSettings read;
    bool ok = true;
    VisitFields(read, [&](const char* name, auto& value) {
        using T = std::decay_t<decltype(value)>;
        const auto field = json.find(name);
        if (field == json.end()) {
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            ok = ok && field->is_boolean();
        } else if constexpr (std::is_same_v<T, float>) {
            // Integers pass too, so a hand-written volume of 1 is read as 1.0.
            ok = ok && field->is_number();
        } else {
            ok = ok && field->is_string();
        }
        // After the first field of the wrong type nothing more is read, since get would throw on a
        // mismatch.
        if (ok) {
            value = field->get<T>();
        }
    });
    // Volumes that are not numbers would silence or blow up the mix.
    for (const SoundManagerTracks track : AllTracks) {
        const Track fields = read.Of(track);
        ok = ok && std::isfinite(fields.volume) && std::isfinite(fields.mutedVolume);
    }
    if (ok) {
        out = std::move(read);
    }
    return ok;
}

SoundManagerSettingsInfo::SoundManagerSettingsInfo(Engine::AudioMixer& mixer,
                                                   std::filesystem::path dataFolder)
    : m_mixer(&mixer), m_dataFolder(std::move(dataFolder)) {
    // Master comes first because the other groups take its id as their parent.
    MasterAudioMixerGroup = mixer.AddGroup("Master");
    MusicAudioMixerGroup = mixer.AddGroup("Music", MasterAudioMixerGroup);
    SfxAudioMixerGroup = mixer.AddGroup("Sfx", MasterAudioMixerGroup);
    UIAudioMixerGroup = mixer.AddGroup("UI", MasterAudioMixerGroup);
    for (const SoundManagerTracks track : AllTracks) {
        // GroupOf returns the ids stored just above, so this loop has to follow the AddGroup
        // calls.
        mixer.ExposeVolume(Settings.Of(track).parameter, GroupOf(track));
    }
}

Engine::AudioMixer::GroupId SoundManagerSettingsInfo::GroupOf(SoundManagerTracks track) const {
    switch (track) {
    case SoundManagerTracks::Master:
        return MasterAudioMixerGroup;
    case SoundManagerTracks::Music:
        return MusicAudioMixerGroup;
    case SoundManagerTracks::UI:
        return UIAudioMixerGroup;
    case SoundManagerTracks::Sfx:
        break;
    }
    return SfxAudioMixerGroup;
}

std::filesystem::path SoundManagerSettingsInfo::SettingsFile() const {
    return m_dataFolder / "SavedData" / "SoundManager" / std::string(m_saveFileName);
}

void SoundManagerSettingsInfo::SaveSoundSettings() {
    const std::filesystem::path file = SettingsFile();
    std::error_code ec;
    // The error code keeps this from throwing and is not examined: if the folder is missing, the
    // write below fails and logs the reason.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(file, Settings.ToJson());
        !written) {
        Engine::Log::Warning("Sound settings not saved to " + file.string() + ": " + written.error);
    }
}

void SoundManagerSettingsInfo::LoadSoundSettings() {
    if (!Settings.OverrideMixerSettings) {
        return;
    }
    const std::filesystem::path file = SettingsFile();
    std::error_code ec;
    // A missing file is normal before the first save, so it returns without a warning and the
    // current settings stay.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return;
    }
    std::string text;
    SoundManagerSettings read;
    if (!Engine::ReadWholeFile(file, text) || !SoundManagerSettings::FromJson(text, read)) {
        Engine::Log::Warning("Sound settings in " + file.string() +
                             " are unreadable; the current settings are kept");
        return;
    }
    Settings = std::move(read);
    ApplyTrackVolumes();
}

// Deletes only the file; the settings in memory and the mixer keep their values until something
// else changes them.
void SoundManagerSettingsInfo::ResetSoundSettings() {
    std::error_code ec;
    std::filesystem::remove(SettingsFile(), ec);
}

void SoundManagerSettingsInfo::SetTrackVolume(SoundManagerTracks track, float volume) {
    // Zero, negative and NaN volumes all fail this comparison and become MinimalVolume, because
    // the logarithm needs a positive input. A volume of 0 is thus stored as 0.0001 and sent as -80
    // dB.
    const float kept = volume > 0.0f ? volume : MinimalVolume;
    SoundManagerSettings::Track fields = Settings.Of(track);
    m_mixer->SetFloat(fields.parameter, NormalizedToMixerVolume(kept));
    fields.volume = kept;
}

// Reads the mixer, not the stored field, so the two can differ while a track is silenced.
// DefaultVolume stands in when the mixer returns no value.
float SoundManagerSettingsInfo::GetTrackVolume(SoundManagerTracks track) {
    const std::optional<float> decibels = m_mixer->GetFloat(Settings.Of(track).parameter);
    return decibels ? MixerVolumeToNormalized(*decibels) : DefaultVolume;
}

void SoundManagerSettingsInfo::GetTrackVolumes() {
    for (const SoundManagerTracks track : AllTracks) {
        Settings.Of(track).volume = GetTrackVolume(track);
    }
}

void SoundManagerSettingsInfo::ApplyTrackVolumes() {
    if (!Settings.OverrideMixerSettings) {
        return;
    }
    // Volumes go out for every track first, and the pass below then silences those that are off.
    // In the opposite order SetTrackVolume would make them audible again. The second pass writes
    // to the mixer alone, so the stored volume survives for when the track is turned on.
    for (const SoundManagerTracks track : AllTracks) {
        SetTrackVolume(track, Settings.Of(track).volume);
    }
    for (const SoundManagerTracks track : AllTracks) {
        if (const SoundManagerSettings::Track fields = Settings.Of(track); !fields.on) {
            m_mixer->SetFloat(fields.parameter, Engine::AudioMixer::SilentDecibels);
        }
    }
    if (Settings.AutoSave) {
        SaveSoundSettings();
    }
}

// Needs a positive input: 1 gives 0 dB, 0.5 about -6 dB and 10 gives 20 dB.
float SoundManagerSettingsInfo::NormalizedToMixerVolume(float normalizedVolume) {
    return 20.0f * std::log10(normalizedVolume);
}

// The inverse of NormalizedToMixerVolume: -20 dB gives 0.1.
float SoundManagerSettingsInfo::MixerVolumeToNormalized(float mixerVolume) {
    return std::pow(10.0f, mixerVolume / 20.0f);
}

} // namespace Tovel

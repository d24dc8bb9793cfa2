/*
 * Plays sounds from the library and keeps track of those started. A name is looked up to a
 * SoundInfo, which is resolved to a clip with volume and pitch, and the clip overload of PlaySound
 * then picks a source, configures it and registers it in m_sounds. The pause, stop, free and mute
 * calls work through that list. Timers and fades run in real time and hold handles, since sources
 * and the manager may be gone when they fire. Track volumes go through settingsInfo and do nothing
 * without it.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform_system.h"
#include "engine/tween/tween_system.h"
#include "game/audio/synth_sound_library.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

namespace {

// Names a track for the recorded calls; a value outside the enum also reads as "Sfx".
const char* TrackName(SoundManagerTracks track) {
    switch (track) {
    case SoundManagerTracks::Master:
        return "Master";
    case SoundManagerTracks::Music:
        return "Music";
    case SoundManagerTracks::UI:
        return "UI";
    case SoundManagerTracks::Sfx:
        break;
    }
    return "Sfx";
}

// How long a clip sounds at a playback speed.
float PlayedLength(const Engine::AudioClip& clip, float pitch) {
    // A pitch of zero, below zero or not finite counts as 1. A 3 second clip at pitch 1.5 sounds
    // for 2 seconds.
    return clip.Length() / (std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f);
}

} // namespace

const std::vector<SoundKeys::Entry>& SoundKeys::All() {
    // Ties each library name to the static pointer that LookUpKeys fills and ResetClassState
    // clears. A new key needs a row here, or neither of them touches its pointer.
    static const std::vector<Entry> keys = {
        {"Footstep", &Sfx::Footstep},
        {"ClaimBtn", &UI::ClaimBtn},
        {"CashIn", &UI::CashIn},
        {"Collect", &UI::Collect},
        {"FinishTask", &UI::FinishTask},
        {"TileUnlock", &UI::TileUnlock},
        {"UpgradeBtn", &UI::UpgradeBtn},
        {"ClickBtn", &UI::ClickBtn},
        {"Bop", &Sfx::Bop},
        {"CurrencyGain", &UI::CurrencyGain},
        {"CollectBetter", &UI::CollectBetter},
        {"WaterSplash", &Sfx::WaterSplash},
        {"SwooshOpen", &UI::SwooshOpen},
        {"SwooshClose", &UI::SwooshClose},
        {"CurrencyReceived", &UI::CurrencyReceived},
    };
    return keys;
}

void SoundKeys::ResetClassState() {
    for (const Entry& key : All()) {
        *key.slot = nullptr;
    }
}

// With useSettings false, Awake creates no settingsInfo: tracks then report as on at the default
// volume, and the track controls change nothing.
SoundManager::SoundManager(std::shared_ptr<const SoundLibrairyInfo> library, bool useSettings)
    : soundLibrary(std::move(library)), m_useSettings(useSettings) {}

void SoundManager::Awake() {
    SingletonPersistent<SoundManager>::Awake();
    // A duplicate stops here, before it can build a pool or take over the shared keys.
    if (!IsInstance()) {
        return;
    }
    Engine::Engine& engine = GetEngine();
    if (m_useSettings) {
        settingsInfo = std::make_unique<SoundManagerSettingsInfo>(
            Engine::AudioSystem::Of(engine).Mixer(),
            Engine::PlatformSystem::Of(engine).DataFolder());
    }
    s_singleton = this;
    InitializeSoundManager();
    // Comes last, so the manager is handed out with its pool filled and its keys looked up.
    Sounds::Use(this);
}

void SoundManager::InitializeSoundManager() {
    // The records go before the pool is filled, since a refill may destroy the sources they point
    // to.
    m_sounds.clear();
    m_pool.FillAudioSourcePool(AudioSourcePoolSize, GetGameObject());
    LookUpKeys();
    // Each scene load frees the sounds not marked persistent. The handle covers a load that is
    // announced after this manager is gone.
    m_sceneLoaded = GetEngine().onSceneLoaded.Connect(
        [self = Engine::Handle<SoundManager>(this)](Engine::Scene&) {
            if (SoundManager* manager = self.Get()) {
                manager->FreeAllSoundsButPersistent();
            }
        });
}

void SoundManager::Start() {
    // Loading waits for Start; settingsInfo was created in Awake and is null on a duplicate or
    // when settings are off.
    if (IsInstance() && settingsInfo && settingsInfo->Settings.AutoLoad) {
        settingsInfo->LoadSoundSettings();
    }
}

void SoundManager::OnDestroy() {
    // The handles already read this manager as gone: the player in use is told by address.
    if (!Sounds::IsInUse(*this)) {
        return;
    }
    // Detaches the player before the keys are cleared.
    Sounds::Use(nullptr);
    // The keys point into this manager's library.
    SoundKeys::ResetClassState();
}

void SoundManager::LookUpKeys() {
    // Without a library the pointers keep their present values.
    if (!soundLibrary) {
        return;
    }
    for (const SoundKeys::Entry& key : SoundKeys::All()) {
        *key.slot = soundLibrary->Find(key.name);
        // A missing name leaves its pointer null, and PlaySound answers a null sound with a
        // warning, so an incomplete library does not stop the game.
        if (*key.slot == nullptr) {
            Engine::Log::Warning(std::string("Key ") + key.name +
                                 " has not been found in selected sound library");
        }
    }
}

void SoundManager::Record(std::string line) const {
    // Calls are reported only while someone listens.
    if (onPlayerCall.ListenerCount() > 0) {
        onPlayerCall.Raise(line);
    }
}

void SoundManager::Update() {
    // Sources destroyed under it (the one-off sources) leave the started sounds.
    std::erase_if(m_sounds, [](const Sound& sound) { return !sound.Source; });
    const float delta = GetTime().GetDeltaTime();
    for (auto it = m_sfxQueues.begin(); it != m_sfxQueues.end();) {
        SoundQueue& queue = it->second;
        queue.currentDuration += delta;
        queue.totalDuration += delta;
        // At most one waiting sound plays per interval. With an interval of 0.25, a lifetime of 1
        // and updates of 0.125, counted from zero, the second, fourth, sixth and eighth updates
        // can each play one.
        if (queue.currentDuration >= queue.minDuration) {
            if (!queue.sfxQueue.empty()) {
                const SoundInfo* next = queue.sfxQueue.front();
                queue.sfxQueue.pop_front();
                PlaySound(next);
            }
            queue.currentDuration = 0.0f;
        }
        // The lifetime counts from the queue's creation and later requests do not extend it.
        // Erasing returns the next iterator, which keeps the loop valid, and sounds still waiting
        // go with the queue.
        it = queue.totalDuration >= queue.maxDuration ? m_sfxQueues.erase(it) : std::next(it);
    }
}

std::uint32_t SoundManager::NextPlayOf(const Engine::AudioSource& source) {
    // Numbers the plays of a source, so a timer can tell whether its own play is still the latest
    // one.
    return ++m_plays[source.Id()];
}

void SoundManager::ForgetSource(const Engine::AudioSource& source) {
    // Compares the source itself, so other sounds with the same ID or track stay registered.
    std::erase_if(m_sounds,
                  [&source](const Sound& sound) { return sound.Source.Get() == &source; });
}

Engine::AudioSource* SoundManager::PlaySound(const SoundInfo* soundInfo, float volumeMultiplier,
                                             float pitchMultiplier) {
    return PlaySound(soundInfo, PlaySoundOptions::Default(), volumeMultiplier, pitchMultiplier);
}

Engine::AudioSource* SoundManager::PlaySound(const SoundInfo* soundInfo,
                                             Engine::AudioSource& specificAudioSourceToKeep,
                                             float volumeMultiplier, float pitchMultiplier) {
    PlaySoundOptions options;
    // A recycled source gets no auto-disable timer, so its object stays active after the clip and
    // remains the caller's to manage.
    options.RecycleAudioSource = &specificAudioSourceToKeep;
    return PlaySound(soundInfo, options, volumeMultiplier, pitchMultiplier);
}

// Turns a library sound into a clip and final options: the random choices are drawn first, then
// the sound's own values replace the caller's track, loop, volume and pitch. Returns null when
// there is no sound or no clip.
Engine::AudioSource* SoundManager::PlaySound(const SoundInfo* soundInfo,
                                             const PlaySoundOptions& options,
                                             float volumeMultiplier, float pitchMultiplier) {
    if (soundInfo == nullptr) {
        Engine::Log::Warning("Trying to play null SoundInfo.");
        return nullptr;
    }
    Engine::Random& random = GetEngine().GetRandom();
    AudioClipRef clip = soundInfo->clip;
    if (soundInfo->Has(SoundInfo::RandomClip)) {
        // With no candidates, or no positive weight, the total and the draw are both 0, and
        // PickClip falls back to the plain clip.
        const float total = soundInfo->TotalWeight();
        // The draw stays below the total, so a candidate is always reached.
        clip = soundInfo->PickClip(std::min(random.Value() * total, std::nextafter(total, 0.0f)));
    }
    // For a volume of (0.5, 0.9) the flag gives a draw between the two, and without it the value
    // is 0.9.
    const float volume = soundInfo->Has(SoundInfo::RandomVolume)
                             ? random.Range(soundInfo->volume.x, soundInfo->volume.y)
                             : soundInfo->volume.y;
    // Without the flag the base pitch is 1 and the sound's pitch field is not read.
    const float pitch = soundInfo->Has(SoundInfo::RandomPitch)
                            ? random.Range(soundInfo->pitch.x, soundInfo->pitch.y)
                            : 1.0f;
    if (!clip) {
        if (m_logWarnings) {
            Engine::Log::Warning(soundInfo->name +
                                 " sound has no audio clip. Consider adding one.");
        }
        return nullptr;
    }
    PlaySoundOptions played = options;
    played.SoundManagerTrack = soundInfo->track;
    played.Loop = soundInfo->Has(SoundInfo::Loop);
    // The caller's options.Volume is not used here; a sound at 0.8 with a multiplier of 0.5 plays
    // at 0.4.
    played.Volume = volume * volumeMultiplier;
    played.Pitch = pitch * pitchMultiplier;
    return PlaySound(clip, played);
}

// Plays a clip on the first source it can get: the recycled one, a free pooled one, or a new
// object. The source is reset for this play, started, given its clean-up timer where one applies,
// then faded, soloed and registered. The returned source may be reused by a later play, so a
// caller that wants to keep it should set ForceKeepSource.
Engine::AudioSource* SoundManager::PlaySound(const AudioClipRef& clip,
                                             const PlaySoundOptions& options) {
    if (!clip) {
        return nullptr;
    }
    // A handle whose source has been destroyed reads as null, and the pool is used instead.
    Engine::AudioSource* source = options.RecycleAudioSource.Get();
    bool autoDisable = false;
    if (source == nullptr) {
        source = m_pool.GetAvailableAudioSource(PoolCanExpand, GetGameObject());
        // Just a pooled source that neither loops nor is kept returns by itself; the others need
        // an explicit free.
        autoDisable = source != nullptr && !options.Loop && !options.ForceKeepSource;
    }
    bool oneOff = false;
    // Reached when the pool has no free source and may not expand.
    if (source == nullptr) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Audio_" + clip->name);
        source = &object.AddComponent<Engine::AudioSource>();
        m_tempAudioSourceObject = &object;
        oneOff = true;
        Engine::Log::Error("An additional Audio Source has been created in run time, you may want "
                           "to avoid that by playing less clip at the same time or increasing the "
                           "audio pool size");
    }
    // The source starts a new sound: whatever was registered on it has ended.
    ForgetSource(*source);
    // Taken on each play, recycled ones included, so timers left from earlier plays no longer
    // match.
    const std::uint32_t play = NextPlayOf(*source);
    source->GetTransform().SetPosition(options.Location);
    source->clip = clip;
    source->pitch = options.Pitch;
    source->spatialBlend = options.SpatialBlend;
    source->panStereo = options.PanStereo;
    source->loop = options.Loop;
    source->rolloffMode = options.RolloffMode;
    source->minDistance = options.MinDistance;
    source->maxDistance = options.MaxDistance;
    source->mute = false;
    // The track's group is set first so that an explicit AudioGroup can replace it. With neither,
    // the source keeps the group it had.
    if (settingsInfo) {
        source->outputGroup = settingsInfo->GroupOf(options.SoundManagerTrack);
    }
    if (options.AudioGroup) {
        source->outputGroup = *options.AudioGroup;
    }
    source->volume = options.Volume;
    if (options.Delay > 0.0f) {
        source->PlayDelayed(options.Delay);
    } else {
        source->Play();
    }
    // The delay is part of the wait: a 2 second clip at pitch 0.5 with a delay of 1 takes 2 / 0.5
    // + 1 = 5 seconds. A negative delay counts as 0.
    const float length = PlayedLength(*clip, options.Pitch) + std::max(options.Delay, 0.0f);
    const Engine::Handle<Engine::AudioSource> handle(source);
    if (autoDisable) {
        // The timer belongs to this play: a later play on the same source keeps it.
        StartRoutine(AudioPool::AutoDisableAudioSource(
            length, &source->GetGameObject(),
            [self = Engine::Handle<SoundManager>(this), handle, play] {
                SoundManager* manager = self.Get();
                const Engine::AudioSource* alive = handle.Get();
                if (manager == nullptr || alive == nullptr ||
                    manager->m_plays[alive->Id()] != play) {
                    return false;
                }
                // The record is dropped together with the approval, because the pool deactivates
                // the object straight after; a free source must not remain among the started
                // sounds.
                manager->ForgetSource(*alive);
                return true;
            }));
    }
    if (oneOff && !options.Loop) {
        // The values are passed as parameters because a coroutine copies those into its frame.
        // Captures would stay in the temporary lambda, which is gone before the wait ends.
        StartRoutine([](float wait, Engine::Handle<Engine::GameObject> object) -> Engine::Routine {
            co_await Engine::WaitRealtime{wait};
            if (Engine::GameObject* alive = object.Get()) {
                Engine::Destroy(*alive);
            }
        }(length, &source->GetGameObject()));
    }
    if (options.Fade) {
        // Overwrites the volume set above with the initial one and climbs back to options.Volume.
        FadeAudioSource(*source, options.FadeDuration, options.FadeInitialVolume, options.Volume,
                        options.FadeEase, nullptr);
    }
    if (options.SoloAllTracks) {
        // The new source is not in m_sounds until below, so a mute carried out during this call
        // passes it over.
        MuteAllSounds(true);
        source->mute = false;
        if (options.AutoUnSoloOnEnd) {
            // Lifts the mute when this clip's time is up, for the sounds registered at that
            // moment.
            StartRoutine(MuteAllSoundsRoutine(length, false));
        }
    }
    // Registration lets the bulk controls and FindByID reach the sound; Persistent decides whether
    // it survives a scene load.
    const Sound sound{options.ID, options.SoundManagerTrack, handle, options.Persistent};
    if (std::find(m_sounds.begin(), m_sounds.end(), sound) == m_sounds.end()) {
        m_sounds.push_back(sound);
    }
    return source;
}

void SoundManager::FreeSound(Engine::AudioSource& source) {
    ForgetSource(source);
    // A pooled source is stopped and its object deactivated, which makes it free again. One from
    // outside the pool is only stopped and its object stays active.
    if (!m_pool.FreeSound(source)) {
        source.Stop();
    }
}

// Runs an action on the source of each started sound, or of one track's sounds when track is not
// null.
void SoundManager::ForEachSound(const std::function<void(Engine::AudioSource&)>& action,
                                const SoundManagerTracks* track) {
    // A copy: the action may free sounds, which leave the list.
    const std::vector<Sound> started = m_sounds;
    for (const Sound& sound : started) {
        // Resolved just before use, since an earlier action may have destroyed this source.
        Engine::AudioSource* source = sound.Source.Get();
        if (source != nullptr && (track == nullptr || sound.Track == *track)) {
            action(*source);
        }
    }
}

void SoundManager::PauseAllSounds() {
    Record("PauseAllSounds");
    ForEachSound([](Engine::AudioSource& source) {
        // Objects that are switched off are left alone, here and in the two calls below.
        if (source.IsActiveAndEnabled()) {
            source.Pause();
        }
    });
}

void SoundManager::PlayAllSounds() {
    Record("PlayAllSounds");
    ForEachSound([](Engine::AudioSource& source) {
        if (source.IsActiveAndEnabled()) {
            // A paused source goes on from where it was; one that is not paused gets a plain Play.
            source.IsPaused() ? source.UnPause() : source.Play();
        }
    });
}

void SoundManager::StopAllSounds() {
    ForEachSound([](Engine::AudioSource& source) {
        if (source.IsActiveAndEnabled()) {
            source.Stop();
        }
    });
}

void SoundManager::FreeAllSounds() {
    Record("FreeAllSounds");
    ForEachSound([this](Engine::AudioSource& source) { FreeSound(source); });
    // Also removes records whose source no longer exists, which ForEachSound skips.
    m_sounds.clear();
}

void SoundManager::FreeAllSoundsButPersistent() {
    // Works on a copy because FreeSound erases from m_sounds. ForEachSound does not fit here: it
    // hands over the source alone, without the Persistent flag.
    const std::vector<Sound> started = m_sounds;
    for (const Sound& sound : started) {
        if (Engine::AudioSource* source = sound.Source.Get();
            source != nullptr && !sound.Persistent) {
            FreeSound(*source);
        }
    }
}

void SoundManager::PauseTrack(SoundManagerTracks track) {
    // Unlike PauseAllSounds, the track calls do not check that the source is active.
    ForEachSound([](Engine::AudioSource& source) { source.Pause(); }, &track);
}

void SoundManager::PlayTrack(SoundManagerTracks track) {
    ForEachSound(
        [](Engine::AudioSource& source) { source.IsPaused() ? source.UnPause() : source.Play(); },
        &track);
}

void SoundManager::StopTrack(SoundManagerTracks track) {
    ForEachSound([](Engine::AudioSource& source) { source.Stop(); }, &track);
}

void SoundManager::FreeTrack(SoundManagerTracks track) {
    ForEachSound(
        [this](Engine::AudioSource& source) {
            // The object is deactivated even for a source outside the pool, whereas FreeSound
            // would leave that one active.
            ForgetSource(source);
            source.Stop();
            source.GetGameObject().SetActive(false);
        },
        &track);
}

// Applies a mute, unmute or volume change through the settings, then refreshes the stored volumes
// and saves them if AutoSave is on. The volume argument matters for SetVolume alone.
void SoundManager::ControlTrack(SoundManagerTracks track, ControlTrackModes trackMode,
                                float volume) {
    if (!settingsInfo) {
        return;
    }
    SoundManagerSettingsInfo& info = *settingsInfo;
    SoundManagerSettings::Track fields = info.Settings.Of(track);
    switch (trackMode) {
    case ControlTrackModes::Mute:
        // Must be read before the volume drops to 0, or the muted level would be kept as the one
        // to restore. If the mixer has no such parameter, 0 decibels is kept.
        fields.mutedVolume = info.TargetAudioMixer().GetFloat(fields.parameter).value_or(0.0f);
        fields.on = false;
        info.SetTrackVolume(track, 0.0f);
        break;
    case ControlTrackModes::Unmute:
        fields.on = true;
        // The kept value is in decibels; the track takes a normalised volume.
        info.SetTrackVolume(track,
                            SoundManagerSettingsInfo::MixerVolumeToNormalized(fields.mutedVolume));
        break;
    case ControlTrackModes::SetVolume:
        info.SetTrackVolume(track, volume);
        break;
    }
    // Comes before the save, so that the volumes are read back first.
    info.GetTrackVolumes();
    if (info.Settings.AutoSave) {
        info.SaveSoundSettings();
    }
}

void SoundManager::MuteTrack(SoundManagerTracks track) {
    // The call is recorded even when there are no settings to change.
    Record(std::string("MuteTrack ") + TrackName(track));
    ControlTrack(track, ControlTrackModes::Mute, 0.0f);
}

void SoundManager::UnmuteTrack(SoundManagerTracks track) {
    Record(std::string("UnmuteTrack ") + TrackName(track));
    ControlTrack(track, ControlTrackModes::Unmute, 0.0f);
}

void SoundManager::SetVolumeTrack(SoundManagerTracks track, float volume) {
    Record(std::string("SetVolumeTrack ") + TrackName(track));
    ControlTrack(track, ControlTrackModes::SetVolume, volume);
}

bool SoundManager::IsTrackOn(SoundManagerTracks track) const {
    // Without settings there is nothing to switch a track off.
    return !settingsInfo || settingsInfo->Settings.Of(track).on;
}

float SoundManager::TrackVolume(SoundManagerTracks track) const {
    return settingsInfo ? settingsInfo->Settings.Of(track).volume
                        : SoundManagerSettingsInfo::DefaultVolume;
}

void SoundManager::SaveTrackSettings() {
    if (settingsInfo) {
        settingsInfo->SaveSoundSettings();
    }
}

void SoundManager::FadeTrack(SoundManagerTracks track, float duration, float initialVolume,
                             float finalVolume, Engine::Ease ease) {
    if (!settingsInfo) {
        return;
    }
    // Both tween functions share this value, and it lives as long as they do. The fade therefore
    // starts at initialVolume, whatever the track's present volume is.
    auto value = std::make_shared<float>(initialVolume);
    Engine::TweenSystem::Of(GetEngine())
        .To([value] { return *value; },
            [self = Engine::Handle<SoundManager>(this), value, track](float v) {
                *value = v;
                if (SoundManager* manager = self.Get(); manager && manager->settingsInfo) {
                    manager->settingsInfo->SetTrackVolume(track, v);
                }
            },
            finalVolume, duration)
        .Easing(ease)
        .UseRealTime()
        .BindTo(*this);
}

void SoundManager::FadeAudioSource(Engine::AudioSource& source, float duration, float initialVolume,
                                   float finalVolume, Engine::Ease ease,
                                   std::function<void()> onFadeComplete) {
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    // Ends an earlier fade on this source, so that two tweens do not write its volume in turn. It
    // has to precede the new tween, which carries the same tag.
    tweens.KillByTarget(&source);
    // Set before the tween is made, because the tween reads its value from the source's volume.
    source.volume = initialVolume;
    const Engine::Handle<Engine::AudioSource> handle(&source);
    Engine::Tween fade = tweens
                             .To([handle] { return handle ? handle->volume : 0.0f; },
                                 [handle](float v) {
                                     if (Engine::AudioSource* alive = handle.Get()) {
                                         alive->volume = v;
                                     }
                                 },
                                 finalVolume, duration)
                             .Easing(ease)
                             .UseRealTime()
                             .Tag(&source)
                             .BindTo(source);
    if (onFadeComplete) {
        fade.OnComplete(std::move(onFadeComplete));
    }
}

void SoundManager::FadeOutAudioSource(Engine::AudioSource& source, float duration,
                                      SoundControlMode mode, Engine::Ease ease) {
    const Engine::Handle<Engine::AudioSource> handle(&source);
    // Starts from the present volume, so the fade begins without a jump, and the mode is applied
    // once it completes.
    FadeAudioSource(source, duration, source.volume, 0.0f, ease,
                    [self = Engine::Handle<SoundManager>(this), handle, mode] {
                        SoundManager* manager = self.Get();
                        Engine::AudioSource* alive = handle.Get();
                        // Either may have been destroyed while the fade ran.
                        if (manager == nullptr || alive == nullptr) {
                            return;
                        }
                        switch (mode) {
                        case SoundControlMode::Stop:
                            manager->StopSound(*alive);
                            break;
                        case SoundControlMode::Free:
                            manager->FreeSound(*alive);
                            break;
                        case SoundControlMode::Pause:
                            manager->PauseSound(*alive);
                            break;
                        case SoundControlMode::None:
                            // The source stays as it is, at volume 0.
                            break;
                        }
                    });
}

void SoundManager::MuteAllSounds(bool mute) {
    StartRoutine(MuteAllSoundsRoutine(0.0f, mute));
}

Engine::Routine SoundManager::MuteAllSoundsRoutine(float delay, bool mute) {
    // With no delay the routine goes straight to the mute without waiting.
    if (delay > 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    // Acts on the sounds registered when the wait is over, not on those present when it began.
    ForEachSound([mute](Engine::AudioSource& source) { source.mute = mute; });
}

// Gives the first registered sound with this ID. Plays that set no ID share 0, so a caller needs
// its own number to find a particular one. The result is also null when the source was destroyed
// and Update has not yet removed the record.
Engine::AudioSource* SoundManager::FindByID(std::int32_t ID) const {
    const auto found =
        std::find_if(m_sounds.begin(), m_sounds.end(), [ID](const Sound& s) { return s.ID == ID; });
    return found != m_sounds.end() ? found->Source.Get() : nullptr;
}

const SoundInfo* SoundManager::FindKey(std::string_view name) const {
    const SoundInfo* found = soundLibrary ? soundLibrary->Find(name) : nullptr;
    // The null is passed on to PlaySound, which then plays nothing.
    if (found == nullptr) {
        Engine::Log::Warning("Key " + std::string(name) +
                             " has not been found in selected sound library");
    }
    return found;
}

void SoundManager::PlaySfxQueue(const SoundInfo* sound, std::int32_t index, float minInterval,
                                float maxInterval) {
    // While the queue for this index exists the sound just waits its turn, and the intervals given
    // now are ignored in favour of those it was created with.
    if (const auto found = m_sfxQueues.find(index); found != m_sfxQueues.end()) {
        found->second.sfxQueue.push_back(sound);
        return;
    }
    SoundQueue& queue = m_sfxQueues[index];
    queue.key = index;
    queue.minDuration = minInterval;
    queue.maxDuration = maxInterval;
    // The first sound plays at once; the queue exists to space out those that follow.
    PlaySound(sound);
}

void SoundManager::PlaySound(std::string_view soundName) {
    // Recorded before the lookup, so listeners also see requests for unknown names.
    Record("PlaySound " + std::string(soundName));
    PlaySound(FindKey(soundName));
}

void SoundManager::PlayUISound(std::string_view soundKey, float volumeMultiplier,
                               float pitchMultiplier) {
    Record("PlayUISound " + std::string(soundKey));
    PlaySound(FindKey(soundKey), volumeMultiplier, pitchMultiplier);
}

void SoundManager::PlaySound(std::string_view soundKey, const PlaySoundOptions& options,
                             float volumeMultiplier, float pitchMultiplier) {
    // The " 3D" mark follows from the spatial blend, so a partly spatial sound carries it too.
    Record("PlaySound " + std::string(soundKey) + (options.SpatialBlend > 0.0f ? " 3D" : ""));
    PlaySound(FindKey(soundKey), options, volumeMultiplier, pitchMultiplier);
}

AudioSourceId SoundManager::PlaySoundAt(std::string_view soundName, Engine::Vector3 location,
                                        AudioSourceId recycle, float volumeMultiplier,
                                        float pitchMultiplier) {
    Record("PlaySoundAt " + std::string(soundName));
    PlaySoundOptions options = PlaySoundOptions::ThreeDimensional();
    options.Location = location;
    // The caller's earlier source is reused only if it lies outside the pool. A pooled one may
    // have gone to another sound since, so a fresh source is requested instead, as it is for an id
    // that is not found.
    if (Engine::AudioSource* own = Engine::AudioSystem::Of(GetEngine()).FindSource(recycle);
        own != nullptr && !m_pool.Contains(*own)) {
        options.RecycleAudioSource = own;
    }
    const Engine::AudioSource* source =
        PlaySound(FindKey(soundName), options, volumeMultiplier, pitchMultiplier);
    // An id of 0 tells the caller that nothing was played.
    return source != nullptr ? source->Id() : AudioSourceId{0};
}

void SoundManager::FadeAudioSource(AudioSourceId source, float toVolume, float duration,
                                   Engine::Ease ease, std::function<void()> onComplete) {
    Record("FadeAudioSource " + std::to_string(source));
    Engine::AudioSource* found = Engine::AudioSystem::Of(GetEngine()).FindSource(source);
    if (found == nullptr) {
        // Nothing to fade: whoever waits on the fade goes on at once.
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Continues from the present volume and replaces a fade already running on the source.
    FadeAudioSource(*found, duration, found->volume, toVolume, ease, std::move(onComplete));
}

void SoundManager::StopAudioSourceFades(AudioSourceId source) {
    Record("StopAudioSourceFades " + std::to_string(source));
    if (Engine::AudioSource* found = Engine::AudioSystem::Of(GetEngine()).FindSource(source)) {
        // Works because FadeAudioSource tags its tweens with the source; the volume stays where
        // the fade left it.
        Engine::TweenSystem::Of(GetEngine()).KillByTarget(found);
    }
}

// Puts the looping theme on the given object as a source of its own. It is neither pooled nor
// registered in m_sounds, so the bulk calls and scene loads do not stop it. Returns null when
// there is no manager, library, theme or clip.
Engine::AudioSource* AddGameTheme(Engine::GameObject& object) {
    SoundManager* manager = SoundManager::singleton();
    const SoundInfo* theme = manager != nullptr && manager->soundLibrary
                                 ? manager->soundLibrary->Find(GameThemeName)
                                 : nullptr;
    if (theme == nullptr || !theme->clip) {
        return nullptr;
    }
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.clip = theme->clip;
    source.loop = true;
    source.volume = theme->volume.y;
    // Routed to the music group so that the Music track's volume and mute apply to the theme.
    if (manager->settingsInfo) {
        source.outputGroup = manager->settingsInfo->MusicAudioMixerGroup;
    }
    source.Play();
    return &source;
}

} // namespace Tovel

#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/audio/audio_pool.h"
#include "game/audio/play_sound_options.h"
#include "game/audio/sound_info.h"
#include "game/audio/sound_manager_settings.h"
#include "game/audio/sound_player.h"
#include "game/data/singleton.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovel {

// The library sounds that gameplay plays by name, filled from the library at start-up.
struct SoundKeys {
    struct Sfx {
        static inline const SoundInfo* Footstep = nullptr;
        static inline const SoundInfo* Bop = nullptr;
        static inline const SoundInfo* WaterSplash = nullptr;
    };
    struct UI {
        static inline const SoundInfo* ClaimBtn = nullptr;
        static inline const SoundInfo* CashIn = nullptr;
        static inline const SoundInfo* Collect = nullptr;
        static inline const SoundInfo* FinishTask = nullptr;
        static inline const SoundInfo* TileUnlock = nullptr;
        static inline const SoundInfo* UpgradeBtn = nullptr;
        static inline const SoundInfo* ClickBtn = nullptr;
        static inline const SoundInfo* CurrencyGain = nullptr;
        static inline const SoundInfo* CollectBetter = nullptr;
        static inline const SoundInfo* SwooshOpen = nullptr;
        static inline const SoundInfo* SwooshClose = nullptr;
        static inline const SoundInfo* CurrencyReceived = nullptr;
    };
    // Each key's name and slot, in lookup order.
    struct Entry {
        const char* name;
        const SoundInfo** slot;
    };
    static const std::vector<Entry>& All();
    static void ResetClassState();
};

// The game's one sound player, kept across scene loads: plays library sounds on pooled sources
// routed to the four mixer tracks, remembers the sounds it started so it can pause, resume,
// stop, mute or free them (all, or per track), and sets the track volumes through the mixer,
// kept in "sound.settings". While it lives it is the game's sound player (Sounds::Player()).
class SoundManager final : public SingletonPersistent<SoundManager>, public ISoundPlayer {
public:
    enum class ControlTrackModes : std::int32_t { Mute = 0, Unmute = 1, SetVolume = 2 };
    enum class SoundControlMode : std::int32_t { Stop = 0, Free = 1, Pause = 2, None = 3 };

    // One started sound.
    struct Sound {
        std::int32_t ID = 0;
        SoundManagerTracks Track = SoundManagerTracks::Sfx;
        Engine::Handle<Engine::AudioSource> Source;
        bool Persistent = false;
        bool operator==(const Sound&) const = default;
    };

    struct SoundQueue {
        std::deque<const SoundInfo*> sfxQueue;
        std::int32_t key = 0;
        float minDuration = 0.0f;
        float maxDuration = 0.0f;
        float currentDuration = 0.0f;
        float totalDuration = 0.0f;
    };

    // Without a library every key stays empty; without settings the tracks are not routed.
    explicit SoundManager(std::shared_ptr<const SoundLibrairyInfo> library,
                          bool useSettings = true);

    bool m_logWarnings = false;
    std::shared_ptr<const SoundLibrairyInfo> soundLibrary;
    std::unique_ptr<SoundManagerSettingsInfo> settingsInfo;
    std::int32_t AudioSourcePoolSize = 10;
    bool PoolCanExpand = true;

    // Every call the game makes on it as its sound player, described in a line ("PlayUISound
    // ClickBtn"), for logs and tests.
    static inline Engine::Event<const std::string&> onPlayerCall;

    // The registered manager, or null (never creates one).
    static SoundManager* singleton() { return s_singleton.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeSoundManager();

    // Plays a clip with every value from the options; returns the source used, or null.
    Engine::AudioSource* PlaySound(const AudioClipRef& clip, const PlaySoundOptions& options);
    Engine::AudioSource* PlaySound(const SoundInfo* soundInfo, float volumeMultiplier = 1.0f,
                                   float pitchMultiplier = 1.0f);
    Engine::AudioSource* PlaySound(const SoundInfo* soundInfo,
                                   Engine::AudioSource& specificAudioSourceToKeep,
                                   float volumeMultiplier = 1.0f, float pitchMultiplier = 1.0f);
    Engine::AudioSource* PlaySound(const SoundInfo* soundInfo, const PlaySoundOptions& options,
                                   float volumeMultiplier = 1.0f, float pitchMultiplier = 1.0f);

    void PauseSound(Engine::AudioSource& source) { source.Pause(); }
    void ResumeSound(Engine::AudioSource& source) { source.UnPause(); }
    void StopSound(Engine::AudioSource& source) { source.Stop(); }
    void FreeSound(Engine::AudioSource& source);

    void MuteTrack(SoundManagerTracks track) override;
    void UnmuteTrack(SoundManagerTracks track) override;
    void SetVolumeTrack(SoundManagerTracks track, float volume) override;
    bool IsTrackOn(SoundManagerTracks track) const override;
    float TrackVolume(SoundManagerTracks track) const override;
    void SaveTrackSettings() override;
    void PauseTrack(SoundManagerTracks track);
    void PlayTrack(SoundManagerTracks track);
    void StopTrack(SoundManagerTracks track);
    void FreeTrack(SoundManagerTracks track);
    void ControlTrack(SoundManagerTracks track, ControlTrackModes trackMode, float volume);
    void FadeTrack(SoundManagerTracks track, float duration, float initialVolume, float finalVolume,
                   Engine::Ease ease);
    void FadeAudioSource(Engine::AudioSource& source, float duration, float initialVolume,
                         float finalVolume, Engine::Ease ease,
                         std::function<void()> onFadeComplete);
    void FadeOutAudioSource(Engine::AudioSource& source, float duration, SoundControlMode mode,
                            Engine::Ease ease);
    void MuteAllSounds(bool mute);
    Engine::Routine MuteAllSoundsRoutine(float delay, bool mute);
    void PauseAllSounds() override;
    void PlayAllSounds();
    void StopAllSounds();
    void FreeAllSounds() override;
    void FreeAllSoundsButPersistent();
    Engine::AudioSource* FindByID(std::int32_t ID) const;
    // The first library sound of that name, or null with a warning.
    const SoundInfo* FindKey(std::string_view name) const;
    void PlaySfxQueue(const SoundInfo* sound, std::int32_t index, float minInterval,
                      float maxInterval);

    // As the game's sound player.
    void PlaySound(std::string_view soundName) override;
    // A three-dimensional effect at `location`. A pooled source goes back to the pool when its
    // sound ends and may serve another by then, so only a source of the caller's own is reused.
    AudioSourceId PlaySoundAt(std::string_view soundName, Engine::Vector3 location,
                              AudioSourceId recycle, float volumeMultiplier,
                              float pitchMultiplier) override;
    void PlayUISound(std::string_view soundKey, float volumeMultiplier,
                     float pitchMultiplier) override;
    void PlaySound(std::string_view soundKey, const PlaySoundOptions& options,
                   float volumeMultiplier, float pitchMultiplier) override;
    void ResumeAllSounds() override { PlayAllSounds(); }
    void FadeAudioSource(AudioSourceId source, float toVolume, float duration, Engine::Ease ease,
                         std::function<void()> onComplete) override;
    void StopAudioSourceFades(AudioSourceId source) override;

    const std::vector<Sound>& sounds() const { return m_sounds; }
    const AudioPool& pool() const { return m_pool; }
    const std::map<std::int32_t, SoundQueue>& sfxQueueDictionary() const { return m_sfxQueues; }

private:
    void LookUpKeys();
    void ForgetSource(const Engine::AudioSource& source);
    void ForEachSound(const std::function<void(Engine::AudioSource&)>& action,
                      const SoundManagerTracks* track = nullptr);
    // The source's play count, bumped by each play so a timer of an earlier play lets it be.
    std::uint32_t NextPlayOf(const Engine::AudioSource& source);
    void Record(std::string line) const;

    AudioPool m_pool;
    Engine::Handle<Engine::GameObject> m_tempAudioSourceObject;
    std::vector<Sound> m_sounds;
    std::map<std::int32_t, SoundQueue> m_sfxQueues;
    std::unordered_map<std::uint32_t, std::uint32_t> m_plays;
    Engine::Connection m_sceneLoaded;
    bool m_useSettings;

    static inline Engine::Handle<SoundManager> s_singleton;
};

// Puts the theme music on the object: a looping source of the library's theme on the Music
// track, playing from now. Null without a sound manager or a theme in its library.
Engine::AudioSource* AddGameTheme(Engine::GameObject& object);

} // namespace Tovel

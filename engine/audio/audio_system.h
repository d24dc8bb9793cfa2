#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_system.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

class AudioListener;
class AudioSource;
class Engine;

// The engine's sound: its sources, the listener, the mixer, and the backend the voices go to
// (a NullAudioBackend until a window installs its device). Once a frame, after the routines and
// tweens, it advances every source on real time and sends the backend what changed.
class AudioSystem final : public IEngineSystem {
public:
    AudioSystem() = default;
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio system, added on first use.
    static AudioSystem& Of(Engine& engine);

    // Not owned: the caller keeps it alive while installed and puts back the null backend
    // (nullptr) before destroying it. The sources playing go on on the new backend.
    void SetBackend(IAudioBackend* backend);
    IAudioBackend& Backend() const { return *m_backend; }

    AudioMixer& Mixer() { return m_mixer; }
    const AudioMixer& Mixer() const { return m_mixer; }

    // The enabled source with that id, or null.
    AudioSource* FindSource(std::uint32_t id) const;

    // Advances the sources by the real time of the frame and sends the changes.
    void OnAfterRoutines(Engine& engine) override;

private:
    // What the source sounds like now: its gains with the mixer, distance and panning.
    VoiceParams ParamsOf(const AudioSource& source) const;

    friend class AudioSource;
    friend class AudioListener;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void StopVoice(AudioSource& source);
    void SetListener(AudioListener* listener);
    void ClearListener(const AudioListener& listener);
    void Advance(AudioSource& source, double delta);

    NullAudioBackend m_nullBackend;
    IAudioBackend* m_backend = &m_nullBackend;
    AudioMixer m_mixer;
    std::vector<AudioSource*> m_sources;
    Handle<AudioListener> m_listener;
    std::vector<VoiceCommand> m_commands;
};

} // namespace Tovel::Engine

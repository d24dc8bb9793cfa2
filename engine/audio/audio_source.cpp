/*
 * Keeps the playback state of a source. Starting and pausing only change state and flags, which
 * the audio system reads at its next update, while stopping also asks the system to end the voice.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

#include <cmath>

namespace Tovel::Engine {

namespace {

std::uint32_t NextSourceId() {
    static std::uint32_t last = 0;
    return ++last;
}

} // namespace

AudioSource::AudioSource() : m_id(NextSourceId()) {}

void AudioSource::Play() {
    m_state = State::Playing;
    m_time = 0.0;
    m_delay = 0.0;
    m_startVoice = true;
}

void AudioSource::PlayDelayed(float seconds) {
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    if (m_system != nullptr) {
        // A waiting source sends no commands, so a voice still sounding has to be ended here.
        m_system->StopVoice(*this);
    }
    m_state = State::Waiting;
    m_time = 0.0;
    m_delay = seconds;
    m_startVoice = false;
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    m_time = 0.0;
    m_startVoice = false;
    if (m_system != nullptr) {
        m_system->StopVoice(*this);
    }
}

void AudioSource::Pause() {
    if (IsPlaying()) {
        // Remembered so that a source paused during its delay goes back to waiting with the rest
        // of the delay intact.
        m_beforePause = m_state;
        m_state = State::Paused;
    }
}

void AudioSource::UnPause() {
    if (m_state == State::Paused) {
        m_state = m_beforePause;
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Of(GetEngine()).Register(*this);
}

void AudioSource::OnDisable() {
    Stop();
    if (m_system != nullptr) {
        m_system->Unregister(*this);
    }
}

void AudioListener::OnEnable() {
    AudioSystem::Of(GetEngine()).SetListener(this);
}

void AudioListener::OnDisable() {
    // Looked up without AudioSystem::Of, which would create a system just to clear it.
    if (AudioSystem* system = GetEngine().GetSystem<AudioSystem>()) {
        system->ClearListener(*this);
    }
}

} // namespace Tovel::Engine

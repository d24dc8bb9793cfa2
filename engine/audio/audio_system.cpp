/*
 * Turns the state of the registered sources into voice commands, once a frame. For each source the
 * clock advances first, then a Start or Update with fresh parameters is queued, and the whole
 * batch goes to the backend in one call. Stops are queued when they happen and leave with the next
 * batch. Sources are held by raw pointer, so they must unregister before they go away.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

namespace {

// Level for a distance. With a minimum of 1 and a maximum of 5, a distance of 3 gives 0.5 on the
// linear curve and 1/3 on the logarithmic one.
float Attenuation(const AudioSource& source, float distance) {
    // The floor keeps the logarithmic quotient from becoming 0 / 0, and raising the maximum to at
    // least the minimum keeps the clamp range valid.
    const float minDistance = std::max(source.minDistance, 0.001f);
    const float maxDistance = std::max(source.maxDistance, minDistance);
    if (source.rolloffMode == AudioRolloff::Linear) {
        // With no span between the distances the division below would be by zero, so the curve
        // becomes a step.
        if (maxDistance <= minDistance) {
            return distance <= minDistance ? 1.0f : 0.0f;
        }
        return 1.0f - Maths::Clamp01((distance - minDistance) / (maxDistance - minDistance));
    }
    // Past the maximum distance the sound stays at the level it has there.
    return minDistance / Maths::Clamp(distance, minDistance, maxDistance);
}

} // namespace

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* system = engine.GetSystem<AudioSystem>()) {
        return *system;
    }
    return engine.AddSystem<AudioSystem>();
}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : m_sources) {
        // Sources can outlive the system, and a null pointer tells their Stop and OnDisable not to
        // call it.
        source->m_system = nullptr;
    }
}

void AudioSystem::SetBackend(IAudioBackend* backend) {
    IAudioBackend* next = backend != nullptr ? backend : &m_nullBackend;
    if (next == m_backend) {
        return;
    }
    const VoiceCommand stopAll = VoiceCommand::Of(VoiceCommand::Kind::StopAll, 0);
    // Sent at once instead of queued, because the queue is delivered to whichever backend is
    // current at the next update.
    m_backend->Apply({&stopAll, 1});
    m_backend = next;
    for (AudioSource* source : m_sources) {
        source->m_voiceLive = false;
        // The new backend has no voices, so playing and paused sources start again from their
        // current time: one that is 2 s in resumes there. Waiting sources need nothing, as they
        // start when their delay ends.
        source->m_startVoice = source->m_state == AudioSource::State::Playing ||
                               source->m_state == AudioSource::State::Paused;
    }
}

AudioSource* AudioSystem::FindSource(std::uint32_t id) const {
    const auto found = std::find_if(m_sources.begin(), m_sources.end(),
                                    [id](const AudioSource* s) { return s->Id() == id; });
    return found != m_sources.end() ? *found : nullptr;
}

void AudioSystem::Register(AudioSource& source) {
    if (source.m_system == nullptr) {
        source.m_system = this;
        m_sources.push_back(&source);
    }
}

void AudioSystem::Unregister(AudioSource& source) {
    StopVoice(source);
    std::erase(m_sources, &source);
    source.m_system = nullptr;
}

void AudioSystem::StopVoice(AudioSource& source) {
    if (source.m_voiceLive) {
        source.m_voiceLive = false;
        // The command carries the id and not the source, so it can still be sent after the source
        // has unregistered.
        m_commands.push_back(VoiceCommand::Of(VoiceCommand::Kind::Stop, source.Id()));
    }
}

void AudioSystem::SetListener(AudioListener* listener) {
    m_listener = listener;
}

void AudioSystem::ClearListener(const AudioListener& listener) {
    // If another listener was enabled later, disabling the earlier one must not remove it.
    if (m_listener.Get() == &listener) {
        m_listener.Reset();
    }
}

VoiceParams AudioSystem::ParamsOf(const AudioSource& source) const {
    // Muting only sets the gain to 0; the voice and its clock run on, so unmuting comes back at
    // the right place.
    const float gain =
        source.mute ? 0.0f
                    : Maths::Clamp(source.volume, 0.0f, 1.0f) * m_mixer.Gain(source.outputGroup);
    const float blend = Maths::Clamp01(source.spatialBlend);
    float pan = Maths::Clamp(source.panStereo, -1.0f, 1.0f);
    float attenuation = 1.0f;
    if (blend > 0.0f) {
        // With no listener, sounds are heard from the origin with the default right-hand
        // direction.
        Vector3 listenerPosition{};
        Vector3 listenerRight = Vector3::Right();
        if (const AudioListener* listener = m_listener.Get()) {
            listenerPosition = listener->GetTransform().GetPosition();
            listenerRight = listener->GetTransform().GetRight();
        }
        const Vector3 offset = source.GetTransform().GetPosition() - listenerPosition;
        const float distance = offset.Magnitude();
        // Projects the direction to the source onto the listener's right: 1 is fully right, 0 is
        // ahead or behind. At almost no distance there is no direction, so the sound is centred.
        const float heardPan =
            distance > 1e-4f
                ? Maths::Clamp(Vector3::Dot(offset / distance, listenerRight), -1.0f, 1.0f)
                : 0.0f;
        // Blends between flat and positioned: an attenuation of 0.2 at a blend of 0.5 gives 0.6.
        attenuation = 1.0f + (Attenuation(source, distance) - 1.0f) * blend;
        pan += (heardPan - pan) * blend;
    }
    VoiceParams params;
    // Panning lowers the far side and leaves the near one at full: a pan of 0.5 gives left 0.5 and
    // right 1.
    params.gainLeft = gain * attenuation * std::min(1.0f, 1.0f - pan);
    params.gainRight = gain * attenuation * std::min(1.0f, 1.0f + pan);
    params.pitch = source.pitch;
    params.loop = source.loop;
    // Pausing reaches the backend through this flag, which is why paused sources keep sending
    // updates.
    params.paused = source.m_state != AudioSource::State::Playing;
    return params;
}

void AudioSystem::Advance(AudioSource& source, double delta) {
    using State = AudioSource::State;
    if (source.m_state == State::Waiting) {
        source.m_delay -= delta;
        if (source.m_delay <= 0.0) {
            source.m_state = State::Playing;
            // Any time by which the frame overran the delay is dropped, so the clip starts at its
            // beginning.
            source.m_time = 0.0;
            source.m_startVoice = true;
        }
        return;
    }
    // While a start is pending the time stands still, so the Start command carries the intended
    // position.
    if (source.m_state != State::Playing || source.m_startVoice) {
        return;
    }
    const double length = source.clip ? source.clip->Length() : 0.0;
    // A zero, negative or non-finite pitch moves the clock at normal speed.
    const double pitch = std::isfinite(source.pitch) && source.pitch > 0.0f ? source.pitch : 1.0;
    source.m_time += delta * pitch;
    if (source.m_time < length) {
        return;
    }
    if (source.loop && length > 0.0) {
        // Keeps the overshoot, even across several loops: 2.1 s into a 2 s clip becomes 0.1 s.
        source.m_time = std::fmod(source.m_time, length);
        return;
    }
    // Reached at the end of the clip, or when a started source has lost its clip. This also queues
    // the voice's Stop.
    source.Stop();
}

void AudioSystem::OnAfterRoutines(Engine& engine) {
    const double delta = engine.GetTime().GetUnscaledDeltaTime();
    for (AudioSource* source : m_sources) {
        Advance(*source, delta);
        const bool sounding = source->m_state == AudioSource::State::Playing ||
                              source->m_state == AudioSource::State::Paused;
        // Without a clip the pending start stays set, so a source told to play begins once it is
        // given one.
        if (!sounding || !source->clip) {
            continue;
        }
        VoiceCommand command = VoiceCommand::Of(source->m_startVoice ? VoiceCommand::Kind::Start
                                                                     : VoiceCommand::Kind::Update,
                                                source->Id());
        if (source->m_startVoice) {
            command.clip = source->clip;
            command.startSeconds = source->m_time;
            source->m_startVoice = false;
            source->m_voiceLive = true;
        }
        command.params = ParamsOf(*source);
        m_commands.push_back(std::move(command));
    }
    // Stops queued since the last frame are sent even when nothing is sounding.
    if (!m_commands.empty()) {
        m_backend->Apply(m_commands);
        // The backend gets a view of this queue, so it has to finish with the commands before
        // Apply returns.
        m_commands.clear();
    }
}

} // namespace Tovel::Engine

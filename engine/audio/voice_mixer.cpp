/*
 * Keeps a fixed pool of voice slots and turns them into stereo blocks. Apply edits the slots from
 * commands, and Render adds each active one into a zeroed buffer, then clamps the sum. An update
 * only sets a voice's target; the gains reach it during the next block, while a stop silences its
 * slot at once.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

namespace {

// NaN passes through std::clamp, and a single such voice would turn the whole mixed block into
// NaN.
float CleanGain(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 0.0f;
}

// A speed that is zero, negative or not finite falls back to normal, so the position only ever
// moves forward.
float CleanPitch(float pitch) {
    return std::isfinite(pitch) && pitch > 0.0f ? std::clamp(pitch, 0.01f, 8.0f) : 1.0f;
}

} // namespace

VoiceMixer::VoiceMixer(int sampleRate, int maxVoices)
    : m_rate(std::max(sampleRate, 1)), m_voices(static_cast<std::size_t>(std::max(maxVoices, 1))) {}

VoiceMixer::Voice* VoiceMixer::Find(std::uint32_t id) {
    const auto found = std::find_if(m_voices.begin(), m_voices.end(),
                                    [id](const Voice& v) { return v.active && v.id == id; });
    return found != m_voices.end() ? &*found : nullptr;
}

void VoiceMixer::Start(const VoiceCommand& command) {
    if (!command.clip || command.clip->Empty()) {
        return;
    }
    // A voice still playing keeps its slot and its present gains, so a restart ramps from the
    // level being heard.
    Voice* voice = Find(command.voice);
    if (voice == nullptr) {
        const auto free = std::find_if(m_voices.begin(), m_voices.end(),
                                       [](const Voice& v) { return !v.active; });
        if (free == m_voices.end()) {
            return;
        }
        voice = &*free;
        // A new voice rises from silence over its first block instead of starting with a step.
        voice->gainLeft = 0.0f;
        voice->gainRight = 0.0f;
    }
    voice->clip = command.clip;
    voice->id = command.voice;
    voice->active = true;
    voice->target = command.params;
    // A 22050 Hz clip rendered at 44100 Hz steps 0.5 samples per frame.
    voice->step = static_cast<double>(command.clip->sampleRate) / m_rate;
    const double start = std::isfinite(command.startSeconds) ? command.startSeconds : 0.0;
    // A start beyond the end is left as it is: rendering wraps it for a loop and ends the voice
    // otherwise.
    voice->position = std::max(0.0, start) * command.clip->sampleRate;
}

void VoiceMixer::Apply(std::span<const VoiceCommand> commands) {
    for (const VoiceCommand& command : commands) {
        switch (command.kind) {
        case VoiceCommand::Kind::Start:
            Start(command);
            break;
        case VoiceCommand::Kind::Update:
            if (Voice* voice = Find(command.voice)) {
                voice->target = command.params;
            }
            break;
        case VoiceCommand::Kind::Stop:
            if (Voice* voice = Find(command.voice)) {
                voice->active = false;
                voice->clip.reset();
            }
            break;
        case VoiceCommand::Kind::StopAll:
            for (Voice& voice : m_voices) {
                voice.active = false;
                voice.clip.reset();
            }
            break;
        }
    }
}

int VoiceMixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

void VoiceMixer::RenderVoice(Voice& voice, float* stereo, int frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const auto count = static_cast<double>(samples.size());
    const bool paused = voice.target.paused;
    // A pause fades out over one block, then holds the voice where it is.
    if (paused && voice.gainLeft == 0.0f && voice.gainRight == 0.0f) {
        // Returning before the position moves lets a resumed voice go on from the same sample,
        // rising from silence.
        return;
    }
    const float toLeft = paused ? 0.0f : CleanGain(voice.target.gainLeft);
    const float toRight = paused ? 0.0f : CleanGain(voice.target.gainRight);
    // Stepping before use makes the last frame land on the target: 0 to 1 over 4 frames gives
    // 0.25, 0.5, 0.75, 1.
    const float stepLeft = (toLeft - voice.gainLeft) / static_cast<float>(frames);
    const float stepRight = (toRight - voice.gainRight) / static_cast<float>(frames);
    const double step = voice.step * CleanPitch(voice.target.pitch);
    float left = voice.gainLeft;
    float right = voice.gainRight;
    for (int f = 0; f < frames; ++f) {
        left += stepLeft;
        right += stepRight;
        // Interpolation reads sample i + 1, so playback ends one short of the count.
        if (voice.position >= count - 1.0) {
            // A one-sample loop would have length 0, and fmod would return NaN.
            if (!voice.target.loop || count < 2.0) {
                // The clip is not released here, which keeps a possible deallocation out of
                // rendering.
                voice.active = false;
                break;
            }
            // The overshoot is kept so the loop holds its timing: with 5 samples, 4.3 wraps to 0.3
            // and 9.5 to 1.5.
            voice.position = std::fmod(voice.position - (count - 1.0), count - 1.0);
        }
        const auto i = static_cast<std::size_t>(voice.position);
        const auto t = static_cast<float>(voice.position - static_cast<double>(i));
        const float s = samples[i] + (samples[i + 1] - samples[i]) * t;
        stereo[2 * f] += s * left;
        stereo[2 * f + 1] += s * right;
        voice.position += step;
    }
    voice.gainLeft = toLeft;
    voice.gainRight = toRight;
}

void VoiceMixer::Render(float* stereo, int frames) {
    // The gain ramps divide by the frame count.
    if (frames <= 0) {
        return;
    }
    std::fill(stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    for (Voice& voice : m_voices) {
        if (voice.active) {
            RenderVoice(voice, stereo, frames);
        }
    }
    for (int k = 0; k < 2 * frames; ++k) {
        stereo[k] = std::clamp(stereo[k], -1.0f, 1.0f);
    }
}

} // namespace Tovel::Engine

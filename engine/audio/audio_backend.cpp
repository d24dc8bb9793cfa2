/*
 * Implements two backends that need no sound device: one only tracks which voice ids are active,
 * the other pulls samples from a mixer when asked.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

void NullAudioBackend::Apply(std::span<const VoiceCommand> commands) {
    for (const VoiceCommand& command : commands) {
        const auto playing = std::find(m_active.begin(), m_active.end(), command.voice);
        switch (command.kind) {
        case VoiceCommand::Kind::Start:
            ++m_starts;
            // Restarting an active voice counts as another start but adds no second entry, so one
            // Stop is enough to remove it.
            if (playing == m_active.end()) {
                m_active.push_back(command.voice);
            }
            break;
        case VoiceCommand::Kind::Stop:
            if (playing != m_active.end()) {
                m_active.erase(playing);
            }
            break;
        case VoiceCommand::Kind::StopAll:
            m_active.clear();
            break;
        case VoiceCommand::Kind::Update:
            break;
        }
    }
}

std::vector<float> OfflineAudioBackend::Render(int frames) {
    // Two floats per frame, for left and right; a negative count gives an empty buffer.
    std::vector<float> out(2 * static_cast<std::size_t>(std::max(frames, 0)));
    m_mixer.Render(out.data(), std::max(frames, 0));
    return out;
}

std::vector<float> OfflineAudioBackend::RenderSeconds(double seconds) {
    const double frames = std::isfinite(seconds) ? seconds * SampleRate() : 0.0;
    // At 48000 Hz half a second becomes 24000 frames, and the result is held to one hour.
    return Render(static_cast<int>(std::clamp(std::llround(frames), 0LL, 3600LL * SampleRate())));
}

} // namespace Tovel::Engine

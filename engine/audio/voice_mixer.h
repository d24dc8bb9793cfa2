#pragma once

#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Tovel::Engine {

// How one voice sounds right now: the gains of the two channels (volume, mixer groups, distance
// and panning already folded in), the playback speed and whether it loops or holds.
struct VoiceParams {
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

// What the game side asks of the voices, applied in order. A voice is named by the id of the
// source that plays it.
struct VoiceCommand {
    enum class Kind : std::uint8_t { Start, Update, Stop, StopAll };
    Kind kind = Kind::Update;
    std::uint32_t voice = 0;
    // Start only: the clip and where in it to begin, in seconds.
    std::shared_ptr<const AudioClip> clip;
    double startSeconds = 0.0;
    VoiceParams params;

    static VoiceCommand Of(Kind kind, std::uint32_t voice) {
        VoiceCommand command;
        command.kind = kind;
        command.voice = voice;
        return command;
    }
};

// Mixes mono clips into interleaved stereo at a fixed rate. Gains move to their new values over
// one rendered block, so volume changes and fades do not click. Nothing allocates while
// rendering, so it can run on an audio thread (the caller keeps the commands and the rendering
// apart, by a lock or by running both on one thread).
class VoiceMixer {
public:
    explicit VoiceMixer(int sampleRate, int maxVoices = 32);

    int SampleRate() const { return m_rate; }
    // A start with no free voice is dropped; one for a voice already playing restarts it.
    void Apply(std::span<const VoiceCommand> commands);
    // Writes `frames` stereo frames (2 × frames floats), clamped to -1..1.
    void Render(float* stereo, int frames);
    int ActiveVoices() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in clip samples
        double step = 1.0;     // clip samples per output frame
        VoiceParams target;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        std::uint32_t id = 0;
        bool active = false;
    };

    Voice* Find(std::uint32_t id);
    void Start(const VoiceCommand& command);
    void RenderVoice(Voice& voice, float* stereo, int frames);

    int m_rate;
    std::vector<Voice> m_voices;
};

} // namespace Tovel::Engine

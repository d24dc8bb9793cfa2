#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

namespace Tovel::Engine {

class Engine;

// Where the engine's sounds go: a NullAudioBackend until a window installs its device.
class AudioSystem final : public IEngineSystem {
public:
    // The engine's audio system, added on first use.
    static AudioSystem& Of(Engine& engine);

    // Not owned: the caller keeps it alive while installed and puts back the null backend
    // (nullptr) before destroying it.
    void SetBackend(IAudioBackend* backend) {
        m_backend = backend != nullptr ? backend : &m_nullBackend;
    }
    IAudioBackend& Backend() const { return *m_backend; }

private:
    NullAudioBackend m_nullBackend;
    IAudioBackend* m_backend = &m_nullBackend;
};

} // namespace Tovel::Engine

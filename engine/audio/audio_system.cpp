#include "engine/audio/audio_system.h"

#include "engine/core/engine.h"

namespace Tovel::Engine {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* system = engine.GetSystem<AudioSystem>()) {
        return *system;
    }
    return engine.AddSystem<AudioSystem>();
}

} // namespace Tovel::Engine

#pragma once

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/platform/platform.h"

namespace Tovel::Engine {

// Puts the run's platform services on the engine, so any component reaches them through the
// engine it lives in. It has no per-frame work.
class PlatformSystem final : public IEngineSystem {
public:
    explicit PlatformSystem(PlatformSettings settings) : m_platform(std::move(settings)) {}

    Platform& GetPlatform() { return m_platform; }

    // The engine's platform; one made with default settings when the engine has none yet.
    static Platform& Of(Engine& engine) {
        if (auto* system = engine.GetSystem<PlatformSystem>()) {
            return system->m_platform;
        }
        return engine.AddSystem<PlatformSystem>(PlatformSettings{}).m_platform;
    }

private:
    Platform m_platform;
};

} // namespace Tovel::Engine

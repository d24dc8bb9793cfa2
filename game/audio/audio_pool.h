#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <functional>
#include <vector>

namespace Tovel {

// The sound manager's reusable sources, one per scene object "AudioSourcePool_<n>". A source is
// free while its object is inactive.
class AudioPool {
public:
    void FillAudioSourcePool(int poolSize, Engine::GameObject& parent);
    // Waits `duration` seconds of real time, then deactivates the object, unless `stillOwner`
    // says the source has been handed to another play meanwhile.
    static Engine::Routine AutoDisableAudioSource(float duration,
                                                  Engine::Handle<Engine::GameObject> targetObject,
                                                  std::function<bool()> stillOwner);
    // The first free source, activated; with none free and `poolCanExpand`, a new one.
    Engine::AudioSource* GetAvailableAudioSource(bool poolCanExpand, Engine::GameObject& parent);
    // Stops a pooled source and frees it; false when it is not one of the pool's.
    bool FreeSound(Engine::AudioSource& sourceToStop);

    bool Contains(const Engine::AudioSource& source) const;
    const std::vector<Engine::Handle<Engine::AudioSource>>& Sources() const { return m_pool; }

private:
    Engine::AudioSource& AddSource(Engine::GameObject& parent);

    std::vector<Engine::Handle<Engine::AudioSource>> m_pool;
};

} // namespace Tovel

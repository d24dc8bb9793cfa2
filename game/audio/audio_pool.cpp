/*
 * Keeps a list of audio sources and uses each object's active flag as the record of whether it is
 * taken. GetAvailableAudioSource claims a source by activating its object; FreeSound or the
 * AutoDisableAudioSource timer gives it back by deactivating it. A source that is claimed and
 * never deactivated stays out of circulation.
 */
#include "game/audio/audio_pool.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <string>

namespace Tovel {

Engine::AudioSource& AudioPool::AddSource(Engine::GameObject& parent) {
    // The size is read before the append, so names count up from 0.
    Engine::GameObject& object =
        parent.CreateChild("AudioSourcePool_" + std::to_string(m_pool.size()));
    object.SetActive(false);
    Engine::AudioSource& source = object.AddComponent<Engine::AudioSource>();
    m_pool.emplace_back(&source);
    return source;
}

void AudioPool::FillAudioSourcePool(int poolSize, Engine::GameObject& parent) {
    // A pool that is large enough is kept, otherwise it is rebuilt whole: with 4 sources, a
    // request for 3 changes nothing, while 10 destroys the 4 and creates 10.
    if (poolSize < 1 || m_pool.size() >= static_cast<std::size_t>(poolSize)) {
        return;
    }
    for (const Engine::Handle<Engine::AudioSource>& source : m_pool) {
        if (Engine::AudioSource* alive = source.Get()) {
            Engine::Destroy(alive->GetGameObject());
        }
    }
    m_pool.clear();
    for (int i = 0; i < poolSize; ++i) {
        AddSource(parent);
    }
}

Engine::Routine AudioPool::AutoDisableAudioSource(float duration,
                                                  Engine::Handle<Engine::GameObject> targetObject,
                                                  std::function<bool()> stillOwner) {
    co_await Engine::WaitRealtime{duration};
    Engine::GameObject* object = targetObject.Get();
    // The object may have been destroyed during the wait. An empty stillOwner counts as consent.
    if (object != nullptr && (!stillOwner || stillOwner())) {
        object->SetActive(false);
    }
}

Engine::AudioSource* AudioPool::GetAvailableAudioSource(bool poolCanExpand,
                                                        Engine::GameObject& parent) {
    for (const Engine::Handle<Engine::AudioSource>& handle : m_pool) {
        Engine::AudioSource* source = handle.Get();
        // Handles of destroyed sources stay in the list and are passed over.
        if (source != nullptr && !source->GetGameObject().IsActiveSelf()) {
            source->GetGameObject().SetActive(true);
            return source;
        }
    }
    if (!poolCanExpand) {
        return nullptr;
    }
    Engine::AudioSource& source = AddSource(parent);
    source.GetGameObject().SetActive(true);
    return &source;
}

bool AudioPool::Contains(const Engine::AudioSource& source) const {
    return std::any_of(m_pool.begin(), m_pool.end(),
                       [&source](const auto& handle) { return handle.Get() == &source; });
}

bool AudioPool::FreeSound(Engine::AudioSource& sourceToStop) {
    if (!Contains(sourceToStop)) {
        return false;
    }
    sourceToStop.Stop();
    sourceToStop.GetGameObject().SetActive(false);
    return true;
}

} // namespace Tovel

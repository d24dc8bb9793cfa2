/*
 * Queues callbacks until the flag is set and runs later ones at once; draining leaves the flag
 * alone, so registrations made meanwhile still queue.
 */
#include "game/data/initialized_callbacks.h"

#include "engine/core/log.h"

#include <exception>
#include <utility>

namespace Tovel {

void InitializedCallbacks::Register(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    if (m_initialized) {
        callback();
    } else {
        m_queue.push_back(std::move(callback));
    }
}

void InitializedCallbacks::RunQueued() {
    while (!m_queue.empty()) {
        // Taking the batch out first keeps this iteration valid when a callback registers another,
        // which the next pass runs.
        const std::vector<std::function<void()>> callbacks = std::exchange(m_queue, {});
        for (const std::function<void()>& callback : callbacks) {
            // A std::exception ends only its own callback; the rest still run.
            try {
                callback();
            } catch (const std::exception& e) {
                Engine::Log::Error(m_owner + " - initialised callback failed: " + e.what());
            }
        }
    }
}

void InitializedCallbacks::Reset() {
    m_initialized = false;
    m_queue.clear();
}

} // namespace Tovel

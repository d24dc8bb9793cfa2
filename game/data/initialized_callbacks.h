#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tovel {

// The "call me once you are initialised" list of a data object: a callback registered before
// initialisation waits in the queue, one registered after runs at once. Running the queue drains
// it until it stays empty, so a callback registered from inside another one runs too, once.
class InitializedCallbacks {
public:
    // `owner` names the data object in the message logged when a callback throws.
    explicit InitializedCallbacks(std::string owner) : m_owner(std::move(owner)) {}

    bool IsInitialized() const { return m_initialized; }
    void SetInitialized(bool initialized) { m_initialized = initialized; }

    // A missing callback is ignored.
    void Register(std::function<void()> callback);
    // Runs every queued callback in registration order; one that throws is logged and the
    // others still run.
    void RunQueued();
    // Back to not initialised with an empty queue (test fixtures).
    void Reset();

private:
    std::string m_owner;
    bool m_initialized = false;
    std::vector<std::function<void()>> m_queue;
};

} // namespace Tovel

#pragma once

#include "engine/core/event.h"

namespace Tovel {

// Starts the social / attribution services and tells the application manager when they are
// ready; the rest of the start-up waits for that.
class APublisherInterface {
public:
    virtual ~APublisherInterface() = default;
    // The base reports ready at once.
    virtual void Initialize() { onInitialised.Raise(); }

    Engine::Event<> onInitialised;
};

// The game's publisher: initialises the attribution service, reports the app's activation to it
// once it is ready, then reports ready. The attribution service here is local and ready at once.
class SorvikPublisherInterface final : public APublisherInterface {
public:
    void Initialize() override;
    bool IsActivationReported() const { return m_activationReported; }

private:
    bool m_activationReported = false;
};

} // namespace Tovel

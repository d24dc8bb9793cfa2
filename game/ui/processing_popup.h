#pragma once

#include "engine/core/component.h"

#include <string>
#include <utility>

namespace Tovel::UI {

// The busy overlay shown while an ad loads. Outside the popup queue: the UI manager activates
// and deactivates its scene object directly.
class ProcessingPopup : public Engine::Component {
public:
    void SetMessage(std::string message) { m_message = std::move(message); }
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

} // namespace Tovel::UI

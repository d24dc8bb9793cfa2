#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

#include <string>

namespace Tovel::UI {

// The busy overlay shown while an ad loads. Outside the popup queue: the UI manager activates
// and deactivates its scene object directly.
class ProcessingPopup : public Engine::Component {
public:
    void SetMessageLabel(Engine::Label* label) { m_message = label; }
    void SetProcessIndicator(Engine::GameObject* spinner) { m_processIndicator = spinner; }
    Engine::GameObject* processIndicator() const { return m_processIndicator.Get(); }

    // Shown on the label when one is authored.
    void SetMessage(std::string message);
    const std::string& message() const { return m_text; }

private:
    Engine::Handle<Engine::Label> m_message;
    Engine::Handle<Engine::GameObject> m_processIndicator;
    std::string m_text;
};

} // namespace Tovel::UI

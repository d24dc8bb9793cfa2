#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Tovel::UI {

// A label and a value shown together ("Speed" "12 km/h").
class UILabelledValue : public Engine::Component {
public:
    Engine::Handle<Engine::Label> m_label;
    Engine::Handle<Engine::Label> m_value;

    void SetLabel(std::string text);
    void SetValue(std::string text);
    // Shows or hides the object.
    void SetActive(bool isActive);
};

} // namespace Tovel::UI

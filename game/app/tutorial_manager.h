#pragma once

#include "engine/core/component.h"
#include "engine/core/template.h"

#include <string>

namespace Tovel {

// The component at the root of the tutorial that the game manager starts for a new player; the
// tutorial's content hangs under it.
class TutorialManager : public Engine::Component {
public:
    // The tutorial named by the registry. The tutorial's content is authored later; for now the
    // template is its root with this component.
    static Engine::Template TemplateNamed(const std::string& templateName);
};

} // namespace Tovel

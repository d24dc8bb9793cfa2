#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel {

// One item of a carried pile: the root of the model that the stack template builds, with its
// renderer.
class CurrencyModel : public Engine::Component {
public:
    Engine::Handle<Engine::Component> meshRenderer;
};

} // namespace Tovel

#pragma once

#include "engine/core/call_registry.h"

namespace Tovel {

class ReflectionHelper {
public:
    // Calls each named operation of `target` in list order; names its class does not offer
    // (through its GetCallRegistry()) are skipped without a message.
    template <Engine::CallableByName T, typename Names>
    static void CallReflectionFunctions(T& target, const Names& functionNames) {
        Engine::CallReflectionFunctions(target, functionNames);
    }
};

} // namespace Tovel

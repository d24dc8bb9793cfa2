#pragma once

#include "engine/core/call_registry.h"

#include <concepts>
#include <span>
#include <string>

namespace Tovel {

// A class whose operations authored lists may name provides
// `static const Engine::CallRegistry<T>& ReflectionCalls()`; inherited operations it offers are
// registered there too.
template <typename T>
concept HasReflectionCalls = requires {
    { T::ReflectionCalls() } -> std::convertible_to<const Engine::CallRegistry<T>&>;
};

class ReflectionHelper {
public:
    // Calls each named operation of `target` in list order; names it does not offer are skipped
    // without a message.
    template <HasReflectionCalls T>
    static void CallReflectionFunctions(T& target, std::span<const std::string> functionNames) {
        T::ReflectionCalls().CallAll(target, functionNames);
    }
};

} // namespace Tovel

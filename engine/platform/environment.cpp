/*
 * Wraps getenv as a lookup function.
 */
#include "engine/platform/environment.h"

#include <cstdlib>

namespace Tovel::Engine {

EnvironmentLookup SystemEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // The name is copied because getenv needs a terminated string, which a view need not be.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

} // namespace Tovel::Engine

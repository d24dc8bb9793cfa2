/*
 * Builds an environment lookup backed by a fixed map, for tests.
 */
#pragma once

#include "engine/platform/environment.h"

#include <map>
#include <string>

namespace Tovel::Engine::Testing {

// An environment with exactly the given variables.
inline EnvironmentLookup FakeEnvironment(std::map<std::string, std::string, std::less<>> vars) {
    // The lookup owns the map, so it can outlive the caller's argument.
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        const auto found = vars.find(name);
        if (found == vars.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

} // namespace Tovel::Engine::Testing

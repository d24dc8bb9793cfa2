#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovel::Engine {

// Reads an environment variable; nullopt when it is not set. Passed in rather than read directly
// so that tests can describe a machine without touching the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvironmentLookup SystemEnvironment();

} // namespace Tovel::Engine

#pragma once

#include <string_view>

namespace Tovel::Engine {

// The application's version text, as the build names it (e.g. "0.1.0").
std::string_view ApplicationVersion();
// The product's name, as shown to the player's system (notification channel name...).
std::string_view ProductName();

} // namespace Tovel::Engine

#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

namespace Tovel::Frontend {

// The size in pixels of the X11 window behind an SDL window, as the display server has it;
// nothing when the window is not an X11 one (or the build has no X11). Apart from window.cpp
// because the X11 headers define names such as None and Window.
std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window);

} // namespace Tovel::Frontend

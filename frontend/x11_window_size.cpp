/*
 * Asks the X server itself for the size of the window SDL made. It gives nothing when the build
 * has no X11, SDL runs on another window system, or the query fails or reports a zero side.
 */
#include "frontend/x11_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(TOVEL_WITH_X11)
#include <X11/Xlib.h>
#endif

namespace Tovel::Frontend {

std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window) {
#if defined(TOVEL_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                     &border, &depth) == 0 ||
        width == 0 || height == 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace Tovel::Frontend

/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL's events into calls on the engine's
 * input objects and paces the frames. PumpEvents drains the event queue through Pump and
 * HandleEvent, and PaceFrame sleeps when vsync does not do the waiting. Pointer positions are fed
 * in drawable pixels counted from the bottom left, so they rest on m_drawableSize, which
 * RefreshDrawableSize renews after size events and fullscreen switches. The destructor also cleans
 * up when Open stops halfway.
 */
#include "frontend/window.h"

#include "engine/core/log.h"
#include "frontend/x11_window_size.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace Tovel::Frontend {
namespace {

using Engine::Key;

// A variable set to an empty string counts as unset.
bool Has(const char* variable) {
    const char* v = std::getenv(variable);
    return v != nullptr && v[0] != '\0';
}

// Goes by keycode, so the keyboard layout decides which key is W. On false the key is left
// untouched and HandleEvent drops the event.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_LEFT:
        key = Key::LeftArrow;
        return true;
    case SDLK_RIGHT:
        key = Key::RightArrow;
        return true;
    case SDLK_UP:
        key = Key::UpArrow;
        return true;
    case SDLK_DOWN:
        key = Key::DownArrow;
        return true;
    case SDLK_w:
        key = Key::W;
        return true;
    case SDLK_a:
        key = Key::A;
        return true;
    case SDLK_s:
        key = Key::S;
        return true;
    case SDLK_d:
        key = Key::D;
        return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // Android's back button arrives as this key
        key = Key::Escape;
        return true;
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Enter;
        return true;
    case SDLK_F11:
        key = Key::F11;
        return true;
    case SDLK_F9:
        key = Key::F9;
        return true;
    case SDLK_F10:
        key = Key::F10;
        return true;
    default:
        return false;
    }
}

bool MapButton(Uint8 button, Engine::GamepadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = Engine::GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = Engine::GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = Engine::GamepadButton::Start;
        return true;
    default:
        return false;
    }
}

} // namespace

WindowOpenResult Window::Open(const WindowSettings& settings) {
    WindowOpenResult result;
    if (!Has("DISPLAY") && !Has("WAYLAND_DISPLAY")) {
        result.error = WindowError::NoDisplay;
        result.message = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return result;
    }
    // On X11 the context is a GLX one where the driver can make ES contexts with it (SDL takes
    // EGL where it cannot): a software renderer presents a GLX frame through shared memory, an
    // EGL one through the display server's socket.
    // Touches arrive as finger events; the mouse copies SDL makes of them would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The same doubling the other way round: a mouse would also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        result.error = WindowError::NoDisplay;
        result.message = std::string("no display (") + SDL_GetError() + ")";
        // No Window exists yet whose destructor would do this.
        SDL_Quit();
        return result;
    }
    // SDL chooses the window's pixel format by these attributes, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Shadows darken each pixel once however many casters cover it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // From here an early return runs the destructor, which skips a null window or context and ends
    // with SDL_Quit.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    w->m_window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (w->m_window == nullptr) {
        result.error = WindowError::NoDisplay;
        result.message = std::string("no window (") + SDL_GetError() + ")";
        return result;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (w->m_context == nullptr) {
        result.error = WindowError::ContextFailed;
        result.message = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return result;
    }
    // The swap interval applies to the current context, so this has to follow
    // SDL_GL_CreateContext, which makes the new one current.
    w->SetVSync(settings.vsync);
    w->SetTargetFrameRate(settings.targetFrameRate);
    w->SetFullscreen(settings.fullscreen);
    // SetFullscreen measures the surface only when its switch succeeds, so the size is taken here
    // in either case.
    w->RefreshDrawableSize();
    w->m_lastFrame = std::chrono::steady_clock::now();
    result.window = std::move(w);
    return result;
}

Window::~Window() {
    // Pads, context and window all need SDL running, and the context goes before the window it was
    // made for.
    for (SDL_GameController* pad : m_gamepads) {
        SDL_GameControllerClose(pad);
    }
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    SDL_Quit();
}

bool Window::PumpEvents(Engine::Input& input) {
    input.NewFrame();
    return Pump(input);
}

bool Window::PumpEvents(Engine::InputSystem& input) {
    return Pump(input);
}

// One body serves both input types; a Feed needs FeedScreenSize and the Feed calls made in
// HandleEvent. A quit event does not stop the loop: the rest of the queue is still handled before
// false is returned.
template <typename Feed>
bool Window::Pump(Feed& input) {
    input.FeedScreenSize(DrawableSize());
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            open = false;
        }
        HandleEvent(e, input);
    }
    // A size event or F11 in the loop may have changed the drawable, so its size is fed again.
    input.FeedScreenSize(DrawableSize());
    return open;
}

template <typename Feed>
void Window::HandleEvent(const SDL_Event& e, Feed& input) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key{};
        if (!MapKey(e.key.keysym.sym, key)) {
            return;
        }
        const bool down = e.type == SDL_KEYDOWN;
        // A held key keeps sending key-downs; without the repeat test a held F11 would switch back
        // and forth. The key itself is fed on either way.
        if (down && key == Key::F11 && e.key.repeat == 0) {
            SetFullscreen(!m_fullscreen);
        }
        input.FeedKey(key, down);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
        // The mouse is pointer 0 and counts only while its left button is held. m_mouseDown keeps
        // presses and releases paired, so a release whose press was already ended by a focus loss
        // is dropped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            m_mouseDown = true;
            input.FeedPointerDown(0, MouseToPixels(e.button.x, e.button.y));
        }
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown) {
            input.FeedPointerMove(0, MouseToPixels(e.motion.x, e.motion.y));
        }
        return;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            m_mouseDown) {
            m_mouseDown = false;
            input.FeedPointerUp(0, MouseToPixels(e.button.x, e.button.y));
        }
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Engine::Vector2 size = DrawableSize();
        // SDL gives finger positions as fractions from the top left: on a 1920 by 1080 surface
        // (0.5, 0.25) becomes (960, 810).
        const Engine::Vector2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
        const int id = FingerToId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) {
            return;
        }
        if (e.type == SDL_FINGERDOWN) {
            input.FeedPointerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            input.FeedPointerMove(id, p);
        } else {
            input.FeedPointerUp(id, p);
            m_fingers[static_cast<std::size_t>(id - 1)] = -1;
        }
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenGamepad(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseGamepad(e.cdevice.which);
        // A removed pad sends no more axis events, so a stick held at that moment would stay
        // deflected.
        input.FeedGamepadStick({});
        return;
    case SDL_CONTROLLERAXISMOTION: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
        if (pad == nullptr) {
            return;
        }
        // Both axes are read on each axis event, since the event names just one and the feed takes
        // the whole stick.
        const auto axis = [&](SDL_GameControllerAxis a) {
            return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
        };
        // SDL's stick y grows downwards; the engine's grows up.
        input.FeedGamepadStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Engine::GamepadButton b{};
        if (MapButton(e.cbutton.button, b)) {
            input.FeedGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            RefreshDrawableSize();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_hasFocus = false;
            // The releases may go to another window from here on, so whatever is held is let go
            // now. Later moves of these fingers find no slot and are ignored until a new press.
            m_mouseDown = false;
            std::fill(m_fingers.begin(), m_fingers.end(), -1);
            input.FeedReleaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_hasFocus = true;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            m_minimized = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                   e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
            m_minimized = false;
        }
        return;
    default:
        return;
    }
}

Engine::Vector2 Window::MouseToPixels(int x, int y) const {
    // Window points to pixels by SDL's own ratio (high-DPI screens), flipped on the surface.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const Engine::Vector2 sdl = SdlDrawableSize();
    // With a 1280 by 720 window on a 2560 by 1440 surface both ratios are 2, so a click at (100,
    // 50) becomes (200, 1340).
    const float sx = sdl.x / static_cast<float>(std::max(ww, 1));
    const float sy = sdl.y / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, DrawableSize().y - static_cast<float>(y) * sy};
}

// Turns SDL's finger ids into small pointer ids: slot index plus one, as 0 is the mouse. A new
// finger takes the first slot holding -1, or adds one: when the first of two fingers lifts, the
// next to land gets id 1 again. Without `create` an unknown finger gives -1.
int Window::FingerToId(long long fingerId, bool create) {
    for (std::size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i] == fingerId) {
            return static_cast<int>(i) + 1;
        }
    }
    if (!create) {
        return -1;
    }
    const auto freeSlot = std::find(m_fingers.begin(), m_fingers.end(), -1);
    if (freeSlot != m_fingers.end()) {
        *freeSlot = fingerId;
        return static_cast<int>(freeSlot - m_fingers.begin()) + 1;
    }
    m_fingers.push_back(fingerId);
    return static_cast<int>(m_fingers.size());
}

void Window::OpenGamepad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        m_gamepads.push_back(pad);
    }
}

void Window::CloseGamepad(int instanceId) {
    // Null for a pad that is not open; m_gamepads holds no nulls, so nothing is closed then.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId);
    const auto it = std::find(m_gamepads.begin(), m_gamepads.end(), pad);
    if (it != m_gamepads.end()) {
        SDL_GameControllerClose(*it);
        m_gamepads.erase(it);
    }
}

int Window::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    // Scales 0..1 to 0..65535 and cuts the fraction off: 0.5 gives 32767. NaN has to become 0
    // first, because clamp lets it through and its conversion to an integer is undefined;
    // infinities become 0 too.
    const auto strength = [](float v) {
        return static_cast<Uint16>(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 65535.0f);
    };
    int rumbled = 0;
    for (SDL_GameController* pad : m_gamepads) {
        if (SDL_GameControllerRumble(pad, strength(lowFrequency), strength(highFrequency),
                                     static_cast<Uint32>(std::max(milliseconds, 0))) == 0) {
            ++rumbled;
        }
    }
    return rumbled;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void Window::PaceFrame() {
    const auto now = std::chrono::steady_clock::now();
    // m_vsync is set only when the driver accepted it. The time is still noted, so that sleeping
    // starts from a recent frame if vsync is turned off.
    if (m_vsync || m_targetFrameRate <= 0) {
        m_lastFrame = now;
        return;
    }
    const auto due = m_lastFrame + std::chrono::nanoseconds(1'000'000'000LL / m_targetFrameRate);
    if (due > now) {
        std::this_thread::sleep_until(due);
        // Counting from the due time keeps late wake-ups from adding up: at 60 frames a second the
        // step is 16,666,666 ns, and waking 1 ms late makes the next wait 1 ms shorter.
        m_lastFrame = due;
    } else {
        m_lastFrame = now; // late: start counting again rather than rushing to catch up
    }
}

void Window::SetFullscreen(bool fullscreen) {
    // On failure m_fullscreen keeps its value, so the next F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    RefreshDrawableSize();
}

bool Window::SetVSync(bool vsync) {
    // If the driver refuses an interval of 1, m_vsync stays false, the caller gets false and
    // PaceFrame sleeps to the target rate instead.
    m_vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return m_vsync == vsync;
}

void Window::RefreshDrawableSize() {
    // The surface the context draws into is the truth: without a window manager a fullscreen
    // switch changes SDL's idea of the window's size, but not the window.
    const EGLDisplay display = eglGetCurrentDisplay();
    // A GLX context has no current EGL surface, so the X11 window is asked next and SDL's own
    // figure comes last. An EGL size of zero is passed over in the same way.
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
        eglQuerySurface(display, surface, EGL_WIDTH, &w) == EGL_TRUE &&
        eglQuerySurface(display, surface, EGL_HEIGHT, &h) == EGL_TRUE && w > 0 && h > 0) {
        m_drawableSize = {static_cast<float>(w), static_cast<float>(h)};
    } else if (const auto x11 = X11WindowSize(m_window)) {
        m_drawableSize = {static_cast<float>(x11->first), static_cast<float>(x11->second)};
    } else {
        m_drawableSize = SdlDrawableSize();
    }
}

Engine::Vector2 Window::SdlDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

} // namespace Tovel::Frontend

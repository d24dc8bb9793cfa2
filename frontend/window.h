#pragma once

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/vector.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace Tovel::Frontend {

struct WindowSettings {
    std::string title = "tovel";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second to hold when vertical sync is off; 0 runs as fast as it can.
    int targetFrameRate = 60;
};

enum class WindowError {
    None,
    NoDisplay,     // nothing to show a window on: the caller should suggest --headless
    ContextFailed, // a display, but no OpenGL ES 3.0 context on it
};

class Window;

struct WindowOpenResult {
    std::unique_ptr<Window> window;
    WindowError error = WindowError::None;
    std::string message; // what went wrong, for the user
};

// The SDL window with its OpenGL ES 3.0 context, and the event pump that turns SDL events into
// the engine's input state. One per process; it must outlive the renderer drawing into it.
class Window {
public:
    static WindowOpenResult Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts the input's new frame and feeds it this frame's events. F11 toggles fullscreen
    // here. False once the user asked to close the window.
    bool PumpEvents(Engine::Input& input);
    // The same for the engine's input system, which starts its own frames and applies the
    // events at the next frame's input step.
    bool PumpEvents(Engine::InputSystem& input);
    // Presents the frame.
    void SwapBuffers();
    // Rumbles every open gamepad that can: motor strengths 0..1, for that many milliseconds.
    // Returns how many pads took it.
    int Rumble(float lowFrequency, float highFrequency, int milliseconds);
    // Waits out the rest of the frame time when a target frame rate applies (vertical sync
    // off); call once per frame after presenting.
    void PaceFrame();

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return m_fullscreen; }
    // False when the driver refused (the setting is then off).
    bool SetVSync(bool vsync);
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps > 0 ? fps : 0; }
    // The window has the keyboard focus (as it is taken to have until told otherwise).
    bool HasFocus() const { return m_hasFocus; }
    // Out of the focus or minimised: the application's pause.
    bool Backgrounded() const { return !m_hasFocus || m_minimized; }
    // Drawable size in pixels (may exceed the window's size on high-density screens).
    Engine::Vector2 DrawableSize() const { return m_drawableSize; }

private:
    Window() = default;
    // Feed is Engine::Input or Engine::InputSystem: both take the same Feed calls.
    template <typename Feed>
    bool Pump(Feed& input);
    template <typename Feed>
    void HandleEvent(const SDL_Event& e, Feed& input);
    Engine::Vector2 MouseToPixels(int x, int y) const;
    // Asks the drawing surface for its size: a round trip to the display server, so only when
    // the window may have changed.
    void RefreshDrawableSize();
    // The drawable size as SDL reports it (from the window's size).
    Engine::Vector2 SdlDrawableSize() const;
    int FingerToId(long long fingerId, bool create);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId);

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::vector<SDL_GameController*> m_gamepads;
    std::vector<long long> m_fingers; // SDL finger id per touch id - 1 (touch 0 is the mouse)
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_mouseDown = false;
    bool m_hasFocus = true;
    bool m_minimized = false;
    int m_targetFrameRate = 0;
    Engine::Vector2 m_drawableSize;
    std::chrono::steady_clock::time_point m_lastFrame;
};

} // namespace Tovel::Frontend

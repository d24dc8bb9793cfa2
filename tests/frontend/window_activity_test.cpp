#include "engine/input/input.h"
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Tovel::Frontend {
namespace {

using WindowActivity = Smoke::SmallScreenTest;

// Losing the focus or being minimised is the application's pause; regaining the focus or being
// restored its resume.
TEST_F(WindowActivity, LosingTheFocusOrBeingMinimisedBackgroundsTheWindow) {
    if (!IsChild()) {
        return;
    }
    Window& window = GetWindow();
    Engine::Input input;
    // Whatever the display server says about the new window first, then only the test's events.
    window.PumpEvents(input);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const struct {
        SDL_WindowEventID event;
        bool focus;
        bool backgrounded;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false}, {SDL_WINDOWEVENT_FOCUS_LOST, false, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false}, {SDL_WINDOWEVENT_MINIMIZED, true, true},
        {SDL_WINDOWEVENT_RESTORED, true, false},     {SDL_WINDOWEVENT_MINIMIZED, true, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, false, true},   {SDL_WINDOWEVENT_MAXIMIZED, false, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.event));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(step.event);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        EXPECT_TRUE(window.PumpEvents(input));
        EXPECT_EQ(window.HasFocus(), step.focus);
        EXPECT_EQ(window.Backgrounded(), step.backgrounded);
    }
}

} // namespace
} // namespace Tovel::Frontend

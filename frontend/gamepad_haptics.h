#pragma once

#include "game/audio/haptics.h"

namespace Tovel::Frontend {

class Window;

// The window's haptics: each haptic type as a rumble of the open gamepads, strong and long for
// heavy impacts, a light tick for a selection. Silent while switched off. The window must
// outlive it.
class GamepadHaptics final : public IHapticsLibrary {
public:
    explicit GamepadHaptics(Window& window) : m_window(window) {}

    struct Rumble {
        float low;
        float high;
        int milliseconds;
    };
    static Rumble RumbleOf(HapticType type);

    void Play(HapticType type) override;
    void SetHapticsActive(bool active) override { m_active = active; }
    bool IsHapticsActive() const override { return m_active; }

private:
    Window& m_window;
    bool m_active = true;
};

} // namespace Tovel::Frontend

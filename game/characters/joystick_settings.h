#pragma once

#include "engine/core/event.h"

#include <functional>

namespace Tovel {

// The saved joystick settings (`isJoystickVisible`, `joystickIsDynamic`) as the joystick and the
// input manager read them. The game data service owns the values: the application points the
// two readers at it and raises onJoystickTypeUpdated from the service's event of that name.
// Until then both read false. Class-wide; tests call Reset().
class JoystickSettings {
public:
    static bool isJoystickVisible() { return s_isJoystickVisible && s_isJoystickVisible(); }
    static bool joystickIsDynamic() { return s_joystickIsDynamic && s_joystickIsDynamic(); }
    static void SetReaders(std::function<bool()> isJoystickVisible,
                           std::function<bool()> joystickIsDynamic) {
        s_isJoystickVisible = std::move(isJoystickVisible);
        s_joystickIsDynamic = std::move(joystickIsDynamic);
    }

    static inline Engine::Event<> onJoystickTypeUpdated;

    static void Reset() {
        s_isJoystickVisible = nullptr;
        s_joystickIsDynamic = nullptr;
        onJoystickTypeUpdated.Clear();
    }

private:
    static inline std::function<bool()> s_isJoystickVisible;
    static inline std::function<bool()> s_joystickIsDynamic;
};

} // namespace Tovel

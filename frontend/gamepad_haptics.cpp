/*
 * Plays haptic types as gamepad rumble: Play looks up a fixed pair of strengths and a length in
 * RumbleOf and hands them to the window.
 */
#include "frontend/gamepad_haptics.h"

#include "frontend/window.h"

namespace Tovel::Frontend {

GamepadHaptics::Rumble GamepadHaptics::RumbleOf(HapticType type) {
    switch (type) {
    case HapticType::Selection:
        return {0.0f, 0.25f, 20};
    case HapticType::Success:
        return {0.3f, 0.6f, 120};
    case HapticType::Warning:
        return {0.5f, 0.4f, 150};
    case HapticType::Failure:
        return {0.8f, 0.3f, 220};
    case HapticType::LightImpact:
        return {0.15f, 0.35f, 35};
    case HapticType::MediumImpact:
        return {0.4f, 0.5f, 50};
    case HapticType::HeavyImpact:
        return {0.8f, 0.7f, 70};
    case HapticType::RigidImpact:
        return {0.2f, 0.9f, 30};
    case HapticType::SoftImpact:
        return {0.35f, 0.1f, 60};
    case HapticType::None:
        // None leaves the switch and gets a length of zero, which Play takes as nothing to play; a
        // value outside the enum ends the same way.
        break;
    }
    return {0.0f, 0.0f, 0};
}

void GamepadHaptics::Play(HapticType type) {
    const Rumble rumble = RumbleOf(type);
    if (m_active && rumble.milliseconds > 0) {
        m_window.Rumble(rumble.low, rumble.high, rumble.milliseconds);
    }
}

} // namespace Tovel::Frontend

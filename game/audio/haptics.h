#pragma once

#include "game/data/haptic_type.h"

#include <memory>

namespace Tovel {

// The device's haptics library: plays a haptic of the fixed set, with a global on/off switch.
// Haptics played while switched off are silent.
class IHapticsLibrary {
public:
    virtual ~IHapticsLibrary() = default;
    virtual void Play(HapticType type) = 0;
    virtual void SetHapticsActive(bool active) = 0;
    virtual bool IsHapticsActive() const = 0;
};

// The library the game plays through. Without a device (headless, a desktop without a gamepad)
// it counts what it would have played, which is also what tests read.
class Haptics {
public:
    static IHapticsLibrary& Library();
    // Installs a device's library (the window's gamepad rumble, a test double); null restores
    // the built-in silent one.
    static void SetLibrary(std::unique_ptr<IHapticsLibrary> library);
};

// The built-in library: no device, it only keeps count (the headless log), of what it would
// have played and of what its switch (or the type None) kept silent.
class SilentHaptics final : public IHapticsLibrary {
public:
    void Play(HapticType type) override;
    void SetHapticsActive(bool active) override { m_active = active; }
    bool IsHapticsActive() const override { return m_active; }

    int PlayedCount() const { return m_played; }
    int SilencedCount() const { return m_silenced; }
    HapticType LastPlayed() const { return m_last; }

private:
    bool m_active = true;
    int m_played = 0;
    int m_silenced = 0;
    HapticType m_last = HapticType::None;
};

} // namespace Tovel

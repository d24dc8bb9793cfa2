#pragma once

#include "game/data/haptic_type.h"

#include <limits>

namespace Tovel {

// Rate-limited haptics: a global minimum interval between any two haptics and, per player, an
// interval of its own. A haptic that comes too soon is dropped, not delayed. Time is the game's
// scaled time since start.
class HapticPlayer {
public:
    explicit HapticPlayer(float minInterval) : m_minInterval(minInterval) {}

    static void SetGlobalMinInterval(float minInterval) { s_globalMinInterval = minInterval; }
    static bool CanPlayGlobal();
    bool CanPlay() const;

    static void PlayGlobalHaptic(HapticType hapticType, bool instant);
    void PlayHaptic(HapticType hapticType, bool instant);

    static void ResetClassState();

private:
    static double Now();

    double m_lastPlayTime = -std::numeric_limits<double>::infinity();
    float m_minInterval;

    static inline double s_globalLastPlayTime = -std::numeric_limits<double>::infinity();
    static inline float s_globalMinInterval = 0.0f;
};

} // namespace Tovel

#pragma once

#include <cstdint>

namespace Tovel {

// Maps a running count of purchases ("progress") onto upgrade levels whose length grows by one
// step per level: level n needs n + 3 steps and ends at progress V(n). Progress is capped at
// the end of the last level that the configuration's maxUpgradeLevel allows.
class IdleArcadeUtils {
public:
    static inline bool m_isInit = false;
    static inline std::int32_t maxProgress = 0;

    // The progress at which level n ends: 0.5 n^2 + 3.5 n + 3.
    static std::int32_t V(std::int32_t n);
    // Steps of level n.
    static std::int32_t U(std::int32_t n) { return n + 3; }
    // The level that has Un steps.
    static std::int32_t N(std::int32_t Un) { return Un - 3; }

    // Reads maxUpgradeLevel from the configuration.
    static void InitMaxProgress();
    static void ApplyMaxProgress(std::int32_t& progress);
    static std::int32_t GetUpgradeLevelFromProgress(std::int32_t progress);
    // Steps of the level that the progress is in.
    static std::int32_t GetUpgradeThresholdFromProgress(std::int32_t progress);
    // Steps already made inside that level.
    static std::int32_t GetLeftUpgradeProgressionFromProgress(std::int32_t progress);
    // Logs the mapping of progress 0 to 24.
    static void TestUpgradeProgress();

    // Forgets the cap, so it is read again at next use (test fixtures, a new configuration).
    static void ResetClassState();
};

} // namespace Tovel

#pragma once

#include "game/app/application_manager.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

// What the player earned while away, and the moment the player last left each world in this run
// (in memory only).
//
// The earnings of the time away are paid once per launch: the offline-earnings card reads
// PendingOfflineEarning(), pays with ClaimOfflineEarning() (doubled after a rewarded video),
// and until then quitting does not move the recorded quit time.
class WorldOfflineEarningManager {
public:
    using DateTime = std::chrono::sys_seconds;

    // The current UTC time truncated to the second.
    static DateTime GetCurrentDateTime();
    static void OnQuitWorld(std::int32_t worldIndex);
    // Time the world has been left alone: since the app's last quit while it was not left in
    // this run, else since it was left. Never negative.
    static TimeSpan GetOfflineLearningForWorld(std::int32_t worldIndex);

    // ---- Earnings of the time away ----
    // The currency the time away pays in.
    static std::string OfflineEarningCurrency();
    // What the time away since the last quit is worth; 0 when there is nothing to claim.
    static std::uint64_t PendingOfflineEarning();
    static bool HasOfflineEarningToClaim() { return PendingOfflineEarning() > 0; }
    // Pays the pending earnings (twice over when `doubled`) and returns what was paid; nothing
    // is pending afterwards.
    static std::uint64_t ClaimOfflineEarning(bool doubled);

    static void ResetClassState();

private:
    static void Grow(std::size_t worldIndex);

    static inline std::vector<bool> m_firstTime;
    static inline std::vector<DateTime> m_lastQuitTime;
    static inline bool m_claimed = false;
};

} // namespace Tovel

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
// The time away since the app's last quit pays, per whole minute (from one minute up to two
// hours), the world's bonus-bloom gain for each plant bloomed in the world the player is in.
// It is paid once per return: the offline-earnings card reads PendingOfflineEarning(), sets
// ApplicationManager::s.oeNeedToBeClaimed while it shows (so quitting keeps the quit time),
// and pays with ClaimOfflineEarning(), doubled after a rewarded video.
class WorldOfflineEarningManager {
public:
    using DateTime = std::chrono::sys_seconds;

    static constexpr std::int64_t MinimumSecondsAway = 60;
    static constexpr std::int64_t MaximumSecondsAway = 2 * 60 * 60;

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
    // is pending afterwards, until the quit time is recorded again.
    static std::uint64_t ClaimOfflineEarning(bool doubled);

    static void ResetClassState();

private:
    static void Grow(std::size_t worldIndex);

    static inline std::vector<bool> m_firstTime;
    static inline std::vector<DateTime> m_lastQuitTime;
};

} // namespace Tovel

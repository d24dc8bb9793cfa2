/*
 * Passes the seconds spent away to a caller's aging function, at once if this launch's absence is
 * known and not yet applied, and again at each clock update.
 */
#include "game/world/time_away.h"

#include "game/app/application_manager.h"

#include <chrono>

namespace Tovel {

namespace {

float SecondsAway() {
    const auto away = std::chrono::duration<double>(ApplicationManager::s.timeSinceLastAppQuit);
    // A clock set back is no time away.
    return away.count() > 0.0 ? static_cast<float>(away.count()) : 0.0f;
}

} // namespace

Engine::Connection ConnectTimeAway(std::uint32_t& appliedLaunch, std::function<void(float)> age) {
    const ApplicationManagerState& s = ApplicationManager::s;
    if (s.utcInitialized && appliedLaunch != s.utcLaunchTime) {
        appliedLaunch = s.utcLaunchTime;
        age(SecondsAway());
    }
    // appliedLaunch is held by reference, so it must outlive the connection.
    return ApplicationManager::onUTCTimeUpdated.Connect([&appliedLaunch, age] {
        appliedLaunch = ApplicationManager::s.utcLaunchTime;
        age(SecondsAway());
    });
}

} // namespace Tovel

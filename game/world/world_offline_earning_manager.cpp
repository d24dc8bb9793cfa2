#include "game/world/world_offline_earning_manager.h"

namespace Tovel {

WorldOfflineEarningManager::DateTime WorldOfflineEarningManager::GetCurrentDateTime() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}
void WorldOfflineEarningManager::OnQuitWorld(std::int32_t /*worldIndex*/) {}
TimeSpan WorldOfflineEarningManager::GetOfflineLearningForWorld(std::int32_t /*worldIndex*/) {
    return {};
}
std::string WorldOfflineEarningManager::OfflineEarningCurrency() {
    return {};
}
std::uint64_t WorldOfflineEarningManager::PendingOfflineEarning() {
    return 0;
}
std::uint64_t WorldOfflineEarningManager::ClaimOfflineEarning(bool /*doubled*/) {
    return 0;
}
void WorldOfflineEarningManager::Grow(std::size_t /*worldIndex*/) {}
void WorldOfflineEarningManager::ResetClassState() {
    m_firstTime.clear();
    m_lastQuitTime.clear();
    m_claimed = false;
}

} // namespace Tovel

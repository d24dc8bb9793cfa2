/*
 * Records when the player last left each world in this run and works out what the time since the
 * app's last quit is worth. Two parallel vectors share the world index, so methods reject negative
 * indices and call Grow before they read or write an entry. ClaimOfflineEarning takes the amount
 * from PendingOfflineEarning, clears the flag that allows it, then pays and saves.
 */
#include "game/world/world_offline_earning_manager.h"

#include "engine/math/maths.h"
#include "game/data/currency_asset.h"
#include "game/data/level_asset.h"

#include <algorithm>

namespace Tovel {

namespace {

// Bloomed plants of the world the player is in, as saved.
std::uint64_t SavedBloomedPlants(const GameDatas& datas) {
    const auto& worlds = datas.savedDatas().plantsDatasByPosByWorld;
    const std::int32_t world = datas.currentWorldIndex();
    // The current world may have no saved entry yet, and then counts as having no blooms.
    if (!worlds || world < 0 || static_cast<std::size_t>(world) >= worlds->size()) {
        return 0;
    }
    std::uint64_t bloomed = 0;
    for (const auto& [position, plant] : (*worlds)[static_cast<std::size_t>(world)]) {
        bloomed += plant.growthProgression >= 1.0f ? 1 : 0;
    }
    return bloomed;
}

} // namespace

WorldOfflineEarningManager::DateTime WorldOfflineEarningManager::GetCurrentDateTime() {
    // Whole seconds in 64 bits: no wrap in 2038. The game's own clock once it runs, so a
    // headless run stays deterministic.
    if (ApplicationManager::s.utcInitialized) {
        return DateTime(std::chrono::seconds(ApplicationManager::utcTime()));
    }
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void WorldOfflineEarningManager::Grow(std::size_t worldIndex) {
    // The vectors only grow here, so times already recorded survive. Growing an empty record to
    // index 3 adds worlds 0 to 3, all marked as not yet left; their time is a filler that is not
    // read while that mark stands.
    if (m_firstTime.size() > worldIndex) {
        return;
    }
    const DateTime now = GetCurrentDateTime();
    m_firstTime.resize(worldIndex + 1, true);
    m_lastQuitTime.resize(worldIndex + 1, now);
}

void WorldOfflineEarningManager::OnQuitWorld(std::int32_t worldIndex) {
    if (worldIndex < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(worldIndex);
    Grow(index);
    m_firstTime[index] = false;
    m_lastQuitTime[index] = GetCurrentDateTime();
}

TimeSpan WorldOfflineEarningManager::GetOfflineLearningForWorld(std::int32_t worldIndex) {
    if (worldIndex < 0) {
        return TimeSpan::zero();
    }
    const auto index = static_cast<std::size_t>(worldIndex);
    Grow(index);
    const TimeSpan away =
        m_firstTime[index]
            ? ApplicationManager::s.timeSinceLastAppQuit
            : std::chrono::duration_cast<TimeSpan>(GetCurrentDateTime() - m_lastQuitTime[index]);
    // A clock set back is no time away.
    return std::max(away, TimeSpan::zero());
}

std::string WorldOfflineEarningManager::OfflineEarningCurrency() {
    if (!ApplicationManager::isInitialized()) {
        return {};
    }
    const auto& main = ApplicationManager::assets().mainCurrencyAssetList;
    return main.empty() || main.front() == nullptr ? std::string() : main.front()->name;
}

std::uint64_t WorldOfflineEarningManager::PendingOfflineEarning() {
    if (!ApplicationManager::isInitialized() || !GameDatas::IsInitialized() ||
        !ApplicationManager::s.canTakeOfflineEarning) {
        return 0;
    }
    const GameDatas& datas = ApplicationManager::datas();
    const LevelAsset* level = ApplicationManager::assets().GetLevel(datas.currentWorldIndex());
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(ApplicationManager::s.timeSinceLastAppQuit)
            .count();
    // This also turns away negative spans, which would wrap to huge values in the unsigned cast
    // below.
    if (level == nullptr || seconds < MinimumSecondsAway) {
        return 0;
    }
    // The cap comes before the division, which drops part minutes: 150 seconds pay 2 minutes and
    // 10000 seconds pay 120.
    const auto minutes = static_cast<std::uint64_t>(std::min(seconds, MaximumSecondsAway) / 60);
    // 120 minutes with 10 blooms and a gain of 5 pay 6000; a product too large for 64 bits stays
    // at the maximum instead of wrapping.
    return Engine::Maths::SaturatingMul(
        minutes, Engine::Maths::SaturatingMul(SavedBloomedPlants(datas),
                                              std::uint64_t{level->bonusBloomCurrencyGain}));
}

std::uint64_t WorldOfflineEarningManager::ClaimOfflineEarning(bool doubled) {
    // Read before the flag is cleared, since the pending amount is 0 from then on.
    const std::uint64_t pending = PendingOfflineEarning();
    ApplicationManager::s.canTakeOfflineEarning = false;
    ApplicationManager::s.oeNeedToBeClaimed = false;
    const std::uint64_t paid =
        doubled ? Engine::Maths::SaturatingMul(pending, std::uint64_t{2}) : pending;
    // A claim worth nothing still clears both flags but triggers no save.
    if (paid > 0) {
        ApplicationManager::AddCurrency(OfflineEarningCurrency(), paid);
        ApplicationManager::SaveGameDatas();
    }
    return paid;
}

void WorldOfflineEarningManager::ResetClassState() {
    m_firstTime.clear();
    m_lastQuitTime.clear();
}

} // namespace Tovel

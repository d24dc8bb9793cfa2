/*
 * Drops haptics that follow too closely, by comparing the current time with the last play of this
 * player and of all players.
 */
#include "game/audio/haptic_player.h"

#include "engine/core/engine.h"
#include "game/audio/haptics.h"

namespace Tovel {

double HapticPlayer::Now() {
    const Engine::Engine* engine = Engine::Engine::TryCurrent();
    return engine != nullptr ? engine->GetTime().GetTime() : 0.0;
}

bool HapticPlayer::CanPlayGlobal() {
    // The last play starts at minus infinity, so the first haptic passes whatever the interval.
    return Now() - s_globalLastPlayTime >= s_globalMinInterval;
}

bool HapticPlayer::CanPlay() const {
    return Now() - m_lastPlayTime >= m_minInterval && CanPlayGlobal();
}

void HapticPlayer::PlayGlobalHaptic(HapticType hapticType, bool instant) {
    if (instant || CanPlayGlobal()) {
        s_globalLastPlayTime = Now();
        Haptics::Library().Play(hapticType);
    }
}

void HapticPlayer::PlayHaptic(HapticType hapticType, bool instant) {
    if (instant || CanPlay()) {
        m_lastPlayTime = Now();
        // An instant haptic skips the checks but still restarts both intervals.
        s_globalLastPlayTime = m_lastPlayTime;
        Haptics::Library().Play(hapticType);
    }
}

void HapticPlayer::ResetClassState() {
    s_globalLastPlayTime = -std::numeric_limits<double>::infinity();
    s_globalMinInterval = 0.0f;
}

} // namespace Tovel

#include "game/app/rating_prompt.h"

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Tovel {

namespace {

constexpr double SecondsPerHour = 3600.0;

double Elapsed(std::uint32_t now, std::uint32_t since) {
    return now > since ? static_cast<double>(now - since) : 0.0;
}

// Times are whole seconds, so is the delay: minutes authored as a fraction of an hour in float
// (5 / 60) must not ask for a hair more than the minutes. A negative or NaN delay asks for
// nothing.
bool Waited(double elapsed, float hours) {
    if (!(hours > 0.0f)) {
        return true;
    }
    return elapsed >= std::round(static_cast<double>(hours) * SecondsPerHour);
}

} // namespace

bool IsRatingPromptAllowed(const RatingPromptSettings& settings, const RatingPromptState& state,
                           const RatingPromptMoments& moments) {
    if (state.customEvents < settings.minCustomEventsCount) {
        return false;
    }
    if (!Waited(Elapsed(moments.now, moments.install), settings.delayAfterInstallInHours) ||
        !Waited(Elapsed(moments.now, moments.launch), settings.delayAfterLaunchInHours)) {
        return false;
    }
    return state.lastShownOrPostponed == 0 ||
           Waited(Elapsed(moments.now, state.lastShownOrPostponed),
                  settings.postponeCooldownInHours);
}

void LoggedRatingPrompt::Init() {
    m_initialized = true;
    if (m_store != nullptr) {
        m_state.customEvents = std::max(0, m_store->GetInt(CustomEventsKey));
        // Kept as text: a 32-bit integer key cannot hold every UTC second.
        // A damaged value forgets the last showing rather than keeping the prompt away for good.
        const std::string last = m_store->GetString(LastShownKey);
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), value);
        m_state.lastShownOrPostponed =
            error == std::errc{} && end == last.data() + last.size() ? value : 0;
    }
}

void LoggedRatingPrompt::RegisterCustomEvent() {
    if (m_state.customEvents < std::numeric_limits<std::int32_t>::max()) {
        ++m_state.customEvents;
    }
    Store();
}

void LoggedRatingPrompt::Show(const RatingPromptMoments& moments) {
    if (!m_initialized || !IsRatingPromptAllowed(m_settings, m_state, moments)) {
        return;
    }
    m_state.lastShownOrPostponed = moments.now;
    Store();
    ++m_shown;
    Engine::Log::Info("Rating prompt shown");
    onPromptShown.Raise();
}

void LoggedRatingPrompt::PressNeutralButton(std::uint32_t now) {
    m_state.lastShownOrPostponed = now;
    Store();
}

void LoggedRatingPrompt::Store() const {
    if (m_store != nullptr) {
        m_store->SetInt(CustomEventsKey, m_state.customEvents);
        m_store->SetString(LastShownKey, std::to_string(m_state.lastShownOrPostponed));
    }
}

} // namespace Tovel

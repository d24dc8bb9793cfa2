/*
 * Checks the clock settings and moves the clocks on by one frame. The setters only store values,
 * which BeginFrame reads the next time it runs. From one real duration it feeds two groups of
 * clocks: the unscaled ones directly, the scaled ones after clamping and scaling.
 */
#include "engine/core/time.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

void Time::SetTimeScale(float scale) {
    // Written as a negated test so that NaN, which fails every comparison, is caught too.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Time scale must be a finite number of 0 or more; using 0");
        scale = 0.0f;
    }
    m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("Fixed time step must be a finite positive number; keeping the current one");
        return;
    }
    m_fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning(
            "Maximum delta time must be a finite positive number; keeping the current one");
        return;
    }
    m_maximumDeltaTime = seconds;
}

void Time::BeginFrame(double unscaledDelta) {
    ++m_frameCount;
    m_unscaledDeltaTime = static_cast<float>(unscaledDelta);
    m_unscaledTime += unscaledDelta;
    m_realtimeSinceStartup += unscaledDelta;
    // The clamp comes before the scale: with a maximum of 0.25 and a scale of 2, a 1 s frame adds
    // 0.5 s of game time but 1 s of unscaled time.
    const double scaled = std::min(unscaledDelta, static_cast<double>(m_maximumDeltaTime)) *
                          static_cast<double>(m_timeScale);
    m_deltaTime = static_cast<float>(scaled);
    m_time += scaled;
    m_fixedAccumulator += scaled;
}

} // namespace Tovel::Engine

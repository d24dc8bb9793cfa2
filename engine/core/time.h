#pragma once

#include <cstdint>

namespace Tovel::Engine {

// The engine's clocks, read by everything that runs in a frame. Absolute times are doubles so
// they stay exact over long sessions; durations are floats as the game code uses them.
//
// Scaled game time (delta, time, fixed steps) follows the time scale and is clamped per frame by
// the maximum delta; unscaled time and real time follow the frame's real duration unclamped, so
// work on real time (the deferred save) keeps counting through a freeze or a hitch.
class Time {
public:
    // The scaled frame time; inside a fixed step, the fixed step.
    float GetDeltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float GetUnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float GetTimeScale() const { return m_timeScale; }
    // 0 freezes game time; a negative or NaN scale is refused with a warning and reads as 0.
    void SetTimeScale(float scale);
    float GetFixedDeltaTime() const { return m_fixedDeltaTime; }
    // Must be finite and positive; anything else is refused with a warning.
    void SetFixedDeltaTime(float seconds);
    float GetMaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);

    // Scaled time at the start of this frame; inside a fixed step, the fixed time.
    double GetTime() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double GetUnscaledTime() const { return m_unscaledTime; }
    double GetFixedTime() const { return m_fixedTime; }
    double GetRealtimeSinceStartup() const { return m_realtimeSinceStartup; }
    // Frames begun so far: 0 before the first frame, 1 during it.
    std::uint64_t GetFrameCount() const { return m_frameCount; }
    bool InFixedStep() const { return m_inFixedStep; }

    // Settings the window backend reads; headless runs ignore them.
    int GetTargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    int GetVSyncCount() const { return m_vSyncCount; }
    void SetVSyncCount(int count) { m_vSyncCount = count; }

private:
    friend class Engine;

    void BeginFrame(double unscaledDelta);

    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_realtimeSinceStartup = 0.0;
    double m_fixedAccumulator = 0.0;
    std::uint64_t m_frameCount = 0;
    int m_targetFrameRate = -1;
    int m_vSyncCount = 0;
    bool m_inFixedStep = false;
};

} // namespace Tovel::Engine

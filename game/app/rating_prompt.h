#pragma once

#include <cstdint>
#include <memory>

namespace Tovel {

// When the platform's prompt may show itself: after enough custom events, not again before a
// cooldown, and not too soon after the install or the launch.
struct RatingPromptSettings {
    std::int32_t minCustomEventsCount = 0;
    float postponeCooldownInHours = 0.0f;
    float delayAfterInstallInHours = 0.0f;
    float delayAfterLaunchInHours = 0.0f;
};

// The platform's "rate this game" prompt.
class IRatingPrompt {
public:
    virtual ~IRatingPrompt() = default;
    virtual void Configure(const RatingPromptSettings& settings) = 0;
    virtual void Init() = 0;
    virtual void Show() = 0;
};

// A desktop has no store to rate in: the prompt keeps its settings and is only counted (and
// logged).
class LoggedRatingPrompt final : public IRatingPrompt {
public:
    void Configure(const RatingPromptSettings& settings) override { m_settings = settings; }
    void Init() override { m_initialized = true; }
    void Show() override;

    int ShownCount() const { return m_shown; }
    const RatingPromptSettings& Settings() const { return m_settings; }
    bool IsInitialized() const { return m_initialized; }

private:
    RatingPromptSettings m_settings;
    int m_shown = 0;
    bool m_initialized = false;
};

} // namespace Tovel

#pragma once

#include "engine/core/event.h"

#include <cstdint>
#include <memory>

namespace Tovel {

namespace Engine {
class KeyValueStore;
}

// When the platform's prompt may show itself: after enough custom events, not again before a
// cooldown, and not too soon after the install or the launch.
struct RatingPromptSettings {
    std::int32_t minCustomEventsCount = 0;
    float postponeCooldownInHours = 0.0f;
    float delayAfterInstallInHours = 0.0f;
    float delayAfterLaunchInHours = 0.0f;
};

// The times a request is judged by, in UTC seconds.
struct RatingPromptMoments {
    std::uint32_t now = 0;
    std::uint32_t install = 0;
    std::uint32_t launch = 0;
};

// What the prompt remembers between runs: the custom events counted and when it last showed
// itself or was put off (0: never).
struct RatingPromptState {
    std::int32_t customEvents = 0;
    std::uint32_t lastShownOrPostponed = 0;
};

// Whether a request at `moments` may show the prompt. A time that lies ahead of "now" (a clock
// set back) counts as no time passed, so it keeps the prompt away instead of letting it through.
bool IsRatingPromptAllowed(const RatingPromptSettings& settings, const RatingPromptState& state,
                           const RatingPromptMoments& moments);

// The platform's "rate this game" prompt.
class IRatingPrompt {
public:
    virtual ~IRatingPrompt() = default;
    virtual void Configure(const RatingPromptSettings& settings) = 0;
    virtual void Init() = 0;
    // One of the game's moments that count towards the prompt.
    virtual void RegisterCustomEvent() = 0;
    // Shows the prompt when its gate lets it.
    virtual void Show(const RatingPromptMoments& moments) = 0;
    // The prompt's "later" button: closes it and starts the cooldown again.
    virtual void PressNeutralButton(std::uint32_t now) = 0;

    // Raised when the prompt shows itself; the game presents its rating request then.
    Engine::Event<> onPromptShown;
};

// A desktop has no store to rate in: the prompt keeps its gate (in the preferences store, when
// it has one) and shows itself through the game's rating request; each showing is logged.
class LoggedRatingPrompt final : public IRatingPrompt {
public:
    static constexpr const char* CustomEventsKey = "RatingPromptCustomEvents";
    static constexpr const char* LastShownKey = "RatingPromptLastShown";

    // Without a store the gate lives for the run only.
    explicit LoggedRatingPrompt(Engine::KeyValueStore* store = nullptr) : m_store(store) {}

    void Configure(const RatingPromptSettings& settings) override { m_settings = settings; }
    void Init() override;
    void RegisterCustomEvent() override;
    void Show(const RatingPromptMoments& moments) override;
    void PressNeutralButton(std::uint32_t now) override;

    int ShownCount() const { return m_shown; }
    const RatingPromptSettings& Settings() const { return m_settings; }
    const RatingPromptState& State() const { return m_state; }
    bool IsInitialized() const { return m_initialized; }

private:
    void Store() const;

    Engine::KeyValueStore* m_store;
    RatingPromptSettings m_settings;
    RatingPromptState m_state;
    int m_shown = 0;
    bool m_initialized = false;
};

} // namespace Tovel

#pragma once

#include <memory>

namespace Tovel {

// The platform's "rate this game" prompt.
class IRatingPrompt {
public:
    virtual ~IRatingPrompt() = default;
    virtual void Show() = 0;
};

// A desktop has no store to rate in: the prompt is only counted (and logged).
class LoggedRatingPrompt final : public IRatingPrompt {
public:
    void Show() override;
    int ShownCount() const { return m_shown; }

private:
    int m_shown = 0;
};

} // namespace Tovel

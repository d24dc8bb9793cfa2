#pragma once

#include <cstdint>

namespace Tovel {

// Paces one large payment as growing per-tick amounts: after Init, each AddStep moves along a
// curve that reaches the whole base amount after (targetTime x 4) / targetDeltaTime steps.
class IncrementalSpend {
public:
    void Init(std::uint64_t fromAmount, std::uint64_t targetAmount, float targetTime,
              float targetDeltaTime);
    // `amount` ticks more (nothing for less than one).
    void AddStep(std::int32_t amount);
    std::uint64_t GetCurrentSpend() const { return m_currentSpending; }

private:
    std::uint64_t m_fromAmount = 0;
    float m_targetDeltaTime = 0.0f;
    std::int32_t m_step = 0;
    std::int32_t m_totalStep = 0;
    std::uint64_t m_currentSpending = 1;
};

} // namespace Tovel

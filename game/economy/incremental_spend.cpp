/*
 * Turns a tick count into a payment size that rises in jumps, as the base amount is divided by an
 * ever smaller whole number.
 */
#include "game/economy/incremental_spend.h"

#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

void IncrementalSpend::Init(std::uint64_t fromAmount, std::uint64_t targetAmount, float targetTime,
                            float targetDeltaTime) {
    m_step = 0;
    m_targetDeltaTime = targetDeltaTime;
    m_currentSpending = 1;
    m_fromAmount = std::min(fromAmount, targetAmount);
    if (m_fromAmount == 0) {
        m_fromAmount = 1;
    }
    // A zero or bad tick length gives an infinite or NaN step count: saturate, NaN as none.
    const float steps = (targetTime * 4.0f) * (1.0f / targetDeltaTime);
    m_totalStep = Engine::Maths::SaturatingToI32(std::nearbyint(steps));
}

void IncrementalSpend::AddStep(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount && m_step < m_totalStep; ++i) {
        ++m_step;
        const float progress = static_cast<float>(m_step) / static_cast<float>(m_totalStep);
        // With a base of 1000 and 4 steps, step 1 divides by 4 for 250, step 2 by 2 for 500, and
        // step 4 by 1 for all 1000. A divisor above the base pays 1, so the spend never falls to
        // 0.
        const std::uint64_t r = Engine::Maths::SaturatingToU64(1.0f / progress);
        m_currentSpending = r <= m_fromAmount ? m_fromAmount / r : 1;
    }
}

} // namespace Tovel

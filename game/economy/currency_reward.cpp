#include "game/economy/currency_reward.h"

#include "engine/core/engine.h"
#include "game/data/currency_asset.h"

#include <algorithm>
#include <cstdint>

namespace Tovel {

std::string CurrencyReward::type() const {
    return m_currencyAsset != nullptr ? m_currencyAsset->name : std::string();
}

std::int32_t CurrencyReward::randomReward() const {
    // Range excludes its upper end; the bound is kept below the maximum so the + 1 fits.
    const std::int32_t upper = std::min(m_maxReward, INT32_MAX - 1) + 1;
    return Engine::Engine::Current().GetRandom().Range(m_minReward, upper);
}

Currency CurrencyReward::ToAverageCurrency() const {
    // In 64 bits, so the sum of two large bounds cannot overflow.
    return {type(), ToAmount((static_cast<std::int64_t>(m_minReward) + m_maxReward) / 2)};
}

} // namespace Tovel

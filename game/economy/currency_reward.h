#pragma once

#include "game/economy/currency.h"

#include <cstdint>
#include <string>

namespace Tovel {

struct CurrencyAsset;

// A reward range of one currency, authored on tasks.
struct CurrencyReward {
    const CurrencyAsset* m_currencyAsset = nullptr;
    std::int32_t m_minReward = 0;
    std::int32_t m_maxReward = 0;

    // The currency's name; empty without an asset.
    std::string type() const;
    // A uniform integer in [min, max], both ends included (the engine's random numbers).
    std::int32_t randomReward() const;
    Currency ToRewardCurrency() const { return {type(), ToAmount(randomReward())}; }
    Currency ToMaxCurrency() const { return {type(), ToAmount(m_maxReward)}; }
    // The mean rounded toward zero.
    Currency ToAverageCurrency() const;

private:
    // Authored bounds are not negative; a negative one from bad data counts as nothing.
    static std::uint64_t ToAmount(std::int64_t value) {
        return value > 0 ? static_cast<std::uint64_t>(value) : 0;
    }
};

} // namespace Tovel

#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Tovel {

// An amount of one currency: the currency's name (the name of its CurrencyAsset) and a number
// of units. Copied on assignment and when passed.
struct Currency {
    std::string type;
    std::uint64_t amount = 0;

    Currency() = default;
    Currency(std::string currencyType, std::uint64_t currencyAmount)
        : type(std::move(currencyType)), amount(currencyAmount) {}

    bool operator==(const Currency&) const = default;
};

} // namespace Tovel

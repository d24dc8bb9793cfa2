#pragma once

#include <cstdint>
#include <string_view>

namespace Tovel {

// Where upgrade levels are saved (the game data service). Upgrade assets read and raise their
// levels through it, so the maths can be used and tested without the whole save.
class UpgradeLevelStore {
public:
    virtual ~UpgradeLevelStore() = default;
    // The level bought for that upgrade; 0 when never upgraded.
    virtual std::int32_t GetUpgradeLevel(std::string_view upgradeName) const = 0;
    // Adds one level (from 0 when absent).
    virtual void IncreaseUpgradeLevel(std::string_view upgradeName) = 0;
};

} // namespace Tovel

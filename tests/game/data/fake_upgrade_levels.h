#pragma once

#include "game/data/upgrade_level_store.h"

#include <map>
#include <string>

namespace Tovel::Testing {

// Upgrade levels kept in memory, as the game data service keeps them in the save.
class FakeUpgradeLevels : public UpgradeLevelStore {
public:
    std::int32_t GetUpgradeLevel(std::string_view upgradeName) const override {
        const auto it = levels.find(upgradeName);
        return it == levels.end() ? 0 : it->second;
    }
    void IncreaseUpgradeLevel(std::string_view upgradeName) override {
        ++levels[std::string(upgradeName)];
    }

    std::map<std::string, std::int32_t, std::less<>> levels;
};

} // namespace Tovel::Testing

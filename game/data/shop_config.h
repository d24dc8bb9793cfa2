#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

struct ShopInfos {
    std::string category;
};

// Authored shop layout; nothing reads it yet.
struct ShopConfig {
    std::int32_t categoryCount = 0;
    std::vector<ShopInfos> shopInfos;
};

} // namespace Tovel

#include "game/util/math_helper.h"

#include <limits>

namespace Tovel::MathHelper {

float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax) {
    return (value - valueMax) * (resultMax - resultMin) / (valueMax - valueMin) + resultMax;
}

std::int64_t Fibonnaci(int lv) {
    if (lv < 0) {
        return 0;
    }
    if (lv == 0) {
        return 1;
    }
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    std::int64_t previous = 0;
    std::int64_t current = 1;
    for (int i = 1; i < lv; ++i) {
        if (current > Max - previous) {
            return Max;
        }
        const std::int64_t next = previous + current;
        previous = current;
        current = next;
    }
    return current;
}

} // namespace Tovel::MathHelper

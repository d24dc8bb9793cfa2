#pragma once

#include <cstdint>

namespace Tovel::MathHelper {

// The linear map taking valueMax to resultMax and valueMin to resultMin (anchored at the upper
// ends, so it stays exact there).
float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax);

// The lv-th Fibonacci number with F(1) = F(2) = 1; 1 for 0 and 0 for negative lv. Past the
// largest that fits (F(92)) it stays at the signed 64-bit maximum instead of wrapping.
std::int64_t Fibonnaci(int lv);

} // namespace Tovel::MathHelper

#pragma once

#include "engine/platform/culture.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Tovel::MathHelper {

// The linear map taking valueMax to resultMax and valueMin to resultMin (anchored at the upper
// ends, so it stays exact there).
float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax);

// The lv-th Fibonacci number with F(1) = F(2) = 1; 1 for 0 and 0 for negative lv. Past the
// largest that fits (F(92)) it stays at the signed 64-bit maximum instead of wrapping.
std::int64_t Fibonnaci(int lv);

// Suffixes of the big-number format, one per power of a thousand.
inline constexpr std::array<std::string_view, 14> EndLetters{
    "", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc", "Un", "Du"};

// The short form of a large number for the player: up to `significantNumbers` characters of the
// number (the sign counts), at most `decimalCount` of them after the point, cut and never
// rounded, then the suffix of its power of a thousand: 1000 "1K", 1500 "1.5K", 12345 "12.3K",
// 123456 "123K", 1234567 "1.23M", -1234 "-1.2K" with (3, 3). Numbers that short already are
// written whole, without group separators. The decimal separator is the culture's.
std::string ConvertToEngineeringNotation(std::int64_t value, int significantNumbers,
                                         int decimalCount, const Engine::CultureInfo& culture);
// Below (significantNumbers - decimalCount) x 10 the value is written grouped with two decimals;
// otherwise it is cut to an integer (saturating; NaN as 0) and written as above.
std::string ConvertToEngineeringNotation(float value, int significantNumbers, int decimalCount,
                                         const Engine::CultureInfo& culture);

// A whole number grouped by three with the culture's separator and no decimals ("12,345"); the
// second form under the application's current culture.
std::string FormatGroupedInteger(std::int64_t value, const Engine::CultureInfo& culture);
std::string FormatGroupedInteger(std::int64_t value);

// The same under the application's current culture.
std::string ConvertToEngineeringNotation(std::int64_t value, int significantNumbers,
                                         int decimalCount);
std::string ConvertToEngineeringNotation(float value, int significantNumbers, int decimalCount);
// Any other integer type: unsigned amounts beyond the signed range are written as the signed
// maximum instead of wrapping to a negative number.
template <std::integral T>
constexpr std::int64_t ToEngineeringValue(T value) {
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    if constexpr (std::is_unsigned_v<T>) {
        return value > static_cast<std::uint64_t>(Max) ? Max : static_cast<std::int64_t>(value);
    } else {
        return static_cast<std::int64_t>(value);
    }
}
template <std::integral T>
requires(!std::same_as<T, std::int64_t> && !std::same_as<T, bool>) std::string
    ConvertToEngineeringNotation(T value, int significantNumbers, int decimalCount,
                                 const Engine::CultureInfo& culture) {
    return ConvertToEngineeringNotation(ToEngineeringValue(value), significantNumbers, decimalCount,
                                        culture);
}
template <std::integral T>
requires(!std::same_as<T, std::int64_t> && !std::same_as<T, bool>) std::string
    ConvertToEngineeringNotation(T value, int significantNumbers, int decimalCount) {
    return ConvertToEngineeringNotation(ToEngineeringValue(value), significantNumbers,
                                        decimalCount);
}

} // namespace Tovel::MathHelper

/*
 * Holds small numeric helpers and turns numbers into display text, either grouped by three or
 * shortened to a few digits with an ending from EndLetters. Text is first written with a plain '.'
 * and no grouping, and the culture's separators go in last, so that parsing and digit counting
 * never meet them. The float version passes larger values on to the integer version, and the
 * overloads without a culture use the application's current one.
 */
#include "game/util/math_helper.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Tovel::MathHelper {

float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax) {
    // Linear and not clamped: values outside the range extrapolate. Mapping 5 from 0..10 to 0..100
    // gives (5-10)*100/10+100 = 50. valueMin and valueMax must differ, as their difference is the
    // divisor.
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
    // Levels 0, 1 and 2 all give 1, then 3 gives 2, 4 gives 3 and 5 gives 5.
    for (int i = 1; i < lv; ++i) {
        // Tests the sum without computing it, since signed overflow is undefined. Level 92 is the
        // last that fits; from 93 on the result is the maximum.
        if (current > Max - previous) {
            return Max;
        }
        const std::int64_t next = previous + current;
        previous = current;
        current = next;
    }
    return current;
}

namespace {

// A culture read before one was chosen has no separators: write numbers as the invariant does.
std::string_view DecimalSeparator(const Engine::CultureInfo& culture) {
    return culture.decimalSeparator.empty() ? std::string_view(".") : culture.decimalSeparator;
}

// Replaces the '.' of invariant text by the culture's decimal separator.
std::string WithCultureDecimal(std::string_view text, const Engine::CultureInfo& culture) {
    std::string out;
    for (const char c : text) {
        if (c == '.') {
            out += DecimalSeparator(culture);
        } else {
            out += c;
        }
    }
    return out;
}

// Digits grouped by three with the culture's separator.
void AppendGrouped(std::string& out, std::string_view digits, const Engine::CultureInfo& culture) {
    // A separator goes before a digit when the digits left, itself included, are a multiple of
    // three: 1234567 splits before the 2 and the 5. Callers strip the sign first, or "-123" would
    // get a separator after its minus.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += culture.groupSeparator;
        }
        out += digits[i];
    }
}

// The culture's "N" number format: digits grouped by three, two decimals.
std::string FormatGroupedTwoDecimals(float value, const Engine::CultureInfo& culture) {
    // Infinity has no digits to group, so it is answered before the digit handling.
    if (std::isinf(value)) {
        return value < 0.0f ? "-\u221E" : "\u221E";
    }
    // The largest float has 39 digits before the point; with sign, point and two decimals it still
    // fits.
    char buffer[64];
    const auto [end, error] = std::to_chars(
        buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 2);
    if (error != std::errc()) {
        return "0";
    }
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::string out;
    if (!text.empty() && text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    AppendGrouped(out, text.substr(0, point), culture);
    out += DecimalSeparator(culture);
    out += text.substr(point + 1);
    return out;
}

} // namespace

std::string ConvertToEngineeringNotation(std::int64_t value, int significantNumbers,
                                         int decimalCount, const Engine::CultureInfo& culture) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view s(buffer,
                             error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    const bool negative = value < 0;
    // Counts digits only; the sign is left out so that it does not shift the groups of three.
    const int n = static_cast<int>(s.size()) - (negative ? 1 : 0);
    if (n <= significantNumbers) {
        return std::string(s);
    }
    // One to three digits stay before the point. 1234567 with 4 significant numbers and 2 decimals
    // has n = 7, so the head is "1", two decimals make "1.23", and the ending is EndLetters[2].
    const int group = n % 3 == 0 ? 3 : n % 3;
    const int lead = group + (negative ? 1 : 0);
    std::string head(s.substr(0, static_cast<std::size_t>(lead)));
    // A minus sign uses up one of the significant places here. Since n exceeds significantNumbers,
    // the decimals cut below are always present in s. They are cut, not rounded: 1239999 also
    // shows 1.23.
    const int k = significantNumbers - lead;
    const int decimals = std::min(k, decimalCount);
    if (k >= 1 && decimals >= 1) {
        head += '.';
        head += s.substr(static_cast<std::size_t>(lead), static_cast<std::size_t>(decimals));
    }
    // Through a float, as the player has always seen it: trailing zeros vanish (1.00 is 1).
    float shown = 0.0f;
    std::from_chars(head.data(), head.data() + head.size(), shown);
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof(shortest), shown);
    std::string text = WithCultureDecimal(
        std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)), culture);
    // 4 to 6 digits use index 1, 7 to 9 index 2, and the 19 digits of the largest values index 6.
    text += EndLetters[static_cast<std::size_t>((n - 1) / 3)];
    return text;
}

std::string ConvertToEngineeringNotation(float value, int significantNumbers, int decimalCount,
                                         const Engine::CultureInfo& culture) {
    // With 4 significant numbers and 2 decimals the limit is 20, so 12.5 is written in full with
    // two decimals. When the limit is positive, negative values also go this way and are never
    // shortened.
    if (static_cast<float>(significantNumbers - decimalCount) * 10.0f > value) {
        return FormatGroupedTwoDecimals(value, culture);
    }
    // The fraction is dropped toward zero. A plain cast of a float beyond the 64-bit range would
    // be undefined, hence the saturating conversion.
    return ConvertToEngineeringNotation(Engine::Maths::SaturatingToI64(std::trunc(value)),
                                        significantNumbers, decimalCount, culture);
}

std::string FormatGroupedInteger(std::int64_t value, const Engine::CultureInfo& culture) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string_view digits(buffer,
                            error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    std::string out;
    // The sign is removed from the text rather than by negating the value, which would overflow
    // for the lowest 64-bit integer.
    if (!digits.empty() && digits.front() == '-') {
        out += '-';
        digits.remove_prefix(1);
    }
    AppendGrouped(out, digits, culture);
    return out;
}

std::string FormatGroupedInteger(std::int64_t value) {
    return FormatGroupedInteger(value, ApplicationManager::currentCulture());
}

std::string ConvertToEngineeringNotation(std::int64_t value, int significantNumbers,
                                         int decimalCount) {
    return ConvertToEngineeringNotation(value, significantNumbers, decimalCount,
                                        ApplicationManager::currentCulture());
}

std::string ConvertToEngineeringNotation(float value, int significantNumbers, int decimalCount) {
    return ConvertToEngineeringNotation(value, significantNumbers, decimalCount,
                                        ApplicationManager::currentCulture());
}

} // namespace Tovel::MathHelper

/*
 * Turns a counter's value into text along one of two paths: the big-number format, or a fixed
 * number of decimals that DecimalsOf reads from the format string and Fixed writes out.
 */
#include "game/ui/counter_text_format.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "game/util/math_helper.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Tovel::UI {

namespace {

// Decimals of a format, or nothing when it is not one of the supported forms.
std::optional<int> DecimalsOf(std::string_view format) {
    if (format == "0") {
        return 0;
    }
    // Every character after the point must be a zero: "0.00" has size 4 and gives 2, while "0." is
    // too short.
    if (format.size() > 2 && format.substr(0, 2) == "0." &&
        format.find_first_not_of('0', 2) == std::string_view::npos) {
        return static_cast<int>(format.size() - 2);
    }
    if (!format.empty() &&
        (format[0] == 'F' || format[0] == 'f' || format[0] == 'N' || format[0] == 'n')) {
        if (format.size() == 1) {
            return 2;
        }
        int decimals = 0;
        const char* end = format.data() + format.size();
        const auto [ptr, ec] = std::from_chars(format.data() + 1, end, decimals);
        // The whole rest must be a number, so "F2x" fails. N is treated like F, without group
        // separators.
        if (ec == std::errc{} && ptr == end && decimals >= 0 && decimals <= 15) {
            return decimals;
        }
    }
    return std::nullopt;
}

std::string Fixed(double value, int decimals) {
    // The largest float has 39 whole digits; with a sign, a point and 15 decimals that is 56
    // characters, which fits.
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(buffer, ptr) : std::string("0");
}

} // namespace

std::string FormatCounterNumber(float value, bool useEngineeringNotation,
                                std::string_view stringFormat) {
    if (useEngineeringNotation) {
        return MathHelper::ConvertToEngineeringNotation(
            Engine::Maths::SaturatingToI64(std::trunc(value)), 3, 3);
    }
    // Without this, to_chars would write "inf" or "nan" on the counter.
    if (!std::isfinite(value)) {
        return "0";
    }
    std::optional<int> decimals = DecimalsOf(stringFormat);
    if (!decimals) {
        Engine::Log::Warning("Unknown counter number format '" + std::string(stringFormat) +
                             "'; written as \"0\"");
        decimals = 0;
    }
    return Fixed(value, *decimals);
}

} // namespace Tovel::UI

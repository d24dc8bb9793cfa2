#pragma once

#include <string>
#include <string_view>

namespace Tovel::UI {

// The number of a counter: with engineering notation, the value truncated to a whole number
// (saturating, NaN as 0) in the big-number format with three significant digits ("1.5K", in the
// player's culture); otherwise the value in the numeric format `stringFormat`: "0" (whole),
// "0.0", "0.00", ... (that many decimals), or "F<n>" / "N<n>" (n decimals), locale-independent.
// An unknown format is logged and written as "0".
std::string FormatCounterNumber(float value, bool useEngineeringNotation,
                                std::string_view stringFormat);

} // namespace Tovel::UI

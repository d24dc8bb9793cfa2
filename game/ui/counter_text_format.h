#pragma once

#include <string>
#include <string_view>

namespace Tovel::UI {

// The number of a button counter: with engineering notation, the value truncated to a whole
// number (saturating); otherwise the value in the numeric format `stringFormat`: "0" (whole),
// "0.0", "0.00", ... (that many decimals), or "F<n>" / "N<n>" (n decimals). An unknown format
// is logged and written as "0". Locale-independent.
std::string FormatCounterNumber(float value, bool useEngineeringNotation,
                                std::string_view stringFormat);

} // namespace Tovel::UI

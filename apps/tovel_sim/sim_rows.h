#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Sim {

// One line of a seed's CSV: what happened (or was measured) at a moment of game time.
//   held / income / spent   currency, amount at the minute's end / gained / lost in the minute
//   upgrade                 upgrade name, its level after the purchase
//   world_complete          world index, seconds of game time it took from the start
//   idle                    an idle spell began
//   ad_asked / ad_shown     placement
//   soft_lock               minutes without income or purchase while something was affordable
//   invariant               currency, what broke
struct Row {
    double time = 0.0;
    std::string kind;
    std::string name;
    std::string value;
};

std::string FormatCsv(const std::vector<Row>& rows);
// Nothing when the text is not such a CSV.
std::optional<std::vector<Row>> ParseCsv(std::string_view text);

} // namespace Tovel::Sim

#pragma once

#include "sim_rows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel::Sim {

struct SeedRows {
    std::uint32_t seed = 1;
    std::vector<Row> rows;
};

// The runs of one content folder.
struct Series {
    std::string label;
    std::vector<SeedRows> seeds;
};

// One self-contained HTML page: money over time per currency with the seeds' spread, time to
// complete each world, the upgrade purchase timeline, and with two series the difference of
// their money; the table behind each chart below it. Each chart's SVG carries its data colour
// in `data-ink`.
std::string BuildReport(const std::vector<Series>& series, double hours);

} // namespace Tovel::Sim

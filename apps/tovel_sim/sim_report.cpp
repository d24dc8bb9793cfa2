/*
 * Draws the rows of all runs as one HTML page with inline SVG charts, each with its numbers in a
 * folded table. BuildReport goes through the currencies, worlds and upgrades found in the rows and
 * calls one function per chart; these filter the rows by kind, reduce the seeds to minimum, median
 * and maximum where needed, and draw with Chart. Chart collects SVG text and uses Plot to turn
 * data values into pixels. A chart must know its axis ranges before it is built, so each function
 * scans its data first.
 */
#include "sim_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace Tovel::Sim {

namespace {

// Data colours, one per chart so that each chart's marks can be told apart on the page; the
// second series of a comparison is drawn in kSecondInk.
constexpr const char* kInks[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                 "#17becf", "#e377c2", "#8c564b", "#bcbd22", "#7f7f7f",
                                 "#393b79", "#637939", "#843c39", "#7b4173", "#3182bd"};
constexpr const char* kSecondInk = "#000000";
// The margins leave a plot area of 760 - 70 - 20 = 670 by 280 - 20 - 40 = 220 pixels.
constexpr double Width = 760.0, Height = 280.0, Left = 70.0, Right = 20.0, Top = 20.0,
                 Bottom = 40.0;

// Works character by character, so the ampersands it adds are not escaped a second time. Text from
// names and labels must pass through here before it enters the page.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Num(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Text that is not a number gives 0, since from_chars then leaves value alone.
double Value(const Row& row) {
    double value = 0.0;
    std::from_chars(row.value.data(), row.value.data() + row.value.size(), value);
    return value;
}

struct Spread {
    double min = 0.0, median = 0.0, max = 0.0;
};

// Takes a copy because it sorts. The values 4, 1, 9 and 2 give minimum 1, median (2 + 4) / 2 = 3
// and maximum 9; no values give three zeros.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

// Pixel positions of a plot whose axes run from 0 to the given maxima.
struct Plot {
    // xMax must not be 0 and yMax must differ from yMin, as both spans are divided by; the chart
    // functions pick their ranges with that in mind.
    double xMax = 1.0, yMin = 0.0, yMax = 1.0;
    // Half of xMax lands at 70 + 0.5 * 670 = 405.
    double X(double x) const { return Left + x / xMax * (Width - Left - Right); }
    // SVG counts y downwards, so larger values get smaller pixels. On an axis from 0 to 100, 25
    // lands at 280 - 40 - 0.25 * 220 = 185.
    double Y(double y) const {
        return Height - Bottom - (y - yMin) / (yMax - yMin) * (Height - Top - Bottom);
    }
};

class Chart {
public:
    // Draws the axes first, which puts them beneath every later mark, as SVG paints in document
    // order.
    Chart(std::string title, std::string ink, Plot plot, std::string xLabel, std::string yLabel)
        : m_title(std::move(title)), m_ink(std::move(ink)), m_plot(plot) {
        m_svg += "<line x1=\"" + Num(Left) + "\" y1=\"" + Num(m_plot.Y(m_plot.yMin)) + "\" x2=\"" +
                 Num(Width - Right) + "\" y2=\"" + Num(m_plot.Y(m_plot.yMin)) +
                 "\" stroke=\"#999\"/><line x1=\"" + Num(Left) + "\" y1=\"" + Num(Top) +
                 "\" x2=\"" + Num(Left) + "\" y2=\"" + Num(Height - Bottom) +
                 "\" stroke=\"#999\"/>";
        Text(Left, Height - 8, xLabel + " (0 to " + Num(m_plot.xMax, 0) + ")");
        Text(4, Top - 6, yLabel + ": " + Num(m_plot.yMin, 0) + " to " + Num(m_plot.yMax, 0));
    }
    const Plot& plot() const { return m_plot; }
    // Takes pixels, unlike Line, Band and Dot, which take data values; callers convert with plot()
    // where they need to.
    void Text(double x, double y, const std::string& text) {
        m_svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"12\" fill=\"#444\">" +
                 Escape(text) + "</text>";
    }
    void Line(const std::vector<std::pair<double, double>>& points, const std::string& ink) {
        m_svg += "<polyline fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"3\" points=\"";
        for (const auto& [x, y] : points) {
            m_svg += Num(m_plot.X(x)) + "," + Num(m_plot.Y(y)) + " ";
        }
        m_svg += "\"/>";
    }
    void Band(const std::vector<std::pair<double, double>>& lows,
              const std::vector<std::pair<double, double>>& highs, const std::string& ink) {
        m_svg += "<polygon fill=\"" + ink + "\" fill-opacity=\"0.2\" points=\"";
        // The outline runs along the lows from left to right and back along the highs, so the
        // polygon closes without crossing itself.
        for (const auto& [x, y] : lows) {
            m_svg += Num(m_plot.X(x)) + "," + Num(m_plot.Y(y)) + " ";
        }
        for (auto it = highs.rbegin(); it != highs.rend(); ++it) {
            m_svg += Num(m_plot.X(it->first)) + "," + Num(m_plot.Y(it->second)) + " ";
        }
        m_svg += "\"/>";
    }
    // x, y0 and y1 are data values but width is in pixels. The height is at least 2 pixels, so a
    // bar of 0 can still be seen.
    void Bar(double x, double width, double y0, double y1, const std::string& ink) {
        // The larger value is higher on the page and so has the smaller y, which a rect wants as
        // its corner.
        const double top = m_plot.Y(std::max(y0, y1)), bottom = m_plot.Y(std::min(y0, y1));
        m_svg += "<rect x=\"" + Num(m_plot.X(x)) + "\" y=\"" + Num(top) + "\" width=\"" +
                 Num(width) + "\" height=\"" + Num(std::max(bottom - top, 2.0)) + "\" fill=\"" +
                 ink + "\"/>";
    }
    void Dot(double x, double y, const std::string& ink) {
        m_svg += "<circle cx=\"" + Num(m_plot.X(x)) + "\" cy=\"" + Num(m_plot.Y(y)) +
                 "\" r=\"4\" fill=\"" + ink + "\"/>";
    }
    std::string Html(const std::string& table, const std::string& legend) const {
        // table and legend go in as markup, so their text must be escaped already; Table and
        // Legend do that.
        return "<section><h2>" + Escape(m_title) + "</h2>" + legend +
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(Width, 0) +
               "\" height=\"" + Num(Height, 0) + "\" data-ink=\"" + m_ink + "\">" + m_svg +
               "</svg><details><summary>Table</summary>" + table + "</details></section>\n";
    }

private:
    std::string m_title;
    std::string m_ink;
    Plot m_plot;
    std::string m_svg;
};

std::string Table(const std::vector<std::string>& header,
                  const std::vector<std::vector<std::string>>& rows) {
    std::string html = "<table><tr>";
    for (const std::string& cell : header) {
        html += "<th>" + Escape(cell) + "</th>";
    }
    html += "</tr>";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) {
            html += "<td>" + Escape(cell) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

std::string InkOf(std::size_t seriesIndex, const std::string& chartInk) {
    return seriesIndex == 0 ? chartInk : kSecondInk;
}

// The number of seeds counts those with rows in the series, so it can be below the number asked
// for.
std::string Legend(const std::vector<Series>& series, const std::string& chartInk) {
    std::string html = "<p class=\"legend\">";
    for (std::size_t i = 0; i < series.size(); ++i) {
        html += "<span style=\"color:" + InkOf(i, chartInk) + "\">&#9632; " +
                Escape(series[i].label) + " (" + std::to_string(series[i].seeds.size()) +
                " seeds)</span> ";
    }
    return html + "</p>";
}

// Held amounts of a currency per minute and seed: [minute][seed].
std::map<int, std::vector<double>> HeldByMinute(const Series& series, const std::string& currency) {
    std::map<int, std::vector<double>> byMinute;
    for (const SeedRows& seed : series.seeds) {
        for (const Row& row : seed.rows) {
            if (row.kind == "held" && row.name == currency) {
                // Rounds to the nearest minute, so a row stamped 119.98 s falls in minute 2 with
                // those of the other seeds. The list for a minute has at least one value, as it is
                // made by adding one.
                byMinute[static_cast<int>(std::lround(row.time / 60.0))].push_back(Value(row));
            }
        }
    }
    return byMinute;
}

// Each name appears once, in sorted order, which keeps the charts in the same order from report to
// report.
std::set<std::string> Names(const std::vector<Series>& series, std::string_view kind) {
    std::set<std::string> names;
    for (const Series& s : series) {
        for (const SeedRows& seed : s.seeds) {
            for (const Row& row : seed.rows) {
                if (row.kind == kind) {
                    names.insert(row.name);
                }
            }
        }
    }
    return names;
}

std::string MoneyChart(const std::vector<Series>& series, const std::string& currency,
                       const std::string& ink, double minutes) {
    std::vector<std::map<int, std::vector<double>>> held;
    // Starts at 1 so that a currency held at 0 throughout still gets an axis with a span.
    double top = 1.0;
    for (const Series& s : series) {
        held.push_back(HeldByMinute(s, currency));
        for (const auto& [minute, values] : held.back()) {
            top = std::max(top, *std::max_element(values.begin(), values.end()));
        }
    }
    Chart chart("Money held: " + currency, ink, {minutes, 0.0, top}, "game minutes", currency);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < series.size(); ++i) {
        std::vector<std::pair<double, double>> lows, medians, highs;
        for (const auto& [minute, values] : held[i]) {
            const Spread spread = SpreadOf(values);
            lows.emplace_back(minute, spread.min);
            medians.emplace_back(minute, spread.median);
            highs.emplace_back(minute, spread.max);
            rows.push_back({series[i].label, std::to_string(minute), Num(spread.min, 0),
                            Num(spread.median, 0), Num(spread.max, 0)});
        }
        // The band goes first so that the median line lies on top.
        chart.Band(lows, highs, InkOf(i, ink));
        chart.Line(medians, InkOf(i, ink));
    }
    return chart.Html(Table({"series", "minute", "min", "median", "max"}, rows),
                      Legend(series, ink) + "<p>median line, band from the lowest to the "
                                            "highest seed</p>");
}

// Needs two series, which BuildReport checks. Differences are second minus first, so a point above
// the zero line means the second content folder left more money in hand.
std::string DifferenceChart(const std::vector<Series>& series, const std::string& currency,
                            const std::string& ink, double minutes) {
    const auto a = HeldByMinute(series[0], currency), b = HeldByMinute(series[1], currency);
    std::vector<std::pair<double, double>> points;
    std::vector<std::vector<std::string>> rows;
    // Keeps 0 inside the axis and its span above 0 even when all the differences are equal.
    double low = -1.0, high = 1.0;
    for (const auto& [minute, values] : b) {
        const auto other = a.find(minute);
        // A minute that only one series reached has nothing to compare with.
        if (other == a.end()) {
            continue;
        }
        const double difference = SpreadOf(values).median - SpreadOf(other->second).median;
        points.emplace_back(minute, difference);
        low = std::min(low, difference);
        high = std::max(high, difference);
        rows.push_back({std::to_string(minute), Num(difference, 0)});
    }
    Chart chart("Difference of the median " + currency + " held (" + series[1].label + " - " +
                    series[0].label + ")",
                ink, {minutes, low, high}, "game minutes", currency);
    chart.Line({{0.0, 0.0}, {minutes, 0.0}}, "#bbbbbb");
    chart.Line(points, ink);
    return chart.Html(Table({"minute", "difference of the medians"}, rows), "");
}

std::string WorldChart(const std::vector<Series>& series, const std::string& ink, double minutes) {
    const std::set<std::string> worldNames = Names(series, "world_complete");
    // Sorted as numbers, since the names sort as text and would put 10 before 2.
    std::vector<int> worlds;
    for (const std::string& name : worldNames) {
        worlds.push_back(std::atoi(name.c_str()));
    }
    std::sort(worlds.begin(), worlds.end());
    // At least one slot, or a report without completed worlds would divide by 0 here and in Plot.
    const double slots = std::max<double>(1.0, static_cast<double>(worlds.size()));
    Chart chart("Time to complete each world", ink, {slots, 0.0, minutes}, "worlds",
                "game minutes");
    const double slotWidth = (Width - Left - Right) / slots;
    // The bars share 60% of a slot. With 2 worlds and 2 series a slot is 335 pixels and a bar 335
    // * 0.6 / 2 = 100.5, so the second bar of world 0 starts at 0.2 + 100.5 / 335 = 0.5 of its
    // slot.
    const double barWidth = slotWidth * 0.6 / static_cast<double>(series.size());
    std::vector<std::vector<std::string>> rows;
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        chart.Text(chart.plot().X(static_cast<double>(w)) + 4, Height - Bottom + 14,
                   "world " + std::to_string(worlds[w]));
        for (std::size_t i = 0; i < series.size(); ++i) {
            std::vector<double> times;
            for (const SeedRows& seed : series[i].seeds) {
                for (const Row& row : seed.rows) {
                    if (row.kind == "world_complete" && std::atoi(row.name.c_str()) == worlds[w]) {
                        times.push_back(Value(row) / 60.0);
                        // Only the first completion of a world counts for a seed.
                        break;
                    }
                }
            }
            // When no seed completed the world in this series, the spread is all zeros and the
            // table shows 0 of the seeds.
            const Spread spread = SpreadOf(times);
            const double x =
                static_cast<double>(w) + 0.2 + static_cast<double>(i) * barWidth / slotWidth;
            chart.Bar(x, barWidth, 0.0, spread.median, InkOf(i, ink));
            for (const double time : times) {
                // Half a bar further right, in slots, puts the dots on the bar's centre line.
                chart.Dot(x + barWidth / slotWidth / 2.0, time, "#555555");
            }
            rows.push_back(
                {series[i].label, std::to_string(worlds[w]),
                 std::to_string(times.size()) + " of " + std::to_string(series[i].seeds.size()),
                 Num(spread.min), Num(spread.median), Num(spread.max)});
        }
    }
    if (worlds.empty()) {
        chart.Text(Left + 20, Height / 2, "no world was completed");
    }
    return chart.Html(Table({"series", "world", "seeds that completed it", "min minutes",
                             "median minutes", "max minutes"},
                            rows),
                      Legend(series, ink) + "<p>bars: median, dots: each seed</p>");
}

std::string UpgradeChart(const std::vector<Series>& series, const std::string& ink,
                         double minutes) {
    const std::set<std::string> names = Names(series, "upgrade");
    const std::vector<std::string> ordered(names.begin(), names.end());
    const double lanes = std::max<double>(1.0, static_cast<double>(ordered.size()));
    // Each lane is one unit high and centred on its index, so 3 lanes span -0.5 to 2.5 and the
    // outer dots keep off the edges.
    Chart chart("Upgrade purchases", ink, {minutes, -0.5, lanes - 0.5}, "game minutes", "upgrades");
    std::vector<std::vector<std::string>> rows;
    for (std::size_t lane = 0; lane < ordered.size(); ++lane) {
        chart.Text(Left + 4, chart.plot().Y(static_cast<double>(lane)) - 6, ordered[lane]);
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        for (const SeedRows& seed : series[i].seeds) {
            for (const Row& row : seed.rows) {
                if (row.kind != "upgrade") {
                    continue;
                }
                // The name is found in every case, since ordered was gathered from these same
                // rows.
                const auto lane =
                    std::find(ordered.begin(), ordered.end(), row.name) - ordered.begin();
                // The second series a little lower, so both show on one lane.
                chart.Dot(row.time / 60.0,
                          static_cast<double>(lane) - 0.15 * static_cast<double>(i), InkOf(i, ink));
                rows.push_back({series[i].label, std::to_string(seed.seed), Num(row.time / 60.0),
                                row.name, row.value});
            }
        }
    }
    if (ordered.empty()) {
        chart.Text(Left + 20, Height / 2, "no upgrade was bought");
    }
    return chart.Html(Table({"series", "seed", "minute", "upgrade", "level after"}, rows),
                      Legend(series, ink) + "<p>one dot per purchase</p>");
}

std::string Totals(const std::vector<Series>& series) {
    std::vector<std::vector<std::string>> rows;
    for (const Series& s : series) {
        for (const SeedRows& seed : s.seeds) {
            std::map<std::string, int> counts;
            for (const Row& row : seed.rows) {
                ++counts[row.kind];
            }
            // Reading a kind that did not occur inserts it with 0, so each column has a number.
            rows.push_back({s.label, std::to_string(seed.seed), std::to_string(counts["upgrade"]),
                            std::to_string(counts["world_complete"]),
                            std::to_string(counts["idle"]), std::to_string(counts["ad_asked"]),
                            std::to_string(counts["ad_shown"]), std::to_string(counts["soft_lock"]),
                            std::to_string(counts["invariant"])});
        }
    }
    return "<section><h2>Per seed</h2>" +
           Table({"series", "seed", "upgrades", "worlds completed", "idle spells", "ads asked",
                  "ads shown", "soft-locks", "broken invariants"},
                 rows) +
           "</section>\n";
}

} // namespace

std::string BuildReport(const std::vector<Series>& series, double hours) {
    // A run shorter than a minute still gets an axis of one minute.
    const double minutes = std::max(1.0, hours * 60.0);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>tovel-sim "
                       "report</title><style>body{font-family:sans-serif;margin:16px;background:"
                       "#fff;color:#222}section{margin-bottom:12px}h2{font-size:16px;margin:4px "
                       "0}p{margin:2px 0;font-size:12px}table{border-collapse:collapse;font-size:"
                       "12px}td,th{border:1px solid #ccc;padding:2px 6px}</style></head><body>\n";
    html += "<h1>tovel-sim: " + Num(hours, 2) + " hours of game time per seed</h1>\n";
    std::size_t chart = 0;
    // Gives each chart the next colour and starts over after the 15th.
    const auto nextInk = [&] {
        return std::string(kInks[chart++ % std::size(kInks)]);
    };
    const std::set<std::string> currencies = Names(series, "held");
    for (const std::string& currency : currencies) {
        html += MoneyChart(series, currency, nextInk(), minutes);
    }
    html += WorldChart(series, nextInk(), minutes);
    html += UpgradeChart(series, nextInk(), minutes);
    // Only a comparison has two series to subtract.
    if (series.size() == 2) {
        for (const std::string& currency : currencies) {
            html += DifferenceChart(series, currency, nextInk(), minutes);
        }
    }
    html += Totals(series);
    return html + "</body></html>\n";
}

} // namespace Tovel::Sim

/*
 * Turns rows into CSV text under a fixed header line and reads such text back. On writing, each
 * text field passes through Field, which adds quotes where they are needed; on reading, Fields
 * splits one line and undoes the quoting. Parsing is all or nothing: one bad line rejects the
 * whole text instead of giving a partial list. Both directions share Header, so a change to it
 * makes CSV text written before unreadable.
 */
#include "sim_rows.h"

#include <charconv>

namespace Tovel::Sim {

namespace {

constexpr std::string_view Header = "time_s,kind,name,value";

// Quoted when it holds a comma, a quote or a line break.
std::string Field(std::string_view text) {
    if (text.find_first_of(",\"\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// The fields of one line, or nothing when its quotes do not close.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    // Starting with one empty field makes the count one more than the commas outside quotes: a,,b
    // gives three fields and an empty line gives one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    return fields;
}

} // namespace

std::string FormatCsv(const std::vector<Row>& rows) {
    std::string text = std::string(Header) + "\n";
    char time[32];
    for (const Row& row : rows) {
        // Three decimals, so 1.5 becomes 1.500. A number too long for the buffer leaves the field
        // empty, which ParseCsv refuses.
        const auto [end, ec] =
            std::to_chars(time, time + sizeof time, row.time, std::chars_format::fixed, 3);
        text += std::string(time, ec == std::errc{} ? end : time) + "," + Field(row.kind) + "," +
                Field(row.name) + "," + Field(row.value) + "\n";
    }
    return text;
}

std::optional<std::vector<Row>> ParseCsv(std::string_view text) {
    if (!text.starts_with(std::string(Header) + "\n")) {
        return std::nullopt;
    }
    std::vector<Row> rows;
    std::size_t start = Header.size() + 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line break.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::optional<std::vector<std::string>> fields =
            Fields(text.substr(start, end - start));
        if (!fields || fields->size() != 4) {
            return std::nullopt;
        }
        Row row;
        const std::string& time = (*fields)[0];
        const auto [ptr, ec] = std::from_chars(time.data(), time.data() + time.size(), row.time);
        // The number must fill the whole field, so 1.5s is refused, not read as 1.5.
        if (ec != std::errc{} || ptr != time.data() + time.size()) {
            return std::nullopt;
        }
        row.kind = (*fields)[1];
        row.name = (*fields)[2];
        row.value = (*fields)[3];
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

} // namespace Tovel::Sim

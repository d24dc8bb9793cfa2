/*
 * Splits a version text at its dots into signed 32-bit numbers and joins such numbers back into
 * text, with -1 standing for a piece that is not a number.
 */
#include "game/app/version_handler.h"

#include <charconv>

namespace Tovel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal signed 32-bit integer with optional surrounding blanks and sign; -1 otherwise.
std::int32_t ParsePiece(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) {
        piece.remove_prefix(1);
    }
    while (!piece.empty() && IsBlank(piece.back())) {
        piece.remove_suffix(1);
    }
    // from_chars takes a minus sign but not a plus, so a leading plus is dropped here. "+-5" keeps
    // its plus and so fails instead of reading as -5.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') {
        piece.remove_prefix(1);
    }
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [last, ec] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || ec != std::errc() || last != end) {
        return -1;
    }
    return value;
}

} // namespace

std::vector<std::int32_t> VersionParser::GetParsedVersion(std::string_view version) {
    if (version.empty()) {
        return {-1};
    }
    std::vector<std::int32_t> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // For the last piece dot is npos, and substr cuts the oversized count to what is left.
        // Empty pieces count too: "1..2" gives 1, -1, 2.
        components.push_back(ParsePiece(version.substr(start, dot - start)));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return components;
}

std::string VersionHandler::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < m_version.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(m_version[i]);
    }
    return text;
}

} // namespace Tovel

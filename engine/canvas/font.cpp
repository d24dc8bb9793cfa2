/*
 * Turns UTF-8 text into a width: the line measure walks the bytes with an index that the decoder
 * moves on, and adds the metrics' advance of each code point. The built-in metrics give one fixed
 * advance for a given size and weight.
 */
#include "engine/canvas/font.h"

namespace Tovel::Engine {

float BuiltinFontMetrics::Advance(char32_t /*codepoint*/, float size, bool bold) const {
    return size * (bold ? 0.5f + BoldExtraAdvance : 0.5f);
}

const BuiltinFontMetrics& BuiltinFontMetrics::Instance() {
    static const BuiltinFontMetrics metrics;
    return metrics;
}

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(s[k]);
    };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xfffd;
    }
    // The last continuation byte, at i + extra, must lie inside the text.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is passed, so the byte that broke the sequence is read again: 0xc3
        // 0x41 gives U+FFFD, then A.
        if ((n & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

float MeasureLine(const IFontMetrics& metrics, std::string_view line, float size, bool bold) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();) {
        width += metrics.Advance(DecodeUtf8(line, i), size, bold);
    }
    return width;
}

} // namespace Tovel::Engine

#pragma once

#include <cstddef>
#include <string_view>

namespace Tovel::Engine {

// Glyph measures the canvas lays text out with. The window's font atlas implements it with the
// real font; headless runs use BuiltinFontMetrics, so layouts are the same from run to run.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // Horizontal pen advance of one character at a pixel size (bold adds BoldExtraAdvance).
    virtual float Advance(char32_t codepoint, float size, bool bold) const = 0;
    // Baseline to baseline.
    virtual float LineHeight(float size) const = 0;
    // Baseline to the top of the line.
    virtual float Ascent(float size) const = 0;
};

// Bold is drawn as the regular glyph twice, the second shifted right by this fraction of the
// size, and advances that much further.
inline constexpr float BoldExtraAdvance = 0.05f;

// Every character half the size wide, lines 1.2 sizes apart, ascent 0.8 of the size.
class BuiltinFontMetrics final : public IFontMetrics {
public:
    float Advance(char32_t codepoint, float size, bool bold) const override;
    float LineHeight(float size) const override { return size * 1.2f; }
    float Ascent(float size) const override { return size * 0.8f; }

    static const BuiltinFontMetrics& Instance();
};

// Decodes the character at `index` and moves past it; malformed bytes read as U+FFFD and are
// skipped one at a time.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

// Sum of the advances of a line of UTF-8 text.
float MeasureLine(const IFontMetrics& metrics, std::string_view line, float size,
                  bool bold = false);

} // namespace Tovel::Engine

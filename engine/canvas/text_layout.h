#pragma once

#include "engine/canvas/font.h"
#include "engine/canvas/rect_transform.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

struct TextStyle {
    float size = 32.0f;
    Color color = Color::White();
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

// A piece of text in one style.
struct TextSpan {
    std::string text;
    TextStyle style;
};

// Splits rich text into styled spans. Tags: <b>...</b>, <i>...</i> (accepted, drawn upright),
// <color=#RRGGBB> or <color=#RRGGBBAA> or a name (white, black, red, green, blue, yellow, grey,
// orange) ...</color>, <size=N>...</size>. Tags nest; an unknown or malformed tag, or a closing
// tag with nothing open, stays as plain text. Without rich text the whole text is one span.
std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base, bool richText);

// A piece of one laid-out line in one style. Positions are in the layout box's space: x from
// its left edge, baseline from its bottom edge, y up.
struct TextRun {
    std::string text;
    TextStyle style;
    float x = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
};

struct TextLayoutSettings {
    TextStyle style;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines at spaces (and inside words longer than the width) to fit the width.
    bool wrap = true;
    // Drop the lines that do not fit entirely in the height.
    bool truncate = true;
    float lineSpacing = 1.0f;
    Vector2 extents; // the box's size
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::size_t lineCount = 0;
    // The widest line and the height of all lines (before truncation).
    Vector2 size;
    // Everything fits the box without dropping lines.
    bool fits = true;
};

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings,
                      const IFontMetrics& metrics);

// The largest whole font size from minSize to maxSize at which the text fits the box (minSize
// when none does).
float BestFitSize(std::string_view text, TextLayoutSettings settings, const IFontMetrics& metrics,
                  int minSize, int maxSize);

} // namespace Tovel::Engine

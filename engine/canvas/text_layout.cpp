/*
 * Turns text, optionally with style tags, into positioned runs ready to draw. ParseRichText cuts
 * the text into spans of one style; LayoutText flattens these into glyphs, groups the glyphs into
 * lines, and then places each kept line and splits it back into runs. Glyphs refer to spans by
 * index and byte range, so the span list must stay unchanged during layout. BestFitSize repeats
 * the whole layout at different base sizes.
 */
#include "engine/canvas/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Tovel::Engine {
namespace {

// Limits the bytes between the angle brackets, so a stray '<' far ahead of a '>' stays text.
constexpr std::size_t MaxTagLength = 32;
constexpr float MaxTagSize = 1000.0f;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Leaves out untouched on failure. Six digits keep alpha at 1: #FF8000 gives 1, 128 / 255 (about
// 0.502), 0 and 1. Names must match exactly, in lower case.
bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        // Besides fixing the format, this makes the length even, so reading v[i + 1] stays in
        // bounds.
        if (v.size() != 6 && v.size() != 8) {
            return false;
        }
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < v.size(); i += 2) {
            const int hi = HexDigit(v[i]);
            const int lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"white", Color::White()}, {"black", Color::Black()},
        {"red", Color::Red()},     {"green", Color::Green()},
        {"blue", Color::Blue()},   {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
        {"grey", Color::Grey()},   {"orange", {1.0f, 0.65f, 0.0f, 1.0f}}};
    for (const Named& n : names) {
        if (n.name == v) {
            out = n.color;
            return true;
        }
    }
    return false;
}

bool ParseSize(std::string_view v, float& out) {
    float size = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole string must be a number, so "12px" fails. The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(size) || size <= 0.0f) {
        return false;
    }
    out = std::min(size, MaxTagSize);
    return true;
}

// The open tags; the style is the base overridden by the innermost open tag of each kind.
struct TagState {
    // Each kind has its own counter or stack, so tags of different kinds may close in any order.
    // Italic is counted only to match its closing tag; Apply does not use it.
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;

    TextStyle Apply(const TextStyle& base) const {
        TextStyle s = base;
        s.bold = base.bold || bold > 0;
        if (!colors.empty()) {
            s.color = colors.back();
        }
        if (!sizes.empty()) {
            s.size = sizes.back();
        }
        return s;
    }

    // False when the tag is not one we know (or closes nothing): it then shows as text.
    bool Take(std::string_view tag) {
        if (tag == "b") {
            ++bold;
        } else if (tag == "/b") {
            // The comma expression closes the tag and yields true; with nothing open, the left
            // side stops it and the count stays at 0.
            return bold > 0 && (--bold, true);
        } else if (tag == "i") {
            ++italic;
        } else if (tag == "/i") {
            return italic > 0 && (--italic, true);
        } else if (tag == "/color") {
            return !colors.empty() && (colors.pop_back(), true);
        } else if (tag == "/size") {
            return !sizes.empty() && (sizes.pop_back(), true);
        } else if (tag.starts_with("color=")) {
            Color c;
            if (!ParseColor(tag.substr(6), c)) {
                return false;
            }
            colors.push_back(c);
        } else if (tag.starts_with("size=")) {
            float size = 0.0f;
            if (!ParseSize(tag.substr(5), size)) {
                return false;
            }
            sizes.push_back(size);
        } else {
            return false;
        }
        return true;
    }
};

// One character of the text to lay out.
struct Glyph {
    std::size_t span = 0;
    std::size_t begin = 0; // bytes in the span's text
    std::size_t end = 0;
    float advance = 0.0f;
    bool space = false;
    bool newline = false;
};

struct Line {
    std::size_t begin = 0; // glyphs
    std::size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
};

} // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
    std::vector<TextSpan> spans;
    if (!richText) {
        spans.push_back({std::string(text), base});
        return spans;
    }
    // Text is copied byte by byte, which keeps UTF-8 characters whole because '<' and '>' never
    // occur inside a multi-byte sequence.
    TagState tags;
    std::string pending;
    TextStyle pendingStyle = base;
    const auto flush = [&] {
        if (!pending.empty()) {
            spans.push_back({std::move(pending), pendingStyle});
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            pending.clear();
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && close - i - 1 <= MaxTagLength) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                TagState next = tags;
                // For "a < b <i>" the first '<' pairs with the last '>', and the inner '<' rejects
                // that tag. Only the one character is then output, and the real tag is still found
                // later.
                if (tag.find('<') == std::string_view::npos && next.Take(tag)) {
                    tags = std::move(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        const TextStyle style = tags.Apply(base);
        // Comparing styles rather than counting tags keeps "a<b></b>c" as a single span "ac".
        if (!(style == pendingStyle)) {
            flush();
            pendingStyle = style;
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings,
                      const IFontMetrics& metrics) {
    TextLayout layout;
    const std::vector<TextSpan> spans = ParseRichText(text, settings.style, settings.richText);
    // One list across all spans lets a word whose style changes midway wrap as a unit.
    std::vector<Glyph> glyphs;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        for (std::size_t i = 0; i < t.size();) {
            Glyph g;
            g.span = s;
            g.begin = i;
            // Decoding moves i past the character, so begin must be taken before this call and end
            // after it.
            const char32_t cp = DecodeUtf8(t, i);
            g.end = i;
            g.newline = cp == U'\n';
            g.space = cp == U' ';
            if (!g.newline) {
                g.advance = metrics.Advance(cp, spans[s].style.size, spans[s].style.bold);
            }
            glyphs.push_back(g);
        }
    }

    const float maxWidth = settings.extents.x;
    std::vector<Line> lines;
    const auto widthOf = [&](std::size_t begin, std::size_t end) {
        // Trailing spaces do not count: they neither show nor push the alignment.
        while (end > begin && glyphs[end - 1].space) {
            --end;
        }
        float w = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            w += glyphs[k].advance;
        }
        return w;
    };
    const auto closeLine = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, widthOf(begin, end), 0.0f, 0.0f};
        float size = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            size = std::max(size, spans[glyphs[k].span].style.size);
        }
        // An empty line has no glyphs to measure, so it takes the height of the base size.
        if (size <= 0.0f) {
            size = settings.style.size;
        }
        line.height = metrics.LineHeight(size) * settings.lineSpacing;
        line.ascent = metrics.Ascent(size);
        lines.push_back(line);
    };
    std::size_t lineStart = 0;
    float lineWidth = 0.0f;
    std::size_t breakAt = SIZE_MAX; // the last space of the current line
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& g = glyphs[k];
        if (g.newline) {
            closeLine(lineStart, k);
            lineStart = k + 1;
            lineWidth = 0.0f;
            breakAt = SIZE_MAX;
            continue;
        }
        // Spaces never start a wrap; they may hang over the edge. Requiring k > lineStart gives
        // each wrapped line at least one glyph, even when that glyph is wider than the box.
        if (settings.wrap && !g.space && k > lineStart && lineWidth + g.advance > maxWidth) {
            if (breakAt != SIZE_MAX) {
                // With advances of 10 and a width of 40, "ab cd" overflows at 'd' (40 + 10 > 40):
                // the line closes as "ab", the space is skipped, and 'c' is carried over.
                closeLine(lineStart, breakAt);
                lineStart = breakAt + 1;
            } else {
                closeLine(lineStart, k);
                lineStart = k;
            }
            breakAt = SIZE_MAX;
            lineWidth = 0.0f;
            // Glyphs between the break and k already belong to the new line, so their advances are
            // summed again.
            for (std::size_t j = lineStart; j < k; ++j) {
                lineWidth += glyphs[j].advance;
            }
        }
        if (g.space) {
            breakAt = k;
        }
        lineWidth += g.advance;
    }
    // Runs for empty text and after a final newline too, so there is at least one line.
    closeLine(lineStart, glyphs.size());

    float total = 0.0f;
    for (const Line& line : lines) {
        total += line.height;
        layout.size.x = std::max(layout.size.x, line.width);
    }
    layout.size.y = total;
    const Vector2 box = settings.extents;
    // Absorbs rounding in the summed floats, so text exactly as large as the box still fits.
    const float slack = 1e-3f;
    layout.fits = total <= box.y + slack && layout.size.x <= box.x + slack;

    const Vector2 align = AnchorFraction(settings.alignment);
    const bool truncating = settings.truncate && total > box.y + slack;
    // Truncated text starts at the top, so the first lines are the ones kept.
    float top = truncating ? box.y : total + (box.y - total) * align.y;
    for (const Line& line : lines) {
        const float bottom = top - line.height;
        // Three lines of 30 in a box of 80 have bottoms at 50, 20 and -10, so the third is
        // dropped.
        if (truncating && bottom < -slack) {
            break;
        }
        ++layout.lineCount;
        const float baseline = top - line.ascent;
        float x = (box.x - line.width) * align.x;
        std::size_t end = line.end;
        // Matches the measured line width, which also leaves out trailing spaces.
        while (end > line.begin && glyphs[end - 1].space) {
            --end;
        }
        for (std::size_t k = line.begin; k < end;) {
            const std::size_t span = glyphs[k].span;
            std::size_t j = k;
            float width = 0.0f;
            // Groups neighbouring glyphs of one span. The first pass always matches, so j ends
            // beyond k and glyphs[j - 1] is valid.
            while (j < end && glyphs[j].span == span) {
                width += glyphs[j].advance;
                ++j;
            }
            const std::size_t from = glyphs[k].begin;
            const std::size_t to = glyphs[j - 1].end;
            layout.runs.push_back(
                {spans[span].text.substr(from, to - from), spans[span].style, x, baseline, width});
            x += width;
            k = j;
        }
        top = bottom;
    }
    return layout;
}

float BestFitSize(std::string_view text, TextLayoutSettings settings, const IFontMetrics& metrics,
                  int minSize, int maxSize) {
    minSize = std::clamp(minSize, 1, static_cast<int>(MaxTagSize));
    // Clamped against the adjusted minimum, so a maximum below it is raised to it and std::clamp
    // gets ordered bounds.
    maxSize = std::clamp(maxSize, minSize, static_cast<int>(MaxTagSize));
    int lo = minSize;
    int hi = maxSize;
    int best = minSize;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        settings.style.size = static_cast<float>(mid);
        if (LayoutText(text, settings, metrics).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

} // namespace Tovel::Engine

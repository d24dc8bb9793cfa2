/*
 * Checks the path from marked-up text to placed runs: ParseRichText splits the text into styled
 * spans, LayoutText breaks and aligns them in a box, and BestFitSize searches for a size at which
 * the result fits. Expected values follow from the fixed built-in metrics, so no font is needed.
 * Run positions are measured from the left and bottom of the box, so later lines have smaller
 * baselines.
 */
#include "engine/canvas/text_layout.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

const IFontMetrics& Metrics() {
    return BuiltinFontMetrics::Instance();
}

// With the headless metrics a character is 5 wide and a line 12 high at size 10.
TextLayoutSettings Box(float width, float height, TextAnchor align = TextAnchor::UpperLeft) {
    // Wrapping and truncation stay at their defaults; tests that need them off switch them off
    // themselves.
    TextLayoutSettings s;
    s.style.size = 10;
    s.alignment = align;
    s.extents = {width, height};
    return s;
}

// Rebuilds the visible lines by joining neighbouring runs that share a baseline. An empty line has
// no run and so vanishes here; lineCount is the value that includes it.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    // A baseline no run has, so the first run opens a line before back() is used.
    float baseline = 1e9f;
    for (const TextRun& run : layout.runs) {
        if (run.baseline != baseline) {
            lines.emplace_back();
            baseline = run.baseline;
        }
        lines.back() += run.text;
    }
    return lines;
}

TEST(RichText, TagsSetStylesAndNest) {
    const TextStyle base{10, Color::White(), false};
    const auto spans =
        ParseRichText("a<b>b<color=#ff0000>c</color></b><size=20>d</size>e", base, true);
    // An assert, since the checks below index into the spans.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_TRUE(spans[2].style.bold);
    EXPECT_EQ(spans[2].style.color, Color::Red());
    // The bold and colour tags have closed by now, so only the size differs from the base.
    EXPECT_EQ(spans[3].style.size, 20);
    EXPECT_FALSE(spans[3].style.bold);
    EXPECT_EQ(spans[4].style, base);
}

TEST(RichText, UnknownMalformedAndUnmatchedTagsStayText) {
    const TextStyle base;
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag that is understood disappears from the text even if it is never closed, and styles the
    // rest. 5000 is readable and gets capped, while 1e40 is beyond the range of a float and so
    // stays as text.
    const Case cases[] = {
        {"1 < 2", "1 < 2"},
        {"<wave>hi</wave>", "<wave>hi</wave>"},
        {"</b>x", "</b>x"},
        {"<color=#12>x</color>", "<color=#12>x</color>"},
        {"<size=-4>x", "<size=-4>x"},
        {"<size=5000>x", "x"},
        {"<size=1e40>x", "<size=1e40>x"},
        {"<color=#00ff0080>x", "x"},
        {"<b", "<b"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const TextSpan& s : ParseRichText(c.text, base, true)) {
            shown += s.text;
        }
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    EXPECT_EQ(ParseRichText("<size=5000>x", base, true)[0].style.size, 1000.0f)
        << "hostile sizes are capped";
    // The last two hex digits are alpha: 80 is 128 out of 255.
    EXPECT_FLOAT_EQ(ParseRichText("<color=#00ff0080>x", base, true)[0].style.color.a,
                    128.0f / 255.0f);
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false)[0].text, "<b>x</b>");
}

TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks) {
    // 40 wide: eight characters a line.
    EXPECT_EQ(Lines(LayoutText("the quick brown fox", Box(40, 100), Metrics())),
              (std::vector<std::string>{"the", "quick", "brown", "fox"}));
    EXPECT_EQ(Lines(LayoutText("one two three", Box(40, 100), Metrics())),
              (std::vector<std::string>{"one two", "three"}));
    // A word longer than a line is cut where the line is full, after eight characters.
    EXPECT_EQ(Lines(LayoutText("abcdefghijkl", Box(40, 100), Metrics())),
              (std::vector<std::string>{"abcdefgh", "ijkl"}));
    EXPECT_EQ(Lines(LayoutText("a\n\nb", Box(40, 100), Metrics())).size(), 2u)
        << "the empty line has no run";
    EXPECT_EQ(LayoutText("a\n\nb", Box(40, 100), Metrics()).lineCount, 3u);
    TextLayoutSettings noWrap = Box(40, 100);
    noWrap.wrap = false;
    const TextLayout runOn = LayoutText("the quick brown fox", noWrap, Metrics());
    EXPECT_EQ(runOn.lineCount, 1u);
    // All 19 characters at 5 each give 95, wider than the box, hence fits is false.
    EXPECT_FLOAT_EQ(runOn.size.x, 95);
    EXPECT_FALSE(runOn.fits);
}

TEST(TextLayoutTest, AlignsLinesAndTheBlockInTheBox) {
    struct Case {
        TextAnchor align;
        float x;
        float baseline;
    };
    // "ab" is 10 wide, one line 12 high with the baseline 8 under its top; the box is 100 x 60.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 52},     {TextAnchor::UpperCenter, 45, 52},
        {TextAnchor::UpperRight, 90, 52},   {TextAnchor::MiddleLeft, 0, 28},
        {TextAnchor::MiddleCenter, 45, 28}, {TextAnchor::LowerRight, 90, 4},
    };
    for (const Case& c : cases) {
        const TextLayout l = LayoutText("ab", Box(100, 60, c.align), Metrics());
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_FLOAT_EQ(l.runs[0].x, c.x) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(l.runs[0].baseline, c.baseline) << static_cast<int>(c.align);
    }
    const TextLayout trailing = LayoutText("ab  ", Box(100, 60, TextAnchor::UpperRight), Metrics());
    EXPECT_FLOAT_EQ(trailing.runs[0].x, 90) << "trailing spaces do not push the alignment";
}

TEST(TextLayoutTest, StyledRunsSitSideBySideOnOneBaseline) {
    const TextLayout l = LayoutText("a<size=20>b</size>c", Box(100, 100), Metrics());
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_FLOAT_EQ(l.runs[1].x, 5);
    // The middle character is twice the size and so 10 wide: 5 + 10 = 15.
    EXPECT_FLOAT_EQ(l.runs[2].x, 15);
    EXPECT_FLOAT_EQ(l.runs[0].baseline, l.runs[2].baseline);
    EXPECT_FLOAT_EQ(l.runs[0].baseline, 100 - 16) << "the tallest size sets the line";
    EXPECT_FLOAT_EQ(l.size.y, 24);
}

TEST(TextLayoutTest, TruncatesLinesThatDoNotFitTheHeight) {
    // Two lines take 24 of the 30 available and a third would need 36, so the last two are
    // dropped.
    const TextLayout l = LayoutText("a\nb\nc\nd", Box(40, 30, TextAnchor::MiddleLeft), Metrics());
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(l.fits);
    TextLayoutSettings overflow = Box(40, 30);
    overflow.truncate = false;
    EXPECT_EQ(LayoutText("a\nb\nc\nd", overflow, Metrics()).lineCount, 4u);
}

TEST(TextLayoutTest, BestFitFindsTheLargestSizeThatFits) {
    // "Gold 12345" is 10 characters: at size s it is 5s wide and 1.2s high unwrapped.
    TextLayoutSettings s = Box(200, 30);
    // 30 / 1.2 = 25, where the width is only 125 of 200.
    EXPECT_EQ(BestFitSize("Gold 12345", s, Metrics(), 10, 60), 25.0f) << "height bound";
    s.extents = {100, 1000};
    // Wrapping must be off for the width to be the limit: split at the space, the text would fit
    // at 40, since "12345" is then 100 wide.
    s.wrap = false;
    EXPECT_EQ(BestFitSize("Gold 12345", s, Metrics(), 10, 60), 20.0f) << "width bound";
    s.extents = {1, 1};
    EXPECT_EQ(BestFitSize("Gold 12345", s, Metrics(), 10, 60), 10.0f)
        << "nothing fits: the minimum";
    s.extents = {1000, 1000};
    EXPECT_EQ(BestFitSize("Gold", s, Metrics(), 10, 60), 60.0f) << "room to spare: the maximum";
}

TEST(TextLayoutTest, MalformedUtf8IsMeasuredAndKept) {
    // The literal is split because "b" is a hex digit and would be read as part of the \xc3
    // escape. Neither byte is valid here: ff never occurs in UTF-8, and c3 lacks its second byte.
    // Each still counts as one character, so four give a width of 20.
    const TextLayout l = LayoutText(std::string("a\xff\xc3") + "b", Box(100, 100), Metrics());
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text.size(), 4u);
    EXPECT_FLOAT_EQ(l.runs[0].width, 20);
}

} // namespace
} // namespace Tovel::Engine

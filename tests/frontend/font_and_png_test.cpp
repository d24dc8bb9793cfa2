/*
 * Checks text layout from a system font into overlay meshes, and the writing of images as PNG. The
 * layout tests read the vertex list directly and rely on each glyph adding four vertices in text
 * order. They run on a font loaded afresh for every test, while the file tests work in a scratch
 * directory of their own. Written PNGs are read back through stb_image, whose code is compiled
 * into this source by the define, which must come before its include.
 */
#include "engine/platform/atomic_file.h"
#include "frontend/font_atlas.h"
#include "frontend/screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stb_image.h>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;

class FrontendFiles : public testing::Test {
protected:
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's files.
    fs::path dir =
        fs::temp_directory_path() / ("tovel_frontend_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

class Font : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = FontAtlas::Load(DefaultFontPath, error);
        if (!font) {
            // A skip in SetUp keeps the test body from running, so the tests use the font without
            // a null check.
            GTEST_SKIP() << "system font missing (" << error << "): install fonts-dejavu-core";
        }
    }
    std::unique_ptr<FontAtlas> font;

    // Lowest and highest coordinate on one axis. An empty mesh gives the inverted pair (1e9,
    // -1e9).
    static std::pair<float, float> Span(const Engine::OverlayMesh& m, bool vertical) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : m.vertices) {
            const float c = vertical ? v.position.y : v.position.x;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
        return {lo, hi};
    }
};

TEST_F(Font, MeasuresAndLaysOutAlignedLines) {
    EXPECT_GT(font->MeasureWidth("WWW", 32), font->MeasureWidth("iii", 32));
    EXPECT_NEAR(font->MeasureWidth("1,234", 64), 2.0f * font->MeasureWidth("1,234", 32), 0.01f);
    // A text is as wide as its widest line, not the sum of its lines.
    EXPECT_NEAR(font->MeasureWidth("ab\nabcd", 20), font->MeasureWidth("abcd", 20), 0.01f);

    Engine::OverlayMesh m;
    font->AppendText(
        {{500, 300}, 40, Engine::Color::White(), "Hello", Engine::TextAlignment::Center}, m);
    EXPECT_EQ(m.vertices.size(), 5u * 4u);
    const auto [left, right] = Span(m, false);
    // This is the middle of the drawn quads, not of the measured width, so the space around H and
    // o can shift it slightly.
    EXPECT_NEAR((left + right) * 0.5f, 500.0f, 4.0f);
    const auto [bottom, top] = Span(m, true);
    // Y grows upwards and the given position is the baseline.
    EXPECT_GT(top, 320.0f) << "capitals rise above the baseline";
    EXPECT_GE(bottom, 295.0f) << "no descenders in Hello";

    m.Clear();
    font->AppendText({{500, 300}, 40, Engine::Color::White(), "x", Engine::TextAlignment::Right},
                     m);
    EXPECT_LE(Span(m, false).second, 500.5f);

    m.Clear();
    font->AppendText({{0, 300}, 40, Engine::Color::White(), "a\nb"}, m);
    ASSERT_EQ(m.vertices.size(), 8u);
    // Vertex 4 is the first of "b", compared with the same corner of "a"; the line break adds no
    // vertices.
    EXPECT_LT(m.vertices[4].position.y, m.vertices[0].position.y - 30.0f) << "second line below";
}

TEST_F(Font, ARimIsTheTextUnderItselfMovedDiagonallyFourWays) {
    Engine::OverlayText text{{100, 100}, 30, Engine::Color::White(), "Ab\nc"};
    Engine::OverlayMesh plain;
    font->AppendText(text, plain);
    const std::size_t n = plain.vertices.size();
    ASSERT_EQ(n, 3u * 4u);

    const Engine::Color rim{0.0f, 0.0f, 0.2f, 0.5f};
    text.outlineColor = rim;
    text.outlineWidth = 2.0f;
    Engine::OverlayMesh rimmed;
    font->AppendText(text, rimmed);
    // Four rim copies and the text itself: 5 * 12 = 60 vertices.
    ASSERT_EQ(rimmed.vertices.size(), 5 * n);
    std::set<std::pair<float, float>> offsets;
    for (std::size_t copy = 0; copy < 5; ++copy) {
        const Engine::Vector2 offset =
            rimmed.vertices[copy * n].position - plain.vertices[0].position;
        for (std::size_t i = 0; i < n; ++i) {
            // The copies lie one after another in the plain text's order: with n = 12, vertex 27
            // is the fourth vertex of copy 2.
            const Engine::OverlayVertex& v = rimmed.vertices[copy * n + i];
            EXPECT_EQ(v.position - plain.vertices[i].position, offset) << "moved as one";
            EXPECT_EQ(v.color, (copy < 4 ? rim : text.color).ToColor32())
                << "the rim under the text";
        }
        if (copy < 4) {
            // A width of 2 moves each copy by 1.7 on both axes, 0.85 of the width.
            EXPECT_NEAR(std::abs(offset.x), 1.7f, 1e-4f);
            EXPECT_NEAR(std::abs(offset.y), 1.7f, 1e-4f);
            offsets.insert({offset.x, offset.y});
        } else {
            EXPECT_EQ(offset, (Engine::Vector2{0, 0})) << "the text itself in its place, on top";
        }
    }
    // The set drops repeats, so two copies moved the same way would leave fewer than four.
    EXPECT_EQ(offsets.size(), 4u) << "one copy towards each corner";

    for (const auto& [color, width] :
         {std::pair{rim, 0.0f}, std::pair{Engine::Color::Clear(), 2.0f}, std::pair{rim, -1.0f}}) {
        text.outlineColor = color;
        text.outlineWidth = width;
        Engine::OverlayMesh none;
        font->AppendText(text, none);
        EXPECT_EQ(none.vertices.size(), n) << "no rim without a width and a colour";
    }
}

TEST_F(Font, UnknownAndMalformedCharactersShowAsQuestionMarks) {
    const float q = font->MeasureWidth("?", 30);
    // Three bytes form one character, so one question mark is expected, not three.
    EXPECT_NEAR(font->MeasureWidth("\xe4\xb8\xad", 30), q, 0.01f) << "a glyph outside the atlas";
    // The byte 0xff can't occur in UTF-8, while 0xc3 below announces a second byte that never
    // comes.
    EXPECT_NEAR(font->MeasureWidth("\xff", 30), q, 0.01f);
    EXPECT_NEAR(font->MeasureWidth("\xc3", 30), q, 0.01f) << "cut-off sequence";
    EXPECT_GT(font->MeasureWidth("\xe2\x82\xac", 30), 0.0f) << "the euro sign is baked";
    Engine::OverlayMesh m;
    font->AppendText({{0, 0}, 20, Engine::Color::White(), "\xc3\xa9"}, m);
    EXPECT_EQ(m.vertices.size(), 4u) << "two bytes, one accented letter";
    m.Clear();
    font->AppendText({{0, 0}, 0, Engine::Color::White(), "zero size"}, m);
    font->AppendText({{0, 0}, 20, Engine::Color::White(), ""}, m);
    // Neither call may add anything, so one check after both is enough.
    EXPECT_TRUE(m.vertices.empty());
}

TEST_F(FrontendFiles, MissingOrDamagedFontIsReportedNotFatal) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load((dir / "nope.ttf").string(), error), nullptr);
    EXPECT_NE(error.find("font not found"), std::string::npos);

    std::string real;
    // Only this part needs the system font; the missing and junk cases run without it.
    if (Engine::ReadWholeFile(DefaultFontPath, real)) {
        // A truncated font keeps its directory but loses the tables it points at.
        ASSERT_TRUE(Engine::WriteFileAtomically(dir / "cut.ttf", real.substr(0, 400)));
        EXPECT_EQ(FontAtlas::Load((dir / "cut.ttf").string(), error), nullptr);
        EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
    }
    ASSERT_TRUE(Engine::WriteFileAtomically(dir / "junk.ttf", "abc"));
    EXPECT_EQ(FontAtlas::Load((dir / "junk.ttf").string(), error), nullptr);
}

TEST_F(FrontendFiles, PngRoundTripsAndBadPathsFail) {
    // The two marked pixels sit in opposite corners, so a flipped or mirrored file would show.
    Engine::Image image(3, 2);
    image.At(0, 0) = {255, 0, 0, 255};
    image.At(2, 1) = {0, 0, 255, 128};
    std::string error;
    const fs::path path = dir / "shot.png";
    ASSERT_TRUE(WritePng(image, path, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which fixes the pixel stride used below.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<unsigned char>(data, data + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}))
        << "first row in the file is the image's top row";
    // Row 1, column 2 is pixel 5, so its blue byte is 5 * 4 + 2 = 22.
    EXPECT_EQ(data[(1 * 3 + 2) * 4 + 2], 255);
    stbi_image_free(data);

    // The parent directory does not exist, and the writer must report that rather than create it.
    EXPECT_FALSE(WritePng(image, dir / "missing" / "shot.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WritePng(Engine::Image{}, dir / "empty.png", error));
}

} // namespace
} // namespace Tovel::Frontend

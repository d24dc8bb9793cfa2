#include "engine/platform/atomic_file.h"
#include "frontend/font_atlas.h"
#include "frontend/screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

namespace Tovel::Frontend {
namespace {

namespace fs = std::filesystem;

class FrontendFiles : public testing::Test {
protected:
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
            GTEST_SKIP() << "system font missing (" << error << "): install fonts-dejavu-core";
        }
    }
    std::unique_ptr<FontAtlas> font;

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
    EXPECT_NEAR(font->MeasureWidth("ab\nabcd", 20), font->MeasureWidth("abcd", 20), 0.01f);

    Engine::OverlayMesh m;
    font->AppendText(
        {{500, 300}, 40, Engine::Color::White(), "Hello", Engine::TextAlignment::Center}, m);
    EXPECT_EQ(m.vertices.size(), 5u * 4u);
    const auto [left, right] = Span(m, false);
    EXPECT_NEAR((left + right) * 0.5f, 500.0f, 4.0f);
    const auto [bottom, top] = Span(m, true);
    EXPECT_GT(top, 320.0f) << "capitals rise above the baseline";
    EXPECT_GE(bottom, 295.0f) << "no descenders in Hello";

    m.Clear();
    font->AppendText({{500, 300}, 40, Engine::Color::White(), "x", Engine::TextAlignment::Right},
                     m);
    EXPECT_LE(Span(m, false).second, 500.5f);

    m.Clear();
    font->AppendText({{0, 300}, 40, Engine::Color::White(), "a\nb"}, m);
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_LT(m.vertices[4].position.y, m.vertices[0].position.y - 30.0f) << "second line below";
}

TEST_F(Font, UnknownAndMalformedCharactersShowAsQuestionMarks) {
    const float q = font->MeasureWidth("?", 30);
    EXPECT_NEAR(font->MeasureWidth("\xe4\xb8\xad", 30), q, 0.01f) << "a glyph outside the atlas";
    EXPECT_NEAR(font->MeasureWidth("\xff", 30), q, 0.01f);
    EXPECT_NEAR(font->MeasureWidth("\xc3", 30), q, 0.01f) << "cut-off sequence";
    EXPECT_GT(font->MeasureWidth("\xe2\x82\xac", 30), 0.0f) << "the euro sign is baked";
    Engine::OverlayMesh m;
    font->AppendText({{0, 0}, 20, Engine::Color::White(), "\xc3\xa9"}, m);
    EXPECT_EQ(m.vertices.size(), 4u) << "two bytes, one accented letter";
    m.Clear();
    font->AppendText({{0, 0}, 0, Engine::Color::White(), "zero size"}, m);
    font->AppendText({{0, 0}, 20, Engine::Color::White(), ""}, m);
    EXPECT_TRUE(m.vertices.empty());
}

TEST_F(FrontendFiles, MissingOrDamagedFontIsReportedNotFatal) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load((dir / "nope.ttf").string(), error), nullptr);
    EXPECT_NE(error.find("font not found"), std::string::npos);

    std::string real;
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
    Engine::Image image(3, 2);
    image.At(0, 0) = {255, 0, 0, 255};
    image.At(2, 1) = {0, 0, 255, 128};
    std::string error;
    const fs::path path = dir / "shot.png";
    ASSERT_TRUE(WritePng(image, path, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<unsigned char>(data, data + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}))
        << "first row in the file is the image's top row";
    EXPECT_EQ(data[(1 * 3 + 2) * 4 + 2], 255);
    stbi_image_free(data);

    EXPECT_FALSE(WritePng(image, dir / "missing" / "shot.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WritePng(Engine::Image{}, dir / "empty.png", error));
}

} // namespace
} // namespace Tovel::Frontend

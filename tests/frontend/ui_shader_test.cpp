/*
 * Checks the text measuring and the overlay drawing of the GLES renderer. The font test needs no
 * window and runs directly. The UiShader tests run twice: the fixture's SetUp starts this program
 * again on a virtual screen for the one test, and only that child has a window and a renderer.
 * There each test builds a RenderFrame, submits it, reads the pixels back and compares chosen
 * points with expected colours. Two of them also read the renderer's statistics to see that
 * neighbouring elements were joined into one run.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/label.h"
#include "engine/canvas/ui_color_math.h"
#include "engine/core/engine.h"
#include "engine/render/render_assets.h"
#include "frontend/font_atlas.h"
#include "frontend/gles_renderer.h"
#include "frontend/window.h"
#include "tests/frontend/smoke_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Tovel::Frontend {
namespace {

using namespace Engine;

using UiShader = Smoke::SmallScreenTest;

TEST(FontMetrics, AtlasMeasuresAsItDrawsAndLaysOutCanvasText) {
    std::string error;
    const auto font = FontAtlas::Load(DefaultFontPath, error);
    if (!font) {
        GTEST_SKIP() << "system font missing (" << error << "): install fonts-dejavu-core";
    }
    const IFontMetrics& metrics = *font;
    EXPECT_FLOAT_EQ(MeasureLine(metrics, "Gold 123", 30), font->MeasureWidth("Gold 123", 30));
    // Bold widens the advance of each glyph by a share of the size, so two glyphs at size 30 add 2
    // * 30 * BoldExtraAdvance.
    EXPECT_NEAR(MeasureLine(metrics, "ab", 30, true) - MeasureLine(metrics, "ab", 30, false),
                2 * 30 * BoldExtraAdvance, 1e-3f);
    EXPECT_GT(metrics.Ascent(30), 15.0f);
    EXPECT_LT(metrics.Ascent(30), metrics.LineHeight(30));

    OverlayMesh plain, bold;
    font->AppendText({{0, 0}, 30, Color::White(), "ab", TextAlignment::Left}, plain);
    OverlayText boldText{{0, 0}, 30, Color::White(), "ab", TextAlignment::Left};
    boldText.bold = true;
    font->AppendText(boldText, bold);
    EXPECT_EQ(bold.vertices.size(), 2 * plain.vertices.size()) << "bold draws each glyph twice";

    // The canvas wraps with the real font's advances.
    TextLayoutSettings s;
    s.style.size = 30;
    // The box fits two words with one unit to spare against rounding, so the third word has to
    // wrap: three words make two lines.
    s.extents = {MeasureLine(metrics, "Water Water", 30) + 1, 200};
    const TextLayout l = LayoutText("Water Water Water", s, metrics);
    EXPECT_EQ(l.lineCount, 2u);
    // The first line's width leaves out the space at which the text was broken.
    EXPECT_FLOAT_EQ(l.runs[0].width, MeasureLine(metrics, "Water Water", 30));
}

// Draws squares with interface effects through the real overlay shader and compares each one's
// colour with the CPU reference.
TEST_F(UiShader, MatchesTheCpuReference) {
    // In the parent process SetUp has already run the child and checked its exit status. No
    // renderer exists here, so going on would use a null pointer.
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();

    RenderAssets assets;
    const Color texel{0.9f, 0.5f, 0.2f, 1.0f};
    const SpriteId sprite = assets.RegisterSprite(Image(1, 1, texel.ToColor32()));
    const Color vertex{0.8f, 1.0f, 0.6f, 1.0f};
    // The first entry keeps its defaults, which checks that the effect path leaves a colour alone
    // when nothing is set.
    std::vector<UiEffect> effects(6);
    effects[1].grayscale = 1.0f;
    effects[2].hueShift = 0.3f;
    effects[3].saturation = 0.2f;
    effects[3].value = 1.4f;
    effects[4].grayscale = 0.5f;
    effects[4].hueShift = -0.6f;
    effects[4].saturation = 1.8f;
    effects[5].outlineAmount = 0.7f;
    effects[5].outlineColor = {0.0f, 0.3f, 1.0f, 1.0f};

    RenderFrame frame;
    frame.camera.clearColor = Color::Black();
    // All six squares go into one element, so their effects can differ only through what each
    // vertex carries.
    OverlayVertices squares{sprite, {}, {}, {}};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        OverlayMesh quad;
        AppendRect(quad, {10.0f + 40.0f * static_cast<float>(i), 10, 30, 30}, {0, 0}, {1, 1},
                   vertex.ToColor32());
        // Every quad numbers its vertices from zero, so its indices are shifted by the vertices
        // already gathered. With four vertices a square, index 0 of the second square becomes 4.
        const auto base = static_cast<std::uint32_t>(squares.vertices.size());
        for (OverlayVertex v : quad.vertices) {
            effects[i].WriteTo(v);
            squares.vertices.push_back(v);
        }
        for (const std::uint32_t k : quad.indices) {
            squares.indices.push_back(base + k);
        }
    }
    frame.AddOverlay(std::move(squares));
    // The same sprite without effects, as its own element, after them.
    OverlayQuad plain{
        {10.0f + 40.0f * static_cast<float>(effects.size()), 10, 30, 30}, sprite, vertex};
    frame.AddOverlay(plain);
    // A white square clipped to its left half.
    OverlayQuad clipped{{10, 100, 60, 30}, {}, Color::White()};
    // The square spans x 10 to 70 and the clip 10 to 40, so the checks below at x 20 and x 55 fall
    // on either side of the cut.
    clipped.clip = {true, {10, 100, 30, 30}};
    frame.AddOverlay(clipped);

    renderer->BeginFrame();
    renderer->Submit(frame, assets);
    Image picture;
    // The pixels are read after Submit and before EndFrame, while the frame is still open, the
    // same order DrawFrame keeps.
    ASSERT_TRUE(renderer->ReadPixels(picture));
    renderer->EndFrame();
    // Overlay positions count y from the top and the picture's rows from the bottom: in a picture
    // 240 high, y 25 is row 214.
    const auto at = [&](int x, int y) {
        return picture.At(x, picture.height - 1 - y).ToColor();
    };
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // Both inputs pass through 8-bit colours first, because the sprite and the vertices hold
        // them that way. Otherwise the reference would start from slightly different values than
        // the shader.
        const Color want = UiColorMath::Apply(texel.ToColor32().ToColor(),
                                              vertex.ToColor32().ToColor(), effects[i]);
        // Square i starts at x 10 + 40 * i and is 30 wide, so this is its centre: for i = 2 it
        // covers 90 to 120 and is read at 105.
        const Color got = at(25 + 40 * static_cast<int>(i), 25);
        // Three 8-bit steps are allowed for rounding differences between the shader and the CPU.
        EXPECT_NEAR(got.r, want.r, 3.0f / 255.0f) << "effect " << i;
        EXPECT_NEAR(got.g, want.g, 3.0f / 255.0f) << "effect " << i;
        EXPECT_NEAR(got.b, want.b, 3.0f / 255.0f) << "effect " << i;
    }
    const Color plainWant = texel.ToColor32().ToColor() * vertex.ToColor32().ToColor();
    const Color plainGot = at(25 + 40 * static_cast<int>(effects.size()), 25);
    EXPECT_NEAR(plainGot.r, plainWant.r, 3.0f / 255.0f) << "no effects";
    EXPECT_NEAR(plainGot.g, plainWant.g, 3.0f / 255.0f) << "no effects";
    EXPECT_NEAR(plainGot.b, plainWant.b, 3.0f / 255.0f) << "no effects";
    EXPECT_EQ(at(20, 115), (Color{1, 1, 1, 1})) << "inside the clip";
    EXPECT_EQ(at(55, 115), (Color{0, 0, 0, 1})) << "cut off by the clip";
}

// Plain colour shapes between texts draw in one piece with them, from the glyph atlas's white
// block, in exactly their colour.
TEST_F(UiShader, PlainShapesAndTextDrawInOneRun) {
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();
    ASSERT_NE(renderer->Font(), nullptr);
    ASSERT_TRUE(renderer->Font()->WhiteUv().has_value());

    RenderAssets assets;
    RenderFrame frame;
    frame.camera.clearColor = Color::Black();
    const Color plate{0.2f, 0.4f, 0.6f, 1.0f};
    // Shapes and texts alternate on purpose: if a shape needed another texture than the glyphs,
    // the run would break at each change.
    frame.AddOverlay(OverlayQuad{{10, 10, 60, 30}, {}, plate});
    frame.AddOverlay(OverlayText{{80, 15}, 20, Color::White(), "12"});
    OverlayMesh rect;
    AppendRect(rect, {10, 60, 60, 30}, {0, 0}, {1, 1}, Color::Red().ToColor32());
    const OverlayVertices shape{{}, rect.vertices, rect.indices, {}};
    frame.AddOverlay(shape);
    frame.AddOverlay(OverlayText{{80, 65}, 20, Color::White(), "34"});

    renderer->BeginFrame();
    renderer->Submit(frame, assets);
    Image picture;
    ASSERT_TRUE(renderer->ReadPixels(picture));
    renderer->EndFrame();
    // Four elements went in, and one run with one draw call means that none of them forced a
    // change of state.
    EXPECT_EQ(renderer->Stats().overlayRuns, 1);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    const auto at = [&](int x, int y) {
        return picture.At(x, picture.height - 1 - y);
    };
    // Compared without tolerance: a sample that strayed from the white block onto a glyph or an
    // empty texel would tint the plate.
    EXPECT_EQ(at(40, 25), plate.ToColor32());
    EXPECT_EQ(at(40, 75), Color::Red().ToColor32());
}

// Texts, plain shapes and sprites of their own pictures share one texture and draw in one run,
// each sprite in its own colours up to its edges (a neighbour in the shared texture never
// bleeds in), and a sprite repainted shows its new pixels. A picture too large for the shared
// texture draws from its own.
TEST_F(UiShader, SpritesShareTheGlyphsTexture) {
    if (!IsChild()) {
        return;
    }
    GlesRenderer* const renderer = Renderer();
    ASSERT_NE(renderer->Font(), nullptr);

    RenderAssets assets;
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // One texel each, side by side in the shared texture: drawn large, a sample at the edge
    // reads half of the next texel unless the picture is framed by its own.
    const SpriteId redDot = assets.RegisterSprite(Image(1, 1, red));
    const SpriteId greenDot = assets.RegisterSprite(Image(1, 1, green));
    // At 3000 texels across, this one is too wide for the shared texture, though it is a single
    // row high.
    const SpriteId wide = assets.RegisterSprite(Image(3000, 1, blue));

    const auto draw = [&](bool withWide) {
        RenderFrame frame;
        frame.camera.clearColor = Color::Black();
        frame.AddOverlay(OverlayQuad{{10, 10, 40, 40}, redDot, Color::White()});
        frame.AddOverlay(OverlayText{{60, 15}, 20, Color::White(), "5K"});
        frame.AddOverlay(OverlayQuad{{110, 10, 40, 40}, greenDot, Color::White()});
        frame.AddOverlay(OverlayQuad{{160, 10, 40, 40}, {}, Color::White()});
        if (withWide) {
            // Added last, so the elements before it can still form one unbroken run.
            frame.AddOverlay(OverlayQuad{{10, 100, 40, 40}, wide, Color::White()});
        }
        return DrawFrame(frame, assets);
    };
    Image picture = draw(false);
    EXPECT_EQ(renderer->Stats().overlayRuns, 1);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    const auto at = [&](int x, int y) {
        return picture.At(x, picture.height - 1 - y);
    };
    // The red square covers columns 10 to 49, so 10 and 49 are its outermost pixels, where a
    // neighbouring texel would bleed in first. The green square is the same shape 100 pixels to
    // the right.
    for (const int x : {10, 30, 49}) {
        EXPECT_EQ(at(x, 30), red) << "red square at x " << x;
        EXPECT_EQ(at(x + 100, 30), green) << "green square at x " << x + 100;
    }
    // The top and bottom rows are tested too, since bleeding can come from above or below as well.
    EXPECT_EQ(at(30, 10), red);
    EXPECT_EQ(at(30, 49), red);
    EXPECT_EQ(at(180, 30), (Color32{255, 255, 255, 255})) << "the plain shape";

    // The sprite has already been drawn once in red, so its texel is in the shared texture and has
    // to be refreshed there under the same id.
    assets.PaintSprite(redDot, Image(1, 1, blue), 0, 0);
    picture = draw(true);
    EXPECT_EQ(at(30, 30), blue) << "repainted";
    EXPECT_EQ(at(30, 120), blue) << "the wide picture";
    // The first run holds the four elements on the shared texture, the second the wide picture
    // alone.
    EXPECT_EQ(renderer->Stats().overlayRuns, 2) << "the wide picture has a texture of its own";
}

} // namespace
} // namespace Tovel::Frontend

/*
 * Tests the meshes that the UI image builds: quad layout, texture coordinates, gradient colours
 * and the colour effect packed into the extra vertex channels. The fixture creates an image of a
 * known size, the test changes its properties, and Probe hands back the resulting mesh. Positions
 * and coordinates are compared directly, while effects are also unpacked with UiEffect::ReadFrom
 * and run through UiColorMath, which gives the drawn colour without a GPU. Public fields such as
 * gradientType or hueShift are followed by UpdateVerteces before the mesh is read; the setters are
 * used without it. The last test drives several images through a canvas group.
 */
#include "engine/canvas/ui_color_math.h"
#include "engine/core/game_object.h"
#include "engine/render/render_frame.h"
#include "game/ui/tovel_canvas_group.h"
#include "game/ui/tovel_image.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::OverlayMesh;
using Engine::OverlayVertex;
using Engine::UiEffect;
using Engine::Vector2;
using Engine::Vector4;

// A 100 x 50 sprite with 10-pixel borders all round and 5 pixels of padding on the left, in
// the top half of its texture.
Engine::Sprite BorderedSprite() {
    Engine::Sprite s;
    s.id = Engine::SpriteId{1};
    s.size = {100, 50};
    // The left side comes first in both border and padding: the tests below that change or read
    // the first number see the effect on the left edge.
    s.border = {10, 10, 10, 10};
    s.padding = {5, 0, 0, 0};
    // Read as minimum x, minimum y, maximum x, maximum y, so y runs from 0.5 to 1 and x covers the
    // full width.
    s.outerUv = {0.0f, 0.5f, 1.0f, 1.0f};
    return s;
}

// The mesh's vertex as the image exposes it to the canvas.
class Probe : public TovelImage {
public:
    const OverlayMesh& Mesh() { return GetMesh(); }
};

class TovelImageTest : public Testing::CanvasFixture {
protected:
    // An image whose rectangle is (0, 0, w, h) in its own space (pivot at the bottom-left).
    Probe& Image(Vector2 size, const Engine::Sprite& sprite, Engine::ImageType type) {
        Engine::RectTransform& r = Element("image", nullptr, {0, 0}, {0, 0}, size);
        // With the pivot at the corner, local positions run from 0 to the size, which lets the
        // tests write vertex positions without an offset.
        r.SetPivot({0, 0});
        Probe& image = r.GetGameObject().AddComponent<Probe>();
        image.SetSprite(sprite);
        image.SetType(type);
        // The canvas's reference density equals the sprite's: one sprite pixel per unit.
        system().UpdateCanvases();
        return image;
    }
};

TEST_F(TovelImageTest, SimpleQuadRunsBottomLeftTopLeftTopRightBottomRight) {
    // The sprite is 100 wide and the image 200, so the padding of 5 is stretched to 5 / 100 * 200
    // = 10 units.
    Probe& image = Image({200, 100}, BorderedSprite(), Engine::ImageType::Simple);
    const OverlayMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // 5 of 100 sprite pixels of padding on the left: 5 % of the width.
    const Vector2 positions[] = {{10, 0}, {10, 100}, {200, 100}, {200, 0}};
    // Padding moves the quad's left edge but does not cut into the texture coordinates, which
    // still span the sprite's whole outer rectangle.
    const Vector2 uvs[] = {{0.0f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.vertices[i].position, positions[i]) << i;
        EXPECT_EQ(m.vertices[i].uv, uvs[i]) << i;
    }
    // Two triangles share the diagonal from bottom-left to top-right, so four vertices are enough
    // for the quad.
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(TovelImageTest, PreservedAspectShrinksAlongTheLongerSide) {
    Engine::Sprite sprite = BorderedSprite();
    // Without this, the left edge would be moved by the padding and hide what the aspect does to
    // the rectangle.
    sprite.padding = {};
    Probe& image = Image({200, 200}, sprite, Engine::ImageType::Simple);
    // The setter alone has to bring the mesh up to date, as no UpdateVerteces call follows.
    image.SetPreserveAspect(true);
    const OverlayMesh& m = image.Mesh();
    // A 2:1 sprite in a square: 100 high, centred by the pivot's 0 (kept at the bottom).
    EXPECT_EQ(m.vertices[0].position, (Vector2{0, 0}));
    // The full width of 200 divided by the sprite's ratio 100 / 50 = 2 gives the height of 100.
    EXPECT_EQ(m.vertices[2].position, (Vector2{200, 100}));
}

// One row of the gradient test: a gradient type and the corners expected to change, in the mesh's
// vertex order.
struct GradientCase {
    const char* name;
    TovelImage::GradientType type;
    // Which corners (bottom-left, top-left, top-right, bottom-right) take the gradient colour.
    std::array<bool, 4> gradientCorners;
};

class GradientTest : public TovelImageTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientTest, GradientCornersTakeTheGradientColourWithTheImagesAlpha) {
    Probe& image = Image({100, 100}, BorderedSprite(), Engine::ImageType::Simple);
    image.SetColor({1, 1, 1, 0.5f});
    image.gradientColor = Color::Black();
    image.gradientType = GetParam().type;
    // The gradient is set through plain fields, so the mesh has to be rebuilt by hand before it is
    // read.
    image.UpdateVerteces();
    const OverlayMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // An alpha of 0.5 becomes 0.5 * 255 = 127.5, stored as 128.
    const Color32 imageColour{255, 255, 255, 128};
    // Color::Black() is opaque, yet 128 is expected here: the gradient supplies only red, green
    // and blue, and the image's alpha applies to every corner.
    const Color32 gradient{0, 0, 0, 128};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.vertices[i].color, GetParam().gradientCorners[i] ? gradient : imageColour)
            << GetParam().name << " corner " << i;
    }
}

// Vertical colours the bottom edge, vertices 0 and 3, and Horizontal the right edge, vertices 2
// and 3. The empty array for None is all false, so no corner changes. The lambda turns each name
// into part of the test's name, which GoogleTest requires to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, GradientTest,
                         ::testing::Values(GradientCase{"None", TovelImage::GradientType::None, {}},
                                           GradientCase{"Vertical",
                                                        TovelImage::GradientType::Vertical,
                                                        {true, false, false, true}},
                                           GradientCase{"Horizontal",
                                                        TovelImage::GradientType::Horizontal,
                                                        {false, false, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovelImageTest, SlicedDrawsNineQuadsWithTheCentreAndNoGradient) {
    Probe& image = Image({200, 100}, BorderedSprite(), Engine::ImageType::Sliced);
    // Asks for an empty centre on purpose: dropping the centre quad would leave 8 * 4 = 32
    // vertices instead of 36.
    image.SetFillCenter(false);
    image.gradientType = TovelImage::GradientType::Vertical;
    // A red gradient would show up at once in the colour check below, where each vertex must still
    // be plain white.
    image.gradientColor = Color::Red();
    image.UpdateVerteces();
    const OverlayMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 36u) << "the centre is always filled";
    // Quad (i, j) starts at vertex 4 * (3 j + i); the breakpoints are padding, border,
    // size - border, size - padding.
    const float xs[] = {5, 10, 190, 200};
    const float ys[] = {0, 10, 90, 100};
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            // For example, the centre quad has i = 1 and j = 1, so it starts at vertex 4 * 4 = 16
            // and spans (10, 10) to (190, 90).
            const OverlayVertex* q = &m.vertices[4 * (3 * j + i)];
            EXPECT_EQ(q[0].position, (Vector2{xs[i], ys[j]}));
            EXPECT_EQ(q[1].position, (Vector2{xs[i], ys[j + 1]}));
            EXPECT_EQ(q[2].position, (Vector2{xs[i + 1], ys[j + 1]}));
            EXPECT_EQ(q[3].position, (Vector2{xs[i + 1], ys[j]}));
        }
    }
    for (const OverlayVertex& v : m.vertices) {
        EXPECT_EQ(v.color, (Color32{255, 255, 255, 255}));
    }
    // Inner texture coordinates: 10 of 100 pixels across, 10 of 50 pixels of the upper half.
    EXPECT_FLOAT_EQ(m.vertices[4 * 4].uv.x, 0.1f);
    // The sprite occupies only half the texture's height, so the border adds 10 / 50 * 0.5 = 0.1
    // to the lower edge at 0.5.
    EXPECT_FLOAT_EQ(m.vertices[4 * 4].uv.y, 0.6f);
}

TEST_F(TovelImageTest, SlicedSmallerThanItsBordersShrinksThemInProportion) {
    Engine::Sprite sprite = BorderedSprite();
    // The unequal pair 30 and 10 tells proportional shrinking from an even split, which would put
    // both borders at 10.
    sprite.border = {30, 10, 10, 10};
    sprite.padding = {};
    Probe& image = Image({20, 100}, sprite, Engine::ImageType::Sliced);
    const OverlayMesh& m = image.Mesh();
    // The middle column has no width left, but its quads are still emitted, so the vertex count
    // does not depend on the image's size.
    ASSERT_EQ(m.vertices.size(), 36u);
    // 30 + 10 into 20 wide: halved, so the left border ends at 15 and the right begins there.
    EXPECT_FLOAT_EQ(m.vertices[4].position.x, 15.0f);
    // Vertex 4 + 2 is the top-right corner of the bottom row's middle quad. The right border
    // shrinks to 5, and 20 - 5 = 15 meets the left border exactly.
    EXPECT_FLOAT_EQ(m.vertices[4 + 2].position.x, 15.0f);
}

TEST_F(TovelImageTest, SlicedWithoutBordersDrawsSimpleWithoutPreservedAspect) {
    Engine::Sprite sprite = BorderedSprite();
    // Without borders there is nothing to slice, so a single quad is expected even though the type
    // stays Sliced.
    sprite.border = {};
    Probe& image = Image({200, 200}, sprite, Engine::ImageType::Sliced);
    // Set so the fallback can be told from a true Simple image, which would turn this 2:1 sprite
    // into a quad 100 high instead of 200.
    image.SetPreserveAspect(true);
    image.gradientType = TovelImage::GradientType::Horizontal;
    image.gradientColor = Color::Black();
    image.UpdateVerteces();
    const OverlayMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].position, (Vector2{10, 0})) << "padding kept";
    EXPECT_EQ(m.vertices[2].position, (Vector2{200, 200})) << "aspect not preserved";
    // Vertex 3 is the bottom-right corner, which the horizontal gradient colours. The nine-quad
    // path would have left it white.
    EXPECT_EQ(m.vertices[3].color, (Color32{0, 0, 0, 255})) << "as simple: with its gradient";
}

TEST_F(TovelImageTest, NoSpriteDrawsOneQuadOverTheWholeTexture) {
    // The empty braces make a default sprite, which stands for no sprite here; coordinates then
    // run over 0 to 1 and no padding is taken off.
    Probe& image = Image({40, 30}, {}, Engine::ImageType::Simple);
    const OverlayMesh& m = image.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.vertices[i].uv, uvs[i]);
    }
    EXPECT_EQ(m.vertices[2].position, (Vector2{40, 30}));
}

TEST_F(TovelImageTest, FilledImageKeepsItsFillAndTheSpritesCoordinates) {
    Engine::Sprite sprite = BorderedSprite();
    sprite.padding = {};
    Probe& image = Image({200, 100}, sprite, Engine::ImageType::Filled);
    image.SetFillMethod(Engine::ImageFillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    const OverlayMesh& m = image.Mesh();
    ASSERT_FALSE(m.vertices.empty());
    // Looks for the furthest vertex instead of fixed indices, so the test does not depend on how
    // the fill orders its vertices. Half of 200 filled from the left ends at 100; filled from the
    // right it would reach 200.
    float right = 0.0f;
    for (const OverlayVertex& v : m.vertices) {
        right = std::max(right, v.position.x);
        EXPECT_GE(v.uv.y, 0.5f) << "inside the sprite's part of the texture";
    }
    EXPECT_FLOAT_EQ(right, 100.0f);
}

// Every path writes the same channels, so the one overlay shader reads them all.
TEST_F(TovelImageTest, EveryPathPacksTheEffectIdentically) {
    struct PathCase {
        const char* name;
        bool sprite;
        Engine::ImageType type;
    };
    const PathCase paths[] = {{"simple", true, Engine::ImageType::Simple},
                              {"sliced", true, Engine::ImageType::Sliced},
                              {"tiled", true, Engine::ImageType::Tiled},
                              {"filled", true, Engine::ImageType::Filled},
                              {"no sprite", false, Engine::ImageType::Simple},
                              {"no sprite sliced", false, Engine::ImageType::Sliced}};
    UiEffect expected;
    // The outline's strength is kept apart from its colour here, so alpha is 1 and the amount is
    // 0.75. The image takes both in one field, where alpha 0.75 is the amount, and must pack the
    // same channels.
    expected.outlineColor = {0.2f, 0.4f, 0.6f, 1.0f};
    expected.outlineAmount = 0.75f;
    expected.grayscale = 0.3f;
    expected.hueShift = 0.25f;
    expected.saturation = 0.5f;
    expected.value = 1.5f;
    OverlayVertex reference;
    // Packs the expected effect into a lone vertex, giving the values that every path's vertices
    // are compared with.
    expected.WriteTo(reference);

    for (const PathCase& path : paths) {
        SCOPED_TRACE(path.name);
        Probe& image =
            Image({200, 100}, path.sprite ? BorderedSprite() : Engine::Sprite{}, path.type);
        image.outlineColor = {0.2f, 0.4f, 0.6f, 0.75f};
        image.grayscale = 0.3f;
        image.hueShift = 0.25f;
        image.saturation = 0.5f;
        image.value = 1.5f;
        image.UpdateVerteces();
        const OverlayMesh& m = image.Mesh();
        ASSERT_FALSE(m.vertices.empty());
        for (const OverlayVertex& v : m.vertices) {
            EXPECT_EQ(v.uv1, reference.uv1);
            EXPECT_EQ(v.uv2, reference.uv2);
            EXPECT_EQ(v.uv3, reference.uv3);
        }
        // Unpacking guards against an error that equal channels alone would miss, such as a value
        // lost when it is written.
        const UiEffect back = UiEffect::ReadFrom(m.vertices.front());
        EXPECT_FLOAT_EQ(back.outlineAmount, 0.75f);
        EXPECT_FLOAT_EQ(back.hueShift, 0.25f);
        // Each path creates its own image, so the old one is destroyed and a frame is run before
        // the next is made.
        Engine::Destroy(image.GetGameObject());
        Step();
    }
}

TEST_F(TovelImageTest, DefaultsKeepTheSpritesColours) {
    Probe& image = Image({10, 10}, BorderedSprite(), Engine::ImageType::Simple);
    const OverlayVertex& v = image.Mesh().vertices.front();
    // The default outline is opaque black: amount 1 towards black, which leaves the sprite's
    // own black outline black and its bright texels as they are.
    EXPECT_EQ(v.uv1, (Vector4{1, 0, 0, 0}));
    EXPECT_EQ(v.uv2, (Vector4{0, 0, 0, 0}));
    EXPECT_EQ(v.uv3, (Vector4{0, 0, 1, 1}));
    const UiEffect effect = UiEffect::ReadFrom(v);
    // With default settings and a white image colour, dark, bright, saturated and half-transparent
    // texels must all come through unchanged.
    for (const Color texel : {Color::Black(), Color::White(), Color::Red(), Color{0, 1, 1, 0.5f}}) {
        EXPECT_EQ(Engine::UiColorMath::Apply(texel, Color::White(), effect), texel);
    }
}

// The colour the shader draws for the packed vertices, through the CPU reference.
struct ColourCase {
    const char* name;
    Color texture;
    Color imageColour;
    // The neutral values are 0, 1, 1, 0 in this order; a case changes only the one it is about.
    float hueShift, saturation, value, grayscale;
    Color outline; // its alpha is the amount
    Color expected;
};

class ColourResultTest : public TovelImageTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourResultTest, PackedVerticesGiveTheExpectedColour) {
    const ColourCase& c = GetParam();
    Probe& image = Image({10, 10}, BorderedSprite(), Engine::ImageType::Simple);
    image.SetColor(c.imageColour);
    image.hueShift = c.hueShift;
    image.saturation = c.saturation;
    image.value = c.value;
    image.grayscale = c.grayscale;
    image.outlineColor = c.outline;
    image.UpdateVerteces();
    // The effect is the same on each vertex of the quad, so the first one is enough.
    const OverlayVertex& v = image.Mesh().vertices.front();
    const Color got =
        Engine::UiColorMath::Apply(c.texture, v.color.ToColor(), UiEffect::ReadFrom(v));
    // The tolerance covers the 8-bit vertex colour: an alpha of 0.5 is stored as 128 and comes
    // back as 128 / 255 = 0.502.
    EXPECT_NEAR(got.r, c.expected.r, 0.01f);
    EXPECT_NEAR(got.g, c.expected.g, 0.01f);
    EXPECT_NEAR(got.b, c.expected.b, 0.01f);
    EXPECT_NEAR(got.a, c.expected.a, 0.01f);
}

// Used as an outline colour, its alpha of 0 means amount 0. This switches off the default black
// outline, so a case sees only its own effect.
constexpr Color Clear{0, 0, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Effects, ColourResultTest,
    ::testing::Values(ColourCase{"Unchanged",
                                 {0.8f, 0.4f, 0.2f, 1},
                                 {1, 1, 1, 0.5f},
                                 0,
                                 1,
                                 1,
                                 0,
                                 Clear,
                                 {0.8f, 0.4f, 0.2f, 0.5f}},
                      ColourCase{"HueThirdTurnRedToGreen", Color::Red(), Color::White(),
                                 1.0f / 3.0f, 1, 1, 0, Clear, Color::Green()},
                      ColourCase{"HueTwoThirdsRedToBlue", Color::Red(), Color::White(), 2.0f / 3.0f,
                                 1, 1, 0, Clear, Color::Blue()},
                      ColourCase{"NoSaturationIsLuma",
                                 Color::Red(),
                                 Color::White(),
                                 0,
                                 0,
                                 1,
                                 0,
                                 Clear,
                                 {0.299f, 0.299f, 0.299f, 1}},
                      ColourCase{"HalfValue",
                                 {0.8f, 0.4f, 0.2f, 1},
                                 Color::White(),
                                 0,
                                 1,
                                 0.5f,
                                 0,
                                 Clear,
                                 {0.4f, 0.2f, 0.1f, 1}},
                      ColourCase{"FullGrey",
                                 Color::Green(),
                                 Color::White(),
                                 0,
                                 1,
                                 1,
                                 1,
                                 Clear,
                                 {0.587f, 0.587f, 0.587f, 1}},
                      ColourCase{"HalfGrey",
                                 Color::Red(),
                                 Color::White(),
                                 0,
                                 1,
                                 1,
                                 0.5f,
                                 Clear,
                                 {0.6495f, 0.1495f, 0.1495f, 1}},
                      ColourCase{"OutlineOnDarkTexels",
                                 Color::Black(),
                                 Color::White(),
                                 0,
                                 1,
                                 1,
                                 0,
                                 {1, 0, 0, 1},
                                 Color::Red()},
                      ColourCase{"OutlineSparesBrightTexels",
                                 Color::White(),
                                 Color::White(),
                                 0,
                                 1,
                                 1,
                                 0,
                                 {1, 0, 0, 1},
                                 Color::White()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovelImageTest, CanvasGroupCopiesItsValuesToEveryImageBelowIt) {
    Engine::RectTransform& root = Element("Veil");
    auto& group = root.GetGameObject().AddComponent<TovelCanvasGroup>();
    Engine::RectTransform& shown = Element("shown", &root.GetGameObject());
    Engine::RectTransform& hidden = Element("hidden", &root.GetGameObject());
    auto& a = shown.GetGameObject().AddComponent<Probe>();
    auto& b = hidden.GetGameObject().AddComponent<Probe>();
    // Deactivated before the search, so a lookup that skipped inactive objects would find one
    // image instead of two.
    hidden.GetGameObject().SetActive(false);

    // The list is still empty at this point; the call must return without logging anything.
    group.UpdateAspect();
    EXPECT_EQ(GetLog().Entries().size(), 0u) << "nothing happens without a list";

    group.FindAllChildImages();
    ASSERT_EQ(group.m_tovelImages.size(), 2u) << "inactive images are listed too";
    // Reading the mesh here, before any value changes, makes sure a built mesh exists that the
    // group's update then has to replace.
    EXPECT_EQ(a.Mesh().vertices.front().uv3, (Vector4{0, 0, 1, 1}));
    group.grayscale = 1.0f;
    group.value = 0.5f;
    group.outlineColor = {1, 0, 0, 1};
    group.UpdateAspect();
    // This message is logged on a run that does copy the values, so finding it in the log does not
    // mean the update was skipped.
    EXPECT_TRUE(GetLog().Contains("TovelCanvasGroup Error on Canvas"));
    for (Probe* image : {&a, &b}) {
        EXPECT_FLOAT_EQ(image->grayscale, 1.0f);
        EXPECT_EQ(image->outlineColor, (Color{1, 0, 0, 1}));
    }
    // Compared with the (0, 0, 1, 1) read earlier, grayscale has moved x to 1 and value has moved
    // w to 0.5, while the other two are untouched.
    EXPECT_EQ(a.Mesh().vertices.front().uv3, (Vector4{1, 0, 1, 0.5f})) << "mesh rebuilt";
}

} // namespace
} // namespace Tovel::UI

/*
 * Builds small canvases and checks the overlay elements that the canvas system writes into a
 * render frame: batching, sort order, fading, clipping, image types, text runs and the hiding of
 * what an opaque panel covers. Tests place elements with the helpers, build a frame and read back
 * vertices in screen pixels, with y upwards from the bottom-left corner. No engine step runs
 * between a change and the build, so each setter has to take effect by the next frame built.
 * Images that share texture and clip merge into one element, so vertices are told apart by their
 * position in it, four to a plain quad.
 */
#include "engine/canvas/label.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/ui_color_math.h"
#include "engine/canvas/ui_image.h"
#include "engine/render/render_frame.h"
#include "tests/engine/canvas/canvas_fixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// A gradient-like graphic: the custom-mesh hook greys the left half and packs a hue shift.
class Tinted : public UiImage {
protected:
    // Works on positions relative to the pivot, before they are placed on the screen. A centred
    // 100-unit element has its left corners at x -50 here but at 450 on the 1000-pixel screen, so
    // the sign test picks the left half wherever the element stands.
    void ModifyMesh(OverlayMesh& mesh) override {
        UiEffect effect;
        effect.hueShift = 0.25f;
        for (OverlayVertex& v : mesh.vertices) {
            effect.WriteTo(v);
            if (v.position.x < 0.0f) {
                v.color = {0, 0, 0, 255};
            }
        }
    }
};

class CanvasDrawingTest : public Testing::CanvasFixture {
protected:
    // Both anchors and the pivot are at zero, so the size delta is the full size and the position
    // is the bottom-left corner, measured from the parent's corner. For example, at {100, 100}
    // with size {200, 100} it covers x 100 to 300 and y 100 to 200.
    RectTransform& ImageAt(const std::string& name, Vector2 at, Vector2 size = {100, 100},
                           GameObject* parent = nullptr) {
        RectTransform& r = Element(name, parent, {0, 0}, {0, 0}, size);
        r.SetPivot({0, 0});
        r.SetAnchoredPosition(at);
        r.GetGameObject().AddComponent<UiImage>();
        return r;
    }
    // Adds a new scale component on every call, so a test calls it once. The mode is left at its
    // default.
    void ScaleCanvas(float factor) {
        CanvasScale::Settings s;
        s.scaleFactor = factor;
        canvasObject->AddComponent<CanvasScale>().SetSettings(s);
    }
    // 200 x 50 canvas units at the bottom-left corner, text 20 units high, half transparent.
    Label& CornerLabel(const std::string& text) {
        RectTransform& r = Element("label", nullptr, {0, 0}, {0, 0}, {200, 50});
        r.SetPivot({0, 0});
        auto& label = r.GetGameObject().AddComponent<Label>();
        label.SetFontSize(20);
        label.SetColor(Color::White().WithAlpha(0.5f));
        label.SetText(text);
        return label;
    }
    // Starts from an empty frame, so whatever it holds comes from this one build.
    RenderFrame Draw() {
        RenderFrame frame;
        system().BuildOverlay(frame);
        return frame;
    }
    // The reference points into the frame, which must outlive it: keep the result of Draw in a
    // variable first. A wrong index, or an element that is text, throws.
    static const OverlayVertices& Mesh(const RenderFrame& f, std::size_t i) {
        return std::get<OverlayVertices>(f.overlay.at(i));
    }
};

TEST_F(CanvasDrawingTest, SiblingsDrawInOrderAndShareABatch) {
    ImageAt("back", {0, 0});
    ImageAt("front", {50, 50}).GetGameObject().GetComponent<UiImage>()->SetColor(Color::Red());
    const RenderFrame f = Draw();
    ASSERT_EQ(f.overlay.size(), 1u) << "same texture, same clip: one element";
    const OverlayVertices& m = Mesh(f, 0);
    // Two quads of four vertices: 0 to 3 belong to the back image, 4 to 7 to the front one. Their
    // colours differ without splitting the batch, since colour is stored per vertex.
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.vertices[0].position, (Vector2{0, 0}));
    EXPECT_EQ(m.vertices[4].position, (Vector2{50, 50}));
    EXPECT_EQ(m.vertices[4].color, (Color32{255, 0, 0, 255}));
    // A quad's index list closes on its own first vertex, which for the second quad is 0 + 4.
    EXPECT_EQ(m.indices.back(), 4u) << "indices of the second quad are offset";
}

TEST_F(CanvasDrawingTest, DifferentSpritesAndCanvasesDrawInSortOrder) {
    GameObject& top = GetEngine().CreateGameObject("top");
    top.AddComponent<Canvas>().SetSortingOrder(3);
    Sprite sprite;
    sprite.id = SpriteId{7};
    sprite.size = {10, 10};
    // This image is made before the one below it, so the order of the elements' creation cannot
    // account for the result.
    ImageAt("on top", {0, 0}, {100, 100}, &top)
        .GetGameObject()
        .GetComponent<UiImage>()
        ->SetSprite(sprite);
    ImageAt("below", {0, 0});
    const RenderFrame f = Draw();
    ASSERT_EQ(f.overlay.size(), 2u);
    EXPECT_FALSE(Mesh(f, 0).sprite.Valid());
    EXPECT_EQ(Mesh(f, 1).sprite, SpriteId{7});
}

TEST_F(CanvasDrawingTest, GroupAlphaFadesAndZeroAlphaSkips) {
    RectTransform& panel = ImageAt("panel", {0, 0});
    ImageAt("child", {10, 10}, {10, 10}, &panel.GetGameObject());
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    RenderFrame f = Draw();
    ASSERT_EQ(Mesh(f, 0).vertices.size(), 8u);
    // Vertex 4 is the child's first, so the group on the panel reaches down the tree; 255 x 0.5 =
    // 127.5 rounds to 128.
    EXPECT_EQ(Mesh(f, 0).vertices[4].color.a, 128);
    group.SetAlpha(0.0f);
    f = Draw();
    EXPECT_TRUE(f.overlay.empty());
    // Full alpha is put back first, so that the empty frame can only come from the inactive
    // object.
    group.SetAlpha(1.0f);
    panel.GetGameObject().SetActive(false);
    EXPECT_TRUE(Draw().overlay.empty());
}

TEST_F(CanvasDrawingTest, MaskClipsChildrenAndMayHideItsGraphic) {
    RectTransform& viewport = ImageAt("viewport", {100, 100}, {200, 100});
    auto& mask = viewport.GetGameObject().AddComponent<Mask>();
    // Relative to the viewport this spans x 250 to 350 and y 150 to 250 on screen, partly past the
    // clip that ends at 300 and 200. The next child starts at x 600, clear of it.
    ImageAt("inside", {150, 50}, {100, 100}, &viewport.GetGameObject());
    ImageAt("outside", {500, 0}, {50, 50}, &viewport.GetGameObject());
    RenderFrame f = Draw();
    // Neither image has a sprite, yet they cannot share a batch because their clips differ.
    ASSERT_EQ(f.overlay.size(), 2u) << "the mask's graphic unclipped, the inside child clipped";
    EXPECT_FALSE(Mesh(f, 0).clip.enabled);
    const OverlayClip& clip = Mesh(f, 1).clip;
    EXPECT_TRUE(clip.enabled);
    EXPECT_EQ(clip.rect, (ScreenRect{100, 100, 200, 100}));
    EXPECT_EQ(Mesh(f, 1).vertices.size(), 4u) << "the child wholly outside is culled";
    mask.SetShowMaskGraphic(false);
    f = Draw();
    ASSERT_EQ(f.overlay.size(), 1u);
    EXPECT_TRUE(Mesh(f, 0).clip.enabled);
}

TEST_F(CanvasDrawingTest, CanvasScaleFactorReachesTheScreenGeometry) {
    // At factor 2 the 1000 x 500 screen is 500 x 250 units. The centred 100 x 50 element spans 200
    // to 300 by 100 to 150 units, which doubles to 400 to 600 by 200 to 300 pixels.
    ScaleCanvas(2.0f);
    RectTransform& r = Element("centred", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    r.GetGameObject().AddComponent<UiImage>();
    const RenderFrame f = Draw();
    const OverlayVertices& m = Mesh(f, 0);
    EXPECT_EQ(m.vertices[0].position, (Vector2{400, 200}));
    EXPECT_EQ(m.vertices[2].position, (Vector2{600, 300}));
}

TEST_F(CanvasDrawingTest, FilledAndSlicedImagesFollowTheirSettings) {
    RectTransform& r = ImageAt("bar", {0, 0}, {200, 20});
    auto* image = r.GetGameObject().GetComponent<UiImage>();
    image->SetType(ImageType::Filled);
    // A quarter of the 200-unit bar ends at x 50.
    image->SetFillAmount(0.25f);
    RenderFrame f = Draw();
    float maxX = 0;
    for (const OverlayVertex& v : Mesh(f, 0).vertices) {
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(maxX, 50);
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().overlay.empty());

    Sprite sprite;
    sprite.id = SpriteId{2};
    sprite.size = {30, 30};
    sprite.border = {10, 10, 10, 10};
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    f = Draw();
    // The four borders cut the image into 3 x 3 quads of four vertices, 36 in all. The fill amount
    // is still 0 from above and no longer matters once the type is Sliced.
    EXPECT_EQ(Mesh(f, 0).vertices.size(), 36u);
}

TEST_F(CanvasDrawingTest, CrossedAnchorsStillCoverTheirSpan) {
    // A bar from 80 % back to 20 % of its parent, as a range on an inverted gauge.
    RectTransform& parent = ImageAt("track", {0, 0}, {200, 20});
    // The anchors fall at 0.8 x 200 = 160 and 0.2 x 200 = 40, which makes the width -120. The quad
    // still has to reach from 40 to 160.
    RectTransform& span = Element("span", &parent.GetGameObject(), {0.8f, 0.0f}, {0.2f, 1.0f}, {});
    span.GetGameObject().AddComponent<UiImage>();
    const RenderFrame f = Draw();
    const OverlayVertices& m = Mesh(f, 0);
    ASSERT_EQ(m.vertices.size(), 8u) << "the track and the span";
    float minX = 1e9f, maxX = -1e9f;
    // Track and span share a batch, so the span's corners are the second four. Taking minimum and
    // maximum leaves the order of the corners open.
    for (std::size_t i = 4; i < 8; ++i) {
        minX = std::min(minX, m.vertices[i].position.x);
        maxX = std::max(maxX, m.vertices[i].position.x);
    }
    EXPECT_FLOAT_EQ(minX, 40);
    EXPECT_FLOAT_EQ(maxX, 160);
}

TEST_F(CanvasDrawingTest, CustomMeshHookReachesTheFrame) {
    RectTransform& r = Element("tinted", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    r.GetGameObject().AddComponent<Tinted>();
    const RenderFrame f = Draw();
    const OverlayVertices& m = Mesh(f, 0);
    EXPECT_EQ(m.vertices[0].uv3.y, 0.25f);
    EXPECT_EQ(m.vertices[0].color, (Color32{0, 0, 0, 255})) << "left corners";
    EXPECT_EQ(m.vertices[2].color, (Color32{255, 255, 255, 255})) << "right corners";
}

TEST_F(CanvasDrawingTest, RawImageDrawsItsUvRect) {
    RectTransform& r = ImageAt("raw", {0, 0});
    r.GetGameObject().AddComponent<RawImage>();
    auto* raw = r.GetGameObject().GetComponent<RawImage>();
    raw->SetTexture(SpriteId{9});
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.5f});
    // The helper also added a plain image to this object; it is switched off so that element 0 is
    // the raw image.
    r.GetGameObject().GetComponent<UiImage>()->SetEnabled(false);
    const RenderFrame f = Draw();
    const OverlayVertices& m = Mesh(f, 0);
    EXPECT_EQ(m.sprite, SpriteId{9});
    EXPECT_EQ(m.vertices[0].uv, (Vector2{0.25f, 0.5f}));
    // The far corner is the start plus the size: 0.25 + 0.5 = 0.75 and 0.5 + 0.5 = 1.
    EXPECT_EQ(m.vertices[2].uv, (Vector2{0.75f, 1.0f}));
}

TEST_F(CanvasDrawingTest, LabelDrawsStyledRunsOnTheScreen) {
    ScaleCanvas(2.0f);
    CornerLabel("Gold <b><color=#ffcc00>12</color></b>");
    const RenderFrame f = Draw();
    ASSERT_EQ(f.overlay.size(), 2u);
    const auto& first = std::get<OverlayText>(f.overlay[0]);
    const auto& second = std::get<OverlayText>(f.overlay[1]);
    EXPECT_EQ(first.text, "Gold ");
    EXPECT_EQ(second.text, "12");
    EXPECT_TRUE(second.bold);
    EXPECT_FLOAT_EQ(first.size, 40) << "canvas units times the scale factor";
    // Baseline 0.8 sizes under the top: (50 - 16) units up, doubled on screen.
    EXPECT_FLOAT_EQ(first.position.y, 68);
    // The five characters of the first run, space included, are each half the font size wide, 10
    // units, doubled by the scale.
    EXPECT_FLOAT_EQ(second.position.x, 5 * 10 * 2);
    // The tag's green cc is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(second.color.g, 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(first.color.a, 0.5f);
}

TEST_F(CanvasDrawingTest, LabelOutlineDrawsARimUnderEachRun) {
    ScaleCanvas(2.0f);
    Label& label = CornerLabel("Gold");
    const Color rim{0.1f, 0.1f, 0.2f, 1.0f};
    label.SetOutline(rim, 1.5f);
    const RenderFrame f = Draw();
    ASSERT_EQ(f.overlay.size(), 1u) << "the text carries its rim";
    const auto& text = std::get<OverlayText>(f.overlay.back());
    EXPECT_EQ(text.text, "Gold");
    EXPECT_EQ(text.color, (Color::White().WithAlpha(0.5f)));
    EXPECT_FLOAT_EQ(text.outlineColor.b, rim.b);
    EXPECT_FLOAT_EQ(text.outlineColor.a, 0.5f) << "the rim fades with the text";
    EXPECT_FLOAT_EQ(text.outlineWidth, 3.0f) << "1.5 units round the text, doubled on screen";

    struct Case {
        const char* what;
        Color color;
        float width;
    };
    // Each of these must leave the text drawn with an outline width of exactly 0, so that a bad
    // number never reaches the frame.
    const Case cases[] = {
        {"no width", rim, 0.0f},
        {"negative width", rim, -2.0f},
        {"NaN width", rim, std::nanf("")},
        {"clear colour", Color::Clear(), 2.0f},
    };
    for (const Case& c : cases) {
        label.SetOutline(c.color, c.width);
        const RenderFrame plain = Draw();
        ASSERT_EQ(plain.overlay.size(), 1u) << c.what;
        EXPECT_EQ(std::get<OverlayText>(plain.overlay[0]).outlineWidth, 0.0f) << c.what;
    }
    // A rim wider than a quarter of the size would smear the glyphs together.
    label.SetOutline(rim, 50.0f);
    const RenderFrame wide = Draw();
    ASSERT_EQ(wide.overlay.size(), 1u);
    // A quarter of the font size 20 is 5 units, so 50 is held at 5 and then doubled to 10 pixels.
    EXPECT_FLOAT_EQ(std::get<OverlayText>(wide.overlay[0]).outlineWidth, 5.0f * 2.0f);
}

// An opaque plain colour over the whole screen (a full-screen panel) hides the world and the
// interface under it: neither is drawn.
TEST_F(CanvasDrawingTest, AnOpaqueFullScreenImageHidesWhatIsUnderIt) {
    ImageAt("hud", {10, 10}, {50, 50});
    // Anchors from corner to corner with no size delta make the panel exactly as large as the
    // canvas.
    RectTransform& panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0, 0});
    auto& back = panel.GetGameObject().AddComponent<UiImage>();
    back.SetColor(Color::Blue());
    RectTransform& button = ImageAt("button", {100, 100}, {80, 40}, &panel.GetGameObject());
    button.GetGameObject().GetComponent<UiImage>()->SetColor(Color::Red());
    Sprite sprite;
    sprite.id = SpriteId{7};
    sprite.size = {10, 10};
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();

    RenderFrame f;
    // Put in before the build, this stands for an overlay the frame already held; the cover has to
    // drop it along with the hud.
    f.AddOverlay(OverlayText{{5, 5}, 20, Color::White(), "under"});
    system().BuildOverlay(f);
    EXPECT_TRUE(f.worldCovered);
    EXPECT_EQ(f.camera.clearColor, Color::Blue()) << "the clear paints the panel's colour";
    ASSERT_EQ(f.overlay.size(), 1u) << "its button over it, nothing from before";
    const OverlayVertices& drawn = Mesh(f, 0);
    // Only the button's quad is left. The panel needs no vertices of its own because the clear
    // colour paints it.
    ASSERT_EQ(drawn.vertices.size(), 4u);
    EXPECT_EQ(drawn.vertices[0].color, Color::Red().ToColor32());

    // A cover of more than one colour is drawn as it is, over whatever the clear left.
    auto& shaded = panel.GetGameObject().AddComponent<Tinted>();
    back.SetEnabled(false);
    RenderFrame gradient;
    system().BuildOverlay(gradient);
    EXPECT_TRUE(gradient.worldCovered);
    ASSERT_EQ(gradient.overlay.size(), 1u);
    EXPECT_EQ(Mesh(gradient, 0).vertices.size(), 8u) << "the shaded panel and the button";
    // Back to the plain blue cover, from which each case below starts.
    shaded.SetEnabled(false);
    back.SetEnabled(true);

    // Each change breaks one condition for a full cover, and the world and the hud must then stay
    // visible. The lambdas act on the live objects, so the loop undoes them after each case.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"see-through colour",
         [&] {
             back.SetColor(Color::Blue().WithAlpha(0.9f));
         }},
        {"fading in",
         [&] {
             // Even so slight a fade counts: 0.99 x 255 is about 252, short of opaque.
             group.SetAlpha(0.99f);
         }},
        {"a picture, which may have holes",
         [&] {
             back.SetSprite(sprite);
         }},
        {"short of the top",
         [&] {
             // The panel becomes 498 units high on a 500-pixel screen, so a thin strip stays
             // uncovered.
             panel.SetSizeDelta({0, -2});
         }},
        {"turned",
         [&] {
             panel.GetTransform().SetLocalRotation(Quaternion::Euler({0, 0, 5}));
         }},
        {"filled part way",
         [&] {
             back.SetType(ImageType::Filled);
             back.SetFillAmount(0.5f);
         }},
    };
    for (const Case& c : cases) {
        c.change();
        RenderFrame seen;
        system().BuildOverlay(seen);
        EXPECT_FALSE(seen.worldCovered) << c.what;
        ASSERT_FALSE(seen.overlay.empty()) << c.what;
        EXPECT_EQ(Mesh(seen, 0).vertices[0].position, (Vector2{10, 10}))
            << c.what << ": the hud still drawn";
        // Undoes whichever change was made. A new case that touches another property needs its own
        // reset here, or it leaks into the cases after it. The fill amount may stay at 0.5, since
        // the simple type ignores it.
        back.SetColor(Color::Blue());
        group.SetAlpha(1.0f);
        back.SetSprite({});
        panel.SetSizeDelta({0, 0});
        panel.GetTransform().SetLocalRotation(Quaternion::Identity());
        back.SetType(ImageType::Simple);
    }
}

TEST_F(CanvasDrawingTest, LabelAutoSizeShrinksToFit) {
    RectTransform& r = Element("label", nullptr, {0, 0}, {0, 0}, {100, 30});
    auto& label = r.GetGameObject().AddComponent<Label>();
    label.SetHorizontalOverflow(Label::HorizontalOverflow::Overflow);
    label.SetAutoSize(true);
    label.SetAutoSizeRange(8, 40);
    label.SetText("1234567890");
    // Characters are half the size wide, so 10 x 0.5 x size = 100 gives 20, less than the 25 the
    // height would allow.
    EXPECT_FLOAT_EQ(label.GetEffectiveFontSize(), 20) << "ten characters in 100 units";
    r.SetSizeDelta({400, 30});
    // The width would now allow 80, over the maximum of 40, but a line takes 1.2 times the size,
    // and 30 / 1.2 = 25.
    EXPECT_FLOAT_EQ(label.GetEffectiveFontSize(), 25) << "then the height bounds it";
}

} // namespace
} // namespace Tovel::Engine

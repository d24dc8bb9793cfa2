/*
 * Checks the colour arithmetic on single texels: Apply multiplies texture by vertex colour and
 * then changes the result as a UiEffect says. The effect travels inside the vertex, written by
 * WriteTo and recovered by ReadFrom, so its defaults and its packing are checked as well.
 */
#include "engine/canvas/ui_color_math.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// The tolerance is about half a step of an 8-bit channel (1/255 is roughly 0.004).
void ExpectColor(Color c, Color want, const char* what) {
    EXPECT_NEAR(c.r, want.r, 2e-3f) << what;
    EXPECT_NEAR(c.g, want.g, 2e-3f) << what;
    EXPECT_NEAR(c.b, want.b, 2e-3f) << what;
    EXPECT_NEAR(c.a, want.a, 2e-3f) << what;
}

TEST(UiColorMathTest, DefaultEffectLeavesTextureTimesColour) {
    const Color tex{0.8f, 0.4f, 0.2f, 0.9f};
    const Color vertex{0.5f, 1.0f, 0.5f, 0.5f};
    ExpectColor(UiColorMath::Apply(tex, vertex, {}), tex * vertex, "identity");
    // A vertex nobody wrote an effect to must read back as one that changes nothing, or plain
    // elements would be tinted.
    OverlayVertex v;
    ExpectColor(UiColorMath::Apply(tex, vertex, UiEffect::ReadFrom(v)), tex * vertex,
                "a vertex's default channels");
}

TEST(UiColorMathTest, EachEffectDoesItsOneThing) {
    const Color white = Color::White();
    struct Case {
        const char* name;
        Color texture;
        UiEffect effect;
        Color want;
    };
    // Each effect departs from the defaults in one respect, so a wrong colour points at one
    // operation.
    UiEffect grey;
    grey.grayscale = 1.0f;
    UiEffect third;
    third.hueShift = 1.0f / 3.0f;
    UiEffect full;
    full.hueShift = 1.0f;
    UiEffect desaturate;
    desaturate.saturation = 0.0f;
    UiEffect darker;
    darker.value = 0.5f;
    UiEffect boost;
    boost.value = 3.0f;
    UiEffect outline;
    outline.outlineAmount = 1.0f;
    outline.outlineColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // Clamping is per channel: tripled, 0.8 becomes 2.4 and is cut to 1, while 0.1 becomes 0.3.
    // Alpha is left alone, as the 0.7 shows.
    const Case cases[] = {
        {"grey-scale takes the luma", Color::Red(), grey, {0.299f, 0.299f, 0.299f, 1}},
        {"a third of a turn makes red green", Color::Red(), third, Color::Green()},
        {"a whole turn comes back", {0.3f, 0.6f, 0.9f, 1}, full, {0.3f, 0.6f, 0.9f, 1}},
        {"no saturation is grey", Color::Blue(), desaturate, {0.114f, 0.114f, 0.114f, 1}},
        {"value scales", {0.8f, 0.6f, 0.4f, 0.7f}, darker, {0.4f, 0.3f, 0.2f, 0.7f}},
        {"and clamps", {0.8f, 0.6f, 0.1f, 1}, boost, {1, 1, 0.3f, 1}},
        {"outline colours dark texels", Color::Black(), outline, Color::Blue()},
        {"but not light ones", white, outline, white},
    };
    for (const Case& c : cases) {
        ExpectColor(UiColorMath::Apply(c.texture, white, c.effect), c.want, c.name);
    }
}

TEST(UiColorMathTest, EffectRoundTripsThroughTheVertexChannels) {
    UiEffect e;
    e.outlineColor = {0.1f, 0.2f, 0.3f, 1.0f};
    e.outlineAmount = 0.4f;
    e.grayscale = 0.5f;
    e.hueShift = 0.25f;
    e.saturation = 1.5f;
    e.value = 0.75f;
    OverlayVertex v;
    e.WriteTo(v);
    // The order within uv3 is fixed: grey-scale, hue, saturation, value. The four numbers differ,
    // so a swapped pair would show.
    EXPECT_EQ(v.uv3, (Vector4{0.5f, 0.25f, 1.5f, 0.75f}));
    const UiEffect back = UiEffect::ReadFrom(v);
    EXPECT_EQ(back.outlineColor, e.outlineColor);
    EXPECT_EQ(back.outlineAmount, e.outlineAmount);
    EXPECT_EQ(back.value, e.value);
}

} // namespace
} // namespace Tovel::Engine

/*
 * Tests how sprite components drive shader inputs through a renderer's property block, and how
 * particle colours are changed. Setters store a value in the component's field and write it to the
 * block, so both places are checked. Hue blends also depend on time and are stepped with Advance.
 * A group pushes one set of values to the sprites it has listed, which means FindAllSprites must
 * run before PushValues. The last test works on particle systems and their colours instead.
 */
#include "engine/core/game_object.h"
#include "engine/particles/particle_system_component.h"
#include "engine/render/renderer_component.h"
#include "game/ui/fx_color_changer.h"
#include "game/ui/tovel_sprite_group.h"
#include "game/ui/tovel_sprite_renderer.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::UI {
namespace {

using Engine::Color;
using Engine::RendererComponent;
using Engine::ShaderMaterial;

class TovelSpriteRendererTest : public Testing::EngineFixture {
protected:
    // A renderer whose material declares the given inputs, and the sprite component on it.
    TovelSpriteRenderer& Sprite(std::vector<std::string> declared,
                                Engine::GameObject* parent = nullptr) {
        Engine::GameObject& o = GetEngine().CreateGameObject("sprite", parent);
        renderer = &o.AddComponent<RendererComponent>();
        // The renderer and its material have to be in place before the sprite component is added,
        // because the component writes its first values on creation and looks at which inputs are
        // declared.
        renderer->materials.push_back(ShaderMaterial("Tovel/Sprite", std::move(declared)));
        return o.AddComponent<TovelSpriteRenderer>();
    }
    const Engine::MaterialPropertyBlock& Block() const { return renderer->PropertyBlock(); }

    // Points at the renderer made by the latest Sprite call, so Block() reads that one only.
    RendererComponent* renderer = nullptr;
};

const std::vector<std::string> AllInputs = {"_HueShift", "_Saturation", "_Value",
                                            "_GrayscaleAmount", "_Tint"};

TEST_F(TovelSpriteRendererTest, CreationWritesTheDeclaredInputsOnly) {
    Sprite({"_HueShift", "_Tint"});
    EXPECT_EQ(Block().GetFloat("_HueShift"), 0.0f);
    EXPECT_EQ(Block().GetColor("_Tint"), Color::White());
    EXPECT_FALSE(Block().Has("_Saturation")) << "the material does not declare it";
    EXPECT_FALSE(Block().Has("_GrayscaleAmount"));
}

TEST_F(TovelSpriteRendererTest, SettersStoreTheFieldAndWriteTheBlock) {
    TovelSpriteRenderer& sprite = Sprite(AllInputs);
    sprite.SetHSV(0.25f, 0.5f, 0.75f);
    sprite.SetGrayScale(1.0f);
    EXPECT_FLOAT_EQ(sprite.hueShift, 0.25f);
    EXPECT_FLOAT_EQ(sprite.grayscale, 1.0f);
    EXPECT_EQ(Block().GetFloat("_Saturation"), 0.5f);
    EXPECT_EQ(Block().GetFloat("_Value"), 0.75f);
    EXPECT_EQ(Block().GetFloat("_GrayscaleAmount"), 1.0f);
    // Arguments are hue, saturation, value, grayscale and tint.
    sprite.UpdatePropertyBlock(0, 1, 1, 0, Color::Red());
    EXPECT_EQ(Block().GetColor("_Tint"), Color::Red());
}

TEST_F(TovelSpriteRendererTest, BlendHueRunsTheFactorAndEndsOnTheDestination) {
    TovelSpriteRenderer& sprite = Sprite(AllInputs);
    sprite.BlendHue(0.5f, 1.0f, Engine::Ease::Linear);
    // The destination is written at once, and neither it nor _HueBlend is listed in AllInputs, so
    // the blend's own inputs do not depend on that declaration.
    EXPECT_EQ(Block().GetFloat("_HueDestination"), 0.5f);
    Advance(0.5);
    EXPECT_NEAR(*Block().GetFloat("_HueBlend"), 0.5f, 0.05f);
    // The field keeps the old hue while the blend runs and changes only when it ends.
    EXPECT_FLOAT_EQ(sprite.hueShift, 0.0f);

    // A second blend drops the first and starts from 0.
    sprite.BlendHue(0.75f, 1.0f, Engine::Ease::Linear);
    Step();
    // Had the first blend kept running, the factor would be above 0.5 by now.
    EXPECT_LT(*Block().GetFloat("_HueBlend"), 0.1f);
    Advance(1.1);
    // At the end the factor drops back to 0 as _HueShift takes the destination, so the finished
    // hue is held by the ordinary input alone.
    EXPECT_EQ(Block().GetFloat("_HueBlend"), 0.0f);
    EXPECT_EQ(Block().GetFloat("_HueShift"), 0.75f);
    EXPECT_FLOAT_EQ(sprite.hueShift, 0.75f);
}

TEST_F(TovelSpriteRendererTest, WithoutARendererNothingHappens) {
    Engine::GameObject& o = GetEngine().CreateGameObject("bare");
    TovelSpriteRenderer& sprite = o.AddComponent<TovelSpriteRenderer>();
    sprite.SetHueShift(0.5f);
    sprite.BlendHue(1.0f, 0.1f, Engine::Ease::Linear);
    Advance(0.2);
    // With no block to write to, the field is still updated: 0.5 from the setter, then 1.0 once
    // the 0.1 second blend has run out.
    EXPECT_FLOAT_EQ(sprite.hueShift, 1.0f);
}

TEST_F(TovelSpriteRendererTest, GroupPushesItsValuesToEverySpriteBelowIt) {
    Engine::GameObject& root = GetEngine().CreateGameObject("group");
    auto& group = root.AddComponent<TovelSpriteGroup>();
    TovelSpriteRenderer& a = Sprite(AllInputs, &root);
    // The next Sprite call overwrites renderer, so the first one is kept for the check at the end.
    RendererComponent* first = renderer;
    TovelSpriteRenderer& b = Sprite(AllInputs, &root);
    // An inactive sprite must be listed and receive the values as well.
    b.GetGameObject().SetActive(false);
    group.FindAllSprites();
    ASSERT_EQ(group.m_tovelSprites.size(), 2u);
    group.saturation = 0.2f;
    group.color = Color::Blue();
    group.PushValues();
    EXPECT_FLOAT_EQ(a.saturation, 0.2f);
    EXPECT_EQ(b.color, Color::Blue());
    EXPECT_EQ(first->PropertyBlock().GetFloat("_Saturation"), 0.2f);
    EXPECT_EQ(Block().GetColor("_Tint"), Color::Blue());
}

// Compares in HSV so that hue, saturation and value can be checked apart from one another; alpha
// is not part of HSV and is compared directly.
void ExpectHsv(Color c, float h, float s, float v, float a) {
    float ch = 0, cs = 0, cv = 0;
    Color::RGBToHSV(c, ch, cs, cv);
    EXPECT_NEAR(ch, h, 0.01f);
    EXPECT_NEAR(cs, s, 0.01f);
    EXPECT_NEAR(cv, v, 0.01f);
    EXPECT_NEAR(c.a, a, 0.001f);
}

TEST_F(TovelSpriteRendererTest, ColorChangerShiftsHuesKeepingSaturationValueAndAlpha) {
    Engine::GameObject& o = GetEngine().CreateGameObject("fx");
    auto& fx = o.AddComponent<Engine::ParticleSystemComponent>(false);
    Engine::ParticleSystem& system = fx.GetParticleSystem();
    system.main.startColor = Color::HSVToRGB(0.0f, 0.5f, 0.8f).WithAlpha(0.4f);
    system.colorOverLifetime.start = Color::HSVToRGB(0.1f, 1.0f, 0.6f).WithAlpha(0.9f);
    system.colorOverLifetime.end = Color::HSVToRGB(0.2f, 0.3f, 1.0f).WithAlpha(0.0f);
    auto& changer = o.AddComponent<FXColorChanger>();
    changer.m_fxList.emplace_back(&fx);
    changer.m_targetColor = Color::HSVToRGB(0.5f, 1.0f, 1.0f);

    // The hue is replaced, not offset: 0.0, 0.1 and 0.2 all become the target's 0.5, where adding
    // 0.5 would give 0.5, 0.6 and 0.7.
    changer.ShiftHue();
    ExpectHsv(system.main.startColor, 0.5f, 0.5f, 0.8f, 0.4f);
    ExpectHsv(system.colorOverLifetime.start, 0.5f, 1.0f, 0.6f, 0.9f);
    ExpectHsv(system.colorOverLifetime.end, 0.5f, 0.3f, 1.0f, 0.0f);

    changer.ChangeColor(Color{0.1f, 0.2f, 0.3f, 1.0f});
    // Red, green and blue come from the argument, but the alpha stays at the system's 0.4 instead
    // of the 1.0 passed in.
    EXPECT_EQ(system.main.startColor, (Color{0.1f, 0.2f, 0.3f, 0.4f}));

    // The list holds one effect, so 1 is the first index past the end and -1 lies before the
    // start.
    changer.Play(1);
    changer.Play(-1);
    EXPECT_FALSE(fx.IsPlaying()) << "out of range plays nothing";
    changer.Play(0);
    EXPECT_TRUE(fx.IsPlaying());
}

} // namespace
} // namespace Tovel::UI

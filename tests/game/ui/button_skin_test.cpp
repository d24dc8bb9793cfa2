/*
 * Tests how a button's skin reacts to its button: preset colours, the veil of a disabled button,
 * press and idle motion, shines, the badge, the unlock effect, copied rects and the hitbox. Each
 * test builds a bare button and skin, wires the skin's fields by hand, acts mostly through the
 * button and reads back the objects that changed. Fields are set before the call or frame that
 * makes the skin use them. Tests that read presets boot the application manager first, because the
 * presets live in its assets.
 */
#include "engine/canvas/layout_element.h"
#include "engine/core/log.h"
#include "game/ui/all_custom_color_changer.h"
#include "game/ui/btn_color_changer.h"
#include "game/ui/btn_graphic_color_changer.h"
#include "game/ui/custom_graphic_color_changer.h"
#include "game/ui/layout_element_copier.h"
#include "game/ui/rect_transform_copier.h"
#include "game/ui/tovel_canvas_group.h"
#include "game/ui/tovel_image.h"
#include "tests/game/ui/button_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Tovel::UI {
namespace {

using ColorPreset = ButtonTypeAsset::ColorPreset;
using ImageType = ButtonColorPreset::ImageType;

// Adds preset lookup and the colour-changing components to the button fixture.
class ButtonSkinTest : public Testing::ButtonFixture {
protected:
    // The name must exist in the loaded assets, as the result is dereferenced. It refers to the
    // asset itself, so its address can be compared.
    const ButtonColorPreset& Preset(std::string_view name) {
        const ButtonColorPreset* preset = ApplicationManager::assets().GetButtonColorPreset(name);
        EXPECT_NE(preset, nullptr) << name;
        return *preset;
    }

    // A skin whose colour changer uses the style, with one graphic changer per role asked.
    BtnColorChanger& ColorChanger(PushButtonSkin& skin, ColorPreset style) {
        // Nothing is painted here: the changer paints on its first frame, which leaves time to add
        // graphics below the skin.
        auto& changer = skin.GetGameObject().AddComponent<BtnColorChanger>();
        changer.m_buttonTypeAsset = ButtonTypeAsset{style};
        return changer;
    }
    BtnGraphicColorChanger& Graphic(PushButtonSkin& skin, const std::string& name, ImageType role,
                                    bool veil = false, float alpha = 1.0f) {
        Engine::RectTransform& rect = Element(skin.GetGameObject(), name);
        auto& image = rect.GetGameObject().AddComponent<Engine::UiImage>();
        // White is the known starting colour, so a test can tell a painted graphic from one left
        // alone.
        image.SetColor(Engine::Color::White().WithAlpha(alpha));
        auto& changer = rect.GetGameObject().AddComponent<BtnGraphicColorChanger>();
        changer.m_imageType = role;
        changer.m_isBlackVeil = veil;
        // Any alpha other than 1 also asks the changer to keep it: 0.5 survives painting, while 1
        // is left to the preset.
        changer.m_preserveAlpha = alpha != 1.0f;
        return changer;
    }
    Engine::Color ColorOf(const BtnGraphicColorChanger& changer) {
        return changer.GetComponent<Engine::UiImage>()->GetColor();
    }
};

TEST_F(ButtonSkinTest, PresetPaintsEveryGraphicByItsRole) {
    BootManager(false, nullptr);
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    BtnColorChanger& changer = ColorChanger(skin, ColorPreset::Green_2);
    BtnGraphicColorChanger& main = Graphic(skin, "Main", ImageType::MainColor);
    BtnGraphicColorChanger& title = Graphic(skin, "Title", ImageType::TitleColor);
    BtnGraphicColorChanger& veiled = Graphic(skin, "Veiled", ImageType::DarkColor2, true);
    BtnGraphicColorChanger& faded = Graphic(skin, "Faded", ImageType::LightColor1, false, 0.5f);
    Frame(); // the changer's first frame paints the list
    EXPECT_EQ(changer.colorPresetName(), "Green_2");
    EXPECT_EQ(changer.GraphicColorChangerCount(), 4u);
    const ButtonColorPreset& green2 = Preset("Green_2");
    EXPECT_EQ(ColorOf(main), green2.mainColor);
    EXPECT_EQ(ColorOf(title), green2.titleColor);
    // A veiled graphic takes the same role from the BlackVeil preset, not from the button's green
    // one.
    EXPECT_EQ(ColorOf(veiled), Preset("BlackVeil").darkColor2);
    EXPECT_EQ(ColorOf(faded), green2.lightColor1.WithAlpha(0.5f)) << "alpha kept";
    EXPECT_EQ(changer.ButtonTypeSelect(), button.ButtonType());

    // A new style through the button.
    changer.m_buttonTypeAsset = ButtonTypeAsset{ColorPreset::Red};
    // Changing the type repaints at once, with no frame in between, and applies the style set just
    // before.
    button.SetButtonType(BtnColorChanger::ButtonType::Negative);
    EXPECT_EQ(ColorOf(main), Preset("Red").mainColor);
    // The kept alpha must survive a second painting too.
    EXPECT_EQ(ColorOf(faded).a, 0.5f);
    EXPECT_EQ(changer.ButtonTypeSelect(), BtnColorChanger::ButtonType::Negative);

    // A destroyed graphic leaves the list.
    Engine::Destroy(title.GetGameObject());
    // The count is read after a frame, which gives the destroyed graphic time to leave: 4 - 1 = 3.
    Frame();
    EXPECT_EQ(changer.GraphicColorChangerCount(), 3u);
}

TEST_F(ButtonSkinTest, MissingPresetIsLoggedAndNothingIsPainted) {
    BootManager(false, nullptr);
    // Removed before the first frame, because that is when the changer looks its preset up.
    ApplicationManager::assets().buttonColorPresetDictionary.erase("Yellow");
    PushButton& button = MakeButton("BuyButton");
    PushButtonSkin& skin = AddSkin(button);
    ColorChanger(skin, ColorPreset::Yellow);
    BtnGraphicColorChanger& main = Graphic(skin, "Main", ImageType::MainColor);
    // Drops the messages of the setup, so what is found below comes from this frame.
    GetLog().Clear();
    Frame();
    // The message names the button's object, not the skin's, which makes the faulty button easy to
    // find.
    EXPECT_TRUE(GetLog().Contains("No button color preset named 'Yellow' for GO : BuyButton",
                                  Engine::LogLevel::Error));
    EXPECT_EQ(ColorOf(main), Engine::Color::White()) << "left as it was";
}

TEST_F(ButtonSkinTest, VeiledColourWithoutAVeilPresetIsWhiteAndNamesThePreset) {
    BootManager(false, nullptr);
    const ButtonColorPreset& blackVeil = Preset("BlackVeil");
    // The case rests on this: the veil preset has no veil preset of its own.
    ASSERT_EQ(blackVeil.blackVeilColorPreset, nullptr);
    GetLog().Clear();
    EXPECT_EQ(blackVeil.GetColor(ImageType::MainColor, true), Engine::Color::White());
    EXPECT_TRUE(GetLog().Contains("No blackVeil Preset in the scriptable BlackVeil",
                                  Engine::LogLevel::Error));
    // A role value the preset has no colour for falls back to white as well.
    EXPECT_EQ(blackVeil.GetColor(static_cast<ImageType>(42), false), Engine::Color::White());
}

TEST_F(ButtonSkinTest, GraphicChangerWithoutPresetOrGraphicLogsAndSurvives) {
    Engine::RectTransform& rect = Element(*canvasObject, "Loose");
    // The object has neither a preset nor an image.
    auto& changer = rect.GetGameObject().AddComponent<CustomGraphicColorChanger>();
    GetLog().Clear();
    // One call logs all three messages, so the first missing piece does not end it early.
    changer.SetColorPreset(nullptr);
    EXPECT_TRUE(GetLog().Contains("Loose _buttonColorPreset NULL ", Engine::LogLevel::Error));
    EXPECT_TRUE(GetLog().Contains("Loose COLOR PRESET NULL ", Engine::LogLevel::Error));
    EXPECT_TRUE(GetLog().Contains("Loose m_img NULL ", Engine::LogLevel::Error));
}

TEST_F(ButtonSkinTest, AllCustomColorChangerReachesInactiveChildren) {
    BootManager(false, nullptr);
    Engine::RectTransform& root = Element(*canvasObject, "Panel");
    auto& all = root.GetGameObject().AddComponent<AllCustomColorChanger>();
    Engine::RectTransform& child = Element(root.GetGameObject(), "Icon");
    auto& image = child.GetGameObject().AddComponent<Engine::UiImage>();
    auto& custom = child.GetGameObject().AddComponent<CustomGraphicColorChanger>();
    custom.m_imageType = ImageType::IconColor;
    // Switched off before the preset is applied, so the painting has to reach an inactive object.
    child.GetGameObject().SetActive(false);
    all.m_colorPreset = &Preset("Blue");
    all.ApplyColorPreset();
    EXPECT_EQ(image.GetColor(), Preset("Blue").iconColor);
    // The child holds the address of the shared preset, not a copy of it.
    EXPECT_EQ(custom.ColorPreset(), &Preset("Blue"));
}

TEST_F(ButtonSkinTest, VeilObjectsShowExactlyWhileNotInteractable) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    Engine::RectTransform& glow = Element(skin.GetGameObject(), "Glow");
    skin.m_activeGOArray.push_back(&glow.GetGameObject());
    // Without this flag the skin would have no order to hide the glow along with showing the veil.
    skin.m_disableActiveGOArrayWhenBV = true;
    Engine::GameObject& veil = *skin.m_blackVeilGOArray.front();
    // Covers both directions, and a return to the veiled state after it was lifted.
    for (const bool interactable : {false, true, false}) {
        button.SetInteractable(interactable);
        EXPECT_EQ(veil.IsActiveSelf(), !interactable);
        EXPECT_EQ(glow.GetGameObject().IsActiveSelf(), interactable);
    }
}

TEST_F(ButtonSkinTest, ColourFilterVeilOnlyResetsGreyScaleWhenInteractable) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    auto& filter = skin.GetGameObject().AddComponent<TovelCanvasGroup>();
    // The image has to exist before FindAllChildImages collects the filter's targets.
    auto& face = Element(skin.m_graphicTfm->GetGameObject(), "Face")
                     .GetGameObject()
                     .AddComponent<TovelImage>();
    filter.FindAllChildImages();
    // Switches the skin from showing veil objects to filtering the colours of its images.
    skin.m_blackVeilUseTovelCanvas = true;
    skin.m_blackVeilCanvas = &filter;
    skin.m_blackVeilHue = 0.1f;
    skin.m_blackVeilSaturation = 0.2f;
    skin.m_blackVeilLuminosityValue = 0.3f;
    skin.m_blackVeilGreyScale = 0.8f;
    // Packs the four veil values into the vector the skin applies, so it comes after they are set.
    skin.SetupHSVGVector();
    const auto effect = [&face] {
        return Engine::Vector4{face.hueShift, face.saturation, face.value, face.grayscale};
    };
    button.SetInteractable(false);
    EXPECT_EQ(effect(), (Engine::Vector4{0.1f, 0.2f, 0.3f, 0.8f})) << "the images are veiled";
    button.SetInteractable(true);
    // Only the grey part returns to 0; hue, saturation and value keep their veiled numbers.
    EXPECT_EQ(effect(), (Engine::Vector4{0.1f, 0.2f, 0.3f, 0.0f}));
    EXPECT_FALSE(skin.m_blackVeilGOArray.front()->IsActiveSelf()) << "veil objects unused";
}

TEST_F(ButtonSkinTest, PressablePartGoesDownOnPressAndRisesOnRelease) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    Engine::RectTransform& part = Element(skin.GetGameObject(), "Moving");
    skin.isPressableSkin = true;
    skin.m_pressableMovingPartRectTfm = &part;
    // The pair is ordered up, then down: 10 at rest and -5 when pressed.
    skin.m_pressablePartYPosesUpDown = {10.0f, -5.0f};
    part.SetAnchoredPosition({0.0f, 10.0f});
    Press();
    EXPECT_EQ(part.GetAnchoredPosition().y, -5.0f) << "down at once";
    Release();
    // Partway through the rise the part must be strictly between -5 and 10, which shows that it
    // moves gradually and does not jump.
    Frames(10);
    const float rising = part.GetAnchoredPosition().y;
    EXPECT_GT(rising, -5.0f);
    EXPECT_LT(rising, 10.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(part.GetAnchoredPosition().y, 10.0f) << "up after the press duration";
    // No frame is run after this, so the part has to drop immediately.
    button.SetInteractable(false);
    EXPECT_EQ(part.GetAnchoredPosition().y, -5.0f) << "down while not interactable";
}

TEST_F(ButtonSkinTest, IdleBounceRunsOnlyWhileInteractable) {
    PushButton& button = MakeButton();
    button.m_isLoopBouncing = true;
    PushButtonSkin& skin = AddSkin(button);
    // Goes off and on again, so that the change to interactable is what starts the bounce.
    button.SetInteractable(false);
    button.SetInteractable(true); // the bounce starts after its 0.5 s delay
    Advance(0.2);
    button.SetInteractable(false); // before the delay is over
    // Runs well past the moment the 0.5 s delay would have ended, so a start that was still
    // pending would show.
    Advance(1.0);
    EXPECT_FALSE(skin.IsLoopBouncing()) << "a stopped bounce does not come back";
    button.SetInteractable(true);
    // 0.6 s is just beyond the 0.5 s delay.
    Advance(0.6);
    EXPECT_TRUE(skin.IsLoopBouncing());
    button.SetInteractable(false);
    EXPECT_FALSE(skin.IsLoopBouncing());
    // Stopping also puts the graphic back to full size, whatever point of the bounce it had
    // reached.
    EXPECT_EQ(skin.m_graphicTfm->GetTransform().GetLocalScale(), Engine::Vector3::One());
}

TEST_F(ButtonSkinTest, ShinesWithoutImagesDoNothing) {
    PushButton& button = MakeButton();
    // Both shines are asked for, but the skin has no image for either.
    button.hasScrollShine = true;
    button.hasBlinkShine = true;
    PushButtonSkin& skin = AddSkin(button);
    button.SetInteractable(false);
    button.SetInteractable(true);
    Advance(1.0);
    EXPECT_FALSE(skin.IsScrollShining());
    EXPECT_FALSE(skin.IsBlinkShining());
}

TEST_F(ButtonSkinTest, BlinkShinePulsesBetweenItsAlphas) {
    PushButton& button = MakeButton();
    button.hasBlinkShine = true;
    PushButtonSkin& skin = AddSkin(button);
    Engine::RectTransform& shine = Element(skin.GetGameObject(), "Blink");
    auto& image = shine.GetGameObject().AddComponent<Engine::UiImage>();
    skin.m_blinkShineImage = &image;
    skin.m_blinkShineMaxAlpha = 0.5f;
    // Turning the button off hides the shine and clears its alpha, so the pulse below starts from
    // 0.
    button.SetInteractable(false);
    EXPECT_FALSE(shine.GetGameObject().IsActiveSelf());
    EXPECT_EQ(image.GetColor().a, 0.0f);
    button.SetInteractable(true);
    // One pulse lasts a second: alpha goes from 0 to 0.5 in the first half and back to 0 in the
    // second. The tolerance allows for the frame on which the time is sampled.
    Advance(0.5);
    EXPECT_NEAR(image.GetColor().a, 0.5f, 0.02f) << "half a pulse";
    Advance(0.5);
    EXPECT_NEAR(image.GetColor().a, 0.0f, 0.02f);
    // Still running after a whole pulse, so the shine repeats.
    EXPECT_TRUE(skin.IsBlinkShining());
}

TEST_F(ButtonSkinTest, NotificationBadgeNeedsABadge) {
    PushButton& plain = MakeButton();
    AddSkin(plain);
    plain.ShowNotification("3"); // no badge: nothing happens
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    Engine::RectTransform& badge = Element(skin.GetGameObject(), "Badge");
    // Hidden at first, so that ShowNotification has to be what reveals it.
    badge.GetGameObject().SetActive(false);
    Engine::RectTransform& text = Element(badge.GetGameObject(), "Text");
    skin.m_notificationParent = &badge.GetGameObject();
    skin.m_notificationText = &text.GetGameObject().AddComponent<Engine::Label>();
    button.ShowNotification("3");
    EXPECT_TRUE(badge.GetGameObject().IsActiveSelf());
    EXPECT_EQ(skin.m_notificationText->GetText(), "3");
    button.HideNotification();
    EXPECT_FALSE(badge.GetGameObject().IsActiveSelf());
}

TEST_F(ButtonSkinTest, UnlockEffectRaisesItsCallbacksOnTime) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    // Called before an effect object is assigned, which must be harmless.
    button.LaunchUnlockAnimation(); // no effect: nothing starts
    Engine::RectTransform& fx = Element(skin.GetGameObject(), "UnlockFx");
    fx.GetGameObject().SetActive(false);
    skin.m_unlockFXGO = &fx.GetGameObject();
    // A callback that never runs leaves -1 here, and the time checks below then fail.
    double setInteractableAt = -1.0;
    double finishedAt = -1.0;
    // Both callbacks write to locals by reference and run during Advance, while those locals are
    // still in scope.
    skin.onUnlockAnimationSetInteractableAction = [&] {
        setInteractableAt = GetTime().GetTime();
    };
    skin.onUnlockAnimationFinishedAction = [&] {
        finishedAt = GetTime().GetTime();
    };
    const double start = GetTime().GetTime();
    button.LaunchUnlockAnimation();
    EXPECT_FALSE(fx.GetGameObject().IsActiveSelf()) << "one frame first";
    Frame();
    EXPECT_TRUE(fx.GetGameObject().IsActiveSelf());
    // Covers the whole effect, which needs about 0.02 + 0.7 + 0.55 = 1.27 s.
    Advance(2.0);
    const double frame = 1.0 / 60.0;
    // The button may become interactable 0.7 s after the effect appears, itself one frame after
    // the launch. Times fall on whole frames, hence the tolerance of a frame.
    EXPECT_NEAR(setInteractableAt - start, frame + 0.7, frame + 1e-6);
    // The end comes 0.55 s later; two frames of tolerance, since both times are rounded to a
    // frame.
    EXPECT_NEAR(finishedAt - setInteractableAt, 0.55, 2 * frame + 1e-6);
    EXPECT_FALSE(fx.GetGameObject().IsActiveSelf());
}

TEST_F(ButtonSkinTest, AspectShowsWhatTheButtonUses) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    Engine::RectTransform& titleParent = Element(skin.GetGameObject(), "TitleParent");
    Engine::RectTransform& title = Element(titleParent.GetGameObject(), "Title");
    skin.m_titleParentArray.push_back(&titleParent.GetGameObject());
    skin.m_titleTextArray.push_back(&title.GetGameObject().AddComponent<Engine::Label>());
    Engine::RectTransform& counterParent = Element(skin.GetGameObject(), "CounterParent");
    skin.m_counterParentArray.push_back(&counterParent.GetGameObject());
    Engine::RectTransform& ad = Element(skin.GetGameObject(), "AdIcon");
    skin.m_adGOArray.push_back(&ad.GetGameObject());
    button.m_useTitleText = true;
    button.m_configTitleString = "PLAY";
    button.m_useCounterText = false;
    // Turns auto-sizing off, so the label uses one fixed size, 80 here, taken from the skin since
    // the test sets none.
    skin.m_titleTextOnlyUseMaxSize = true;
    // The button's fields were written directly, so the skin has to be told to read them.
    skin.UpdateFromPushButtonParent();
    EXPECT_EQ(button.TitleText(), "PLAY");
    EXPECT_TRUE(titleParent.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(counterParent.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(ad.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(skin.m_titleTextArray.front()->GetAutoSize());
    EXPECT_EQ(skin.m_titleTextArray.front()->GetFontSize(), 80.0f);
    // Goes through a setter, which updates the skin without another call.
    button.SetAdButton(true);
    EXPECT_TRUE(ad.GetGameObject().IsActiveSelf());
}

TEST_F(ButtonSkinTest, VeilRectsFollowTheirGraphicsThroughEveryCopierBelowTheSkin) {
    PushButton& button = MakeButton();
    PushButtonSkin& skin = AddSkin(button);
    Engine::GameObject& graphic = skin.m_graphicTfm->GetGameObject();
    Engine::RectTransform& face = Element(graphic, "Face");
    // The copiers find their target by name: BV_ followed by the name of the graphic. It is
    // inactive, as veil parts are while the button is usable, and must be found all the same.
    Engine::RectTransform& twin = Element(graphic, "BV_Face");
    twin.GetGameObject().SetActive(false);
    auto& faceLayout = face.GetGameObject().AddComponent<Engine::LayoutElement>();
    const auto& twinLayout = twin.GetGameObject().AddComponent<Engine::LayoutElement>();
    auto& rectCopier = face.GetGameObject().AddComponent<RectTransformCopier>();
    // Source first, then target: the copier reads its own rect and writes to the twin.
    rectCopier.SetRectToCopy();
    rectCopier.SetRectTargetWithName();
    auto& layoutCopier = face.GetGameObject().AddComponent<LayoutElementCopier>();
    layoutCopier.SetLayoutToCopy();
    layoutCopier.SetLayoutWithName();

    // Changed after the copiers are wired, so the twin can match only if the update below copies
    // again.
    face.SetSizeDelta({80.0f, 30.0f});
    face.SetAnchoredPosition({0.0f, 6.0f});
    faceLayout.SetMinWidth(44.0f);
    // One call on the button runs both kinds of copier, however deep they sit below the skin.
    button.UpdateBlackVeilRects();
    EXPECT_EQ(twin.GetSizeDelta(), (Engine::Vector2{80.0f, 30.0f}));
    EXPECT_EQ(twin.GetAnchoredPosition(), (Engine::Vector2{0.0f, 6.0f}));
    EXPECT_FLOAT_EQ(twinLayout.GetMinWidth(), 44.0f);
}

TEST_F(ButtonSkinTest, HitboxFillsTheButtonAndTakesTouchesOverTheSkin) {
    PushButton& button = MakeButton();
    Engine::RectTransform& skinRect = Element(button.GetGameObject(), "Skin");
    // Starts smaller than the button, so that filling it is a visible change from 10 x 10 to 100 x
    // 100.
    skinRect.SetSizeDelta({10.0f, 10.0f});
    auto& skin = skinRect.GetGameObject().AddComponent<PushButtonSkin>();
    button.SetSkinInChildrenAndResetHitbox();
    EXPECT_EQ(button.Skin(), &skin);
    EXPECT_EQ(skinRect.GetSize(), (Engine::Vector2{100.0f, 100.0f}));
    // The hitbox has to be the last child, in front of the skin, to receive touches there. Its
    // clear colour keeps it from covering the skin.
    Engine::GameObject& last =
        button.GetGameObject().GetChild(button.GetGameObject().GetChildCount() - 1);
    EXPECT_EQ(last.GetName(), "Hitbox");
    EXPECT_EQ(last.GetComponent<Engine::UiImage>()->GetColor(), Engine::Color::Clear());
    EXPECT_EQ(last.GetComponent<Engine::RectTransform>()->GetSize(),
              (Engine::Vector2{100.0f, 100.0f}));
    button.SetHitbox(); // a second call reuses it
    // The two children are the skin and the single hitbox.
    EXPECT_EQ(button.GetGameObject().GetChildCount(), 2u);
}

} // namespace
} // namespace Tovel::UI

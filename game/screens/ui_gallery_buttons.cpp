// The buttons page of the interface gallery: a skinned push button for every colour preset of
// the registry in every type and state (locked with veil objects or with the colour filter,
// ad, badge, unlock effect), and a counter with its burst, count and hold to repeat.

#include "engine/canvas/mask.h"
#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/screens/ui_gallery_kit.h"
#include "game/ui/btn_color_changer.h"
#include "game/ui/btn_graphic_color_changer.h"
#include "game/ui/button_type_asset.h"
#include "game/ui/push_button_skin.h"
#include "game/ui/rect_transform_copier.h"
#include "game/ui/tovel_canvas_group.h"
#include "game/ui/tovel_image.h"

#include <array>
#include <string>

namespace Tovel::UiGallery {

namespace {

using ButtonType = UI::BtnColorChanger::ButtonType;
using ColorPreset = UI::ButtonTypeAsset::ColorPreset;
using Role = ButtonColorPreset::ImageType;

// How far the pressable part rises above its base.
constexpr float kDepth = 6.0f;

// One look drives two switches: SkinnedButton uses it to choose the parts to build, and
// BindGridButton to choose what a click does. A new look needs a case in the first, while the
// second falls back to a plain "clicked" message.
enum class Look { Plain, Shining, Blinking, Rewarded, LockedVeil, LockedFilter, Badge, Unlock };

// The heading is more than a caption: BuildButtonsPage also puts it into the object name and the
// status text of the column's buttons, so changing it renames them.
struct Column {
    const char* heading;
    ButtonType type;
    Look look;
};

// The page centres its grid for eight columns through the factor 3.5, which is (8 - 1) / 2. Adding
// or removing a column means changing that factor too.
constexpr std::array<Column, 8> kColumns{{
    {"Call to action", ButtonType::CallToAction, Look::Shining},
    {"Standard", ButtonType::Standard, Look::Blinking},
    {"Rewarded (ad)", ButtonType::RV, Look::Rewarded},
    {"Negative", ButtonType::Negative, Look::Plain},
    {"Locked", ButtonType::Standard, Look::LockedVeil},
    {"Locked (filter)", ButtonType::Standard, Look::LockedFilter},
    {"Badge", ButtonType::CallToAction, Look::Badge},
    {"Unlock effect", ButtonType::CallToAction, Look::Unlock},
}};

// A stretched image of the skin painted with one role of the button's preset (its veil colours
// when `veil`).
Engine::RectTransform& Painted(GameObject& parent, const std::string& name,
                               const Engine::Sprite& sprite, Role role, bool veil = false) {
    // The image starts white, and its final colour comes from the changer, which knows only a role
    // and whether to use the veil set. The same skin can therefore wear any preset. Raycasts are
    // off, so the painted layers do not take touches.
    Engine::RectTransform& rect = Stretched(parent, name);
    Image<UI::TovelImage>(rect.GetGameObject(), &sprite, Color::White()).SetRaycastTarget(false);
    auto& changer = rect.GetGameObject().AddComponent<UI::BtnGraphicColorChanger>();
    changer.m_imageType = role;
    changer.m_isBlackVeil = veil;
    return rect;
}

// The veil twin of a graphic ("BV_" + its name), shown while the button is not interactable
// and kept on the graphic's rectangle by a copier.
void AddVeilTwin(UI::PushButtonSkin& skin, Engine::RectTransform& graphic,
                 const Engine::Sprite& sprite, Role role) {
    // The twin becomes a sibling, so the graphic must already have a parent.
    GameObject& parent = *graphic.GetGameObject().GetParent();
    Engine::RectTransform& twin =
        Painted(parent, "BV_" + graphic.GetGameObject().GetName(), sprite, role, true);
    // Hidden at first, since a button starts out interactable; the skin shows it when the button
    // is locked.
    twin.GetGameObject().SetActive(false);
    // Drawn in the graphic's place, under what comes after it (the title).
    twin.GetGameObject().SetSiblingIndex(graphic.GetGameObject().GetSiblingIndex() + 1);
    // As a sibling the twin does not inherit changes to the graphic's own rectangle, so a copier
    // on the graphic passes them on.
    auto& copier = graphic.GetGameObject().AddComponent<UI::RectTransformCopier>();
    copier.m_rectToCopy = &graphic;
    copier.m_rectTarget = &twin;
    // Graphic and twin are added together, here and for the title, so the two arrays stay equally
    // long with partners at the same index.
    skin.m_activeGOArray.push_back(&graphic.GetGameObject());
    skin.m_blackVeilGOArray.push_back(&twin.GetGameObject());
}

// A small round mark at a corner of the skin (anchor 0..1 on each axis).
GameObject& CornerMark(Kit& kit, GameObject& skin, const std::string& name, Vector2 corner,
                       const std::string& text, Color color, float width = 24.0f) {
    // The mark hangs on its corner and is nudged inwards: for the corner (1, 0), bottom right, the
    // offset is (-8, 2), so its centre lies 8 units left of the corner and 2 above it. The text
    // colour is picked to suit the mark's own colour.
    Engine::RectTransform& mark = Element(skin, name, {width, 22.0f});
    mark.SetAnchors(corner, corner);
    mark.SetAnchoredPosition({corner.x > 0.5f ? -8.0f : 8.0f, corner.y > 0.5f ? -2.0f : 2.0f});
    Image(mark.GetGameObject(), &kit.Sprites().circle, color).SetRaycastTarget(false);
    Text(mark.GetGameObject(), text, 13.0f, InkFor(color));
    return mark.GetGameObject();
}

// A push button drawn by a skin: a base in the preset's dark colour, a pressable face in its
// main colour, the title in its title colour; the look adds shines, a veil (veil objects only
// when the preset has veil colours), marks or effects.
UI::PushButton& SkinnedButton(Kit& kit, GameObject& parent, const std::string& name,
                              const std::string& title, Vector2 position, Vector2 size,
                              ColorPreset preset, ButtonType type, Look look, bool veilColours) {
    // The order of construction matters: first the skin's layers and title, then the parts of the
    // look, and the PushButton last, since it looks for a finished skin among its children. The
    // caller must not ask for LockedVeil with a preset that has no veil colours.
    const GallerySprites& sprites = kit.Sprites();
    GameObject& object = Element(parent, "Button: " + name, size, position).GetGameObject();
    GameObject& skinObject = Stretched(object, "Skin").GetGameObject();
    // The skin takes its canvas group at creation.
    skinObject.AddComponent<Engine::CanvasGroup>();
    auto& skin = skinObject.AddComponent<UI::PushButtonSkin>();
    skin.ignoreTimeScale = true;
    // The one place where the preset enters. The painted layers and titles below name only roles
    // of it.
    skinObject.AddComponent<UI::BtnColorChanger>().m_buttonTypeAsset = UI::ButtonTypeAsset{preset};

    Engine::RectTransform& graphic = Stretched(skinObject, "Graphic");
    skin.m_graphicTfm = &graphic;
    Engine::RectTransform& base =
        Painted(graphic.GetGameObject(), "Base", sprites.rounded, Role::DarkColor1);
    Engine::RectTransform& top = Stretched(graphic.GetGameObject(), "Top");
    // The face is shorter than the base by the depth: on a button 46 high it is 40.
    top.SetSizeDelta({0.0f, -kDepth});
    skin.isPressableSkin = true;
    skin.m_pressableMovingPartRectTfm = &top;
    // Up is +3 and down is -3. For a height of 46 the raised face spans -17 to 23, level with the
    // base's top and leaving 6 units of dark base below it; pressed, it spans -23 to 17 and covers
    // that edge.
    skin.m_pressablePartYPosesUpDown = {kDepth * 0.5f, -kDepth * 0.5f};
    // Puts the face at its raised height, so it must follow the two poses and the moving part set
    // above.
    skin.ResetPressableMovingPart(true);
    Engine::RectTransform& face =
        Painted(top.GetGameObject(), "Face", sprites.rounded, Role::MainColor);
    // Clips the shines to the face.
    face.GetGameObject().AddComponent<Engine::Mask>();

    // Every title label is entered in the skin's title array, so a single SetTitleText reaches the
    // plain title and its veiled twin. The plain one is made first and is therefore the array's
    // front, which BuildCounter relies on.
    const auto titleLabel = [&](bool veil) -> Engine::Label& {
        Engine::Label& label = TextBox(top.GetGameObject(), title, size, {}, 17.0f, Color::White());
        auto& changer = label.GetGameObject().AddComponent<UI::BtnGraphicColorChanger>();
        changer.m_imageType = Role::TitleColor;
        changer.m_isBlackVeil = veil;
        skin.m_titleTextArray.push_back(&label);
        return label;
    };
    Engine::Label& label = titleLabel(false);
    // With veil objects the title has a veiled twin too, so it reads on the veil's colours.
    const auto veilTitle = [&] {
        // The label sits inside a box made by TextBox, and that box is what gets switched. Its
        // parent is taken, not the label itself, so that the whole title appears or disappears.
        GameObject& twin = *titleLabel(true).GetGameObject().GetParent();
        twin.SetActive(false);
        skin.m_activeGOArray.push_back(label.GetGameObject().GetParent());
        skin.m_blackVeilGOArray.push_back(&twin);
    };

    switch (look) {
    case Look::Shining: {
        // The stripe is 22 wide and travels between points 20 units beyond the edges. For a width
        // of 136 that is -88 to 88, with its near edge at -77 while the face ends at -68, so the
        // mask hides it at both ends.
        Engine::RectTransform& shine = Element(face.GetGameObject(), "ScrollShine", {22.0f, size.y},
                                               {-size.x * 0.5f - 20.0f, 0.0f});
        skin.m_scrollShineImage = &Image(shine.GetGameObject(), nullptr, {1, 1, 1, 0.35f});
        skin.m_scrollShineStartAnchorPos = shine.GetAnchoredPosition();
        skin.m_scrollShineEndAnchorPos = {size.x * 0.5f + 20.0f, 0.0f};
        skin.m_scrollShineDuration = 1.2f;
        break;
    }
    case Look::Blinking: {
        Engine::RectTransform& blink = Stretched(face.GetGameObject(), "BlinkShine");
        skin.m_blinkShineImage = &Image(blink.GetGameObject(), nullptr, Color::White());
        skin.m_blinkShineMaxAlpha = 0.3f;
        skin.m_blinkShineDuration = 1.6f;
        // Larger than the button by 12 on each axis, so the frame shows 6 units on every side. It
        // hangs on the skin and not on the face, whose mask would cut it off.
        skin.m_selectorObject =
            &Element(skinObject, "Selector", size + Vector2{12.0f, 12.0f}, {}, false)
                 .GetGameObject();
        Image(*skin.m_selectorObject, &sprites.frame, kInk).SetRaycastTarget(false);
        skin.m_equippedTickGOArray.push_back(
            &CornerMark(kit, skinObject, "Equipped", {1.0f, 0.0f}, "ON", {0.2f, 0.7f, 0.3f, 1.0f}));
        // Hidden until BindGridButton's first click equips the button.
        skin.m_equippedTickGOArray.back()->SetActive(false);
        break;
    }
    case Look::Rewarded:
        skin.m_adGOArray.push_back(&CornerMark(kit, skinObject, "AdTag", {0.0f, 1.0f}, "AD",
                                               {1.0f, 0.84f, 0.2f, 1.0f}, 32.0f));
        // Veiled while no video is ready.
        if (veilColours) {
            AddVeilTwin(skin, base, sprites.rounded, Role::DarkColor1);
            AddVeilTwin(skin, face, sprites.rounded, Role::MainColor);
            veilTitle();
            skin.m_disableActiveGOArrayWhenBV = true;
        }
        break;
    case Look::LockedVeil:
        // No check for veil colours is needed here: BuildButtonsPage puts a note in this cell
        // instead when the preset has none.
        AddVeilTwin(skin, base, sprites.rounded, Role::DarkColor1);
        AddVeilTwin(skin, face, sprites.rounded, Role::MainColor);
        veilTitle();
        skin.m_disableActiveGOArrayWhenBV = true;
        break;
    case Look::LockedFilter: {
        // The other way to show a lock: no twin objects, but one filter that alters the colours of
        // the skin's own images. It needs no veil colours, so it works with every preset.
        auto& filter = skinObject.AddComponent<UI::TovelCanvasGroup>();
        // Called once the base and the face exist, so that they are among the images found.
        filter.FindAllChildImages();
        skin.m_blackVeilUseTovelCanvas = true;
        skin.m_blackVeilCanvas = &filter;
        skin.m_blackVeilSaturation = 0.15f;
        skin.m_blackVeilLuminosityValue = 0.7f;
        skin.m_blackVeilGreyScale = 1.0f;
        // Has to follow the three values above, as they are its input.
        skin.SetupHSVGVector();
        break;
    }
    case Look::Badge: {
        // The mark starts empty and hidden; ShowNotification at the end of this function gives it
        // its first text and shows it.
        GameObject& badge =
            CornerMark(kit, skinObject, "Notification", {1.0f, 1.0f}, "", {0.9f, 0.2f, 0.2f, 1.0f});
        skin.m_notificationParent = &badge;
        skin.m_notificationText = badge.FindInChildren<Engine::Label>(true);
        badge.SetActive(false);
        break;
    }
    case Look::Unlock: {
        // The ring exceeds the button by 40 on each axis, 20 units per side, so it surrounds the
        // button while the effect plays.
        Engine::RectTransform& fx =
            Element(skinObject, "UnlockFX", size + Vector2{40.0f, 40.0f}, {}, false);
        Image(fx.GetGameObject(), &sprites.ring, {1.0f, 0.84f, 0.2f, 0.9f}).SetRaycastTarget(false);
        skin.m_unlockFXGO = &fx.GetGameObject();
        break;
    }
    case Look::Plain:
        break;
    }

    auto& button = object.AddComponent<UI::PushButton>();
    // The skin draws the pressed and locked states, so the selectable's built-in transition is
    // switched off and does not interfere.
    button.SetTransition(Engine::Selectable::Transition::None);
    button.m_buttonType = type;
    button.m_useTitleText = true;
    button.m_configTitleString = title;
    button.m_isLoopBouncing = look == Look::Shining;
    button.hasScrollShine = look == Look::Shining;
    button.hasBlinkShine = look == Look::Blinking;
    // Connects the button to the skin built above. The calls that follow, such as the title, lock
    // and notification, act through that skin and must stay behind it.
    button.SetSkinInChildrenAndResetHitbox();
    button.SetTitleText(title);
    button.SetAdButton(look == Look::Rewarded);
    if (look == Look::LockedVeil || look == Look::LockedFilter) {
        button.SetInteractable(false);
    }
    // True for the locked veil column and for ad buttons whose preset has veil colours. The
    // rectangles are brought up to date only now, after the hitbox has been reset.
    if (!skin.m_blackVeilGOArray.empty()) {
        button.UpdateBlackVeilRects();
    }
    if (look == Look::Badge) {
        // BindGridButton starts its own count at 3, so the two numbers have to be changed
        // together.
        button.ShowNotification("3");
    }
    return button;
}

// What a click on a button of the grid does, by its look.
void BindGridButton(Kit& kit, UI::PushButton& button, const std::string& what, Look look) {
    // The handlers stay bound after the build, so they keep handles and copies of the text, and do
    // nothing for a button or controller that is gone.
    const Engine::Handle<UI::PushButton> self(button);
    const Engine::Handle<GalleryController> controller(kit.Controller());
    const auto status = [controller](std::string text) {
        if (controller) {
            controller->Status(std::move(text));
        }
    };
    switch (look) {
    case Look::Blinking:
        kit.Controller().Bind(
            button, [self, status, what, selected = false](GalleryUIManager&) mutable {
                if (!self) {
                    return;
                }
                selected = !selected;
                self->SetSelected(selected);
                self->SetEquipped(selected);
                status(what + (selected ? ": selected and equipped" : ": not selected"));
            });
        break;
    case Look::Rewarded:
        kit.Controller().Bind(button, [status, what](GalleryUIManager&) {
            status(what + ": a rewarded video is ready, the game would play it now");
        });
        break;
    case Look::Badge:
        kit.Controller().Bind(button, [self, status, what, count = 3](GalleryUIManager&) mutable {
            if (!self) {
                return;
            }
            // Counts down and starts over: from 3 the clicks give 2, 1 and 0, where the badge is
            // hidden, and then 3 again.
            count = count > 0 ? count - 1 : 3;
            if (count > 0) {
                self->ShowNotification(std::to_string(count));
            } else {
                self->HideNotification();
            }
            status(what + ": badge " + std::to_string(count));
        });
        break;
    case Look::Unlock:
        if (UI::PushButtonSkin* skin = button.Skin()) {
            // Set once per button and run at the end of each effect, so a click gives two
            // messages: that the effect plays, and later that the button is unlocked.
            skin->onUnlockAnimationFinishedAction = [status, what] {
                status(what + ": unlocked");
            };
        }
        kit.Controller().Bind(button, [self, status, what](GalleryUIManager&) {
            if (!self) {
                return;
            }
            self->LaunchUnlockAnimation();
            status(what + ": the unlock effect plays");
        });
        break;
    // Covers the shining and plain looks and both locked ones. Locked buttons are bound as well,
    // but their handler stays silent while they are not interactable.
    default:
        kit.Controller().Bind(button,
                              [status, what](GalleryUIManager&) { status(what + " clicked"); });
        break;
    }
}

// The gallery's network says whether a rewarded video is ready; ad buttons follow within the
// manager's one-second availability check.
void BuildAdSwitch(Kit& kit, GameObject& box, Vector2 position) {
    // The first caption is fixed text and not read from the agent, so it has to agree with the
    // agent's starting state. Later captions follow the flag.
    UI::PushButton& toggle = kit.Button(box, "Video ready: no", position, {250.0f, 48.0f});
    const Engine::Handle<Engine::Label> label(*toggle.FindInChildren<Engine::Label>(true));
    const Engine::Handle<GalleryController> controller(kit.Controller());
    kit.Controller().Bind(toggle, [label, controller](GalleryUIManager&) {
        // The manager knows its agent only by a general type. If it runs with another kind of
        // agent, or with none, the cast gives null and the click changes nothing.
        auto* agent = dynamic_cast<GalleryAdAgent*>(ApplicationManager::adsAgent());
        if (agent == nullptr) {
            return;
        }
        // Only the flag is flipped here. The ad buttons are not touched directly; they find out
        // through the manager's check, so they may follow after the caption.
        agent->rewardedReady = !agent->rewardedReady;
        if (label) {
            label->SetText(agent->rewardedReady ? "Video ready: yes" : "Video ready: no");
        }
        if (controller) {
            controller->Status(agent->rewardedReady
                                   ? "A rewarded video is ready: the ad buttons wake up"
                                   : "No rewarded video: the ad buttons are veiled");
        }
    });
}

// A counter button: small changes burst at once, larger ones are counted; holding it adds one
// again and again.
void BuildCounter(Kit& kit, GameObject& box, float y) {
    // This button is 62 high and its neighbours 48. Raising it by 8 puts its lower edge at y - 23,
    // next to their y - 24, so the row appears to stand on one line.
    UI::PushButton& counter =
        SkinnedButton(kit, box, "Counter", "Hold to add", {-200.0f, y + 8.0f}, {200.0f, 62.0f},
                      ColorPreset::Yellow, ButtonType::Standard, Look::Plain, false);
    UI::PushButtonSkin& skin = *counter.Skin();
    // The front of the array is the plain title. It moves up by 12 to make room for the number
    // below it.
    Engine::Label& title = *skin.m_titleTextArray.front();
    title.GetRectTransform().SetAnchoredPosition({0.0f, 12.0f});
    // A child of the moving part, so the number goes down with the face when the button is
    // pressed.
    Engine::Label& value = TextBox(skin.m_pressableMovingPartRectTfm->GetGameObject(), "0",
                                   {180.0f, 30.0f}, {0.0f, -13.0f}, 22.0f, kInk);
    value.SetBold(true);
    skin.m_counterLabelArray.push_back(&value);
    counter.m_useCounterText = true;
    counter.m_useBounceOnUpdateValue = true;
    counter.m_useEndLoopBurst = true;
    counter.m_repeatOnHold = true;
    counter.m_holdDelay = 0.5f;
    counter.m_holdFrequency = 0.08f;
    // Set after the label is registered, so that it shows the starting value at once, without a
    // burst or a count.
    counter.SetCounterValueInstant(0.0f);
    const Engine::Handle<UI::PushButton> handle(counter);
    // Adds one per call, and the hold settings above make the button act repeatedly, so one
    // handler serves both the click and the hold.
    kit.Controller().Bind(counter, [handle](GalleryUIManager&) {
        if (handle) {
            handle->UpdateCounterValue(handle->CounterValue() + 1.0f);
        }
    });
    // The outer lambda may refer to the kit and the box because it runs only during this function.
    // The click handler inside it outlives the build and so takes copies of the handle and the
    // amount.
    const auto change = [&kit, &box, handle, y](const std::string& text, float x, float delta) {
        kit.Button(box, text, {x, y}, {170.0f, 48.0f}, [handle, delta](GalleryUIManager&) {
            if (handle) {
                handle->UpdateCounterValue(handle->CounterValue() + delta);
            }
        });
    };
    change("+2 (burst)", 10.0f, 2.0f);
    change("+250 (count)", 200.0f, 250.0f);
    change("-100 (count)", 390.0f, -100.0f);
}

} // namespace

void BuildButtonsPage(Kit& kit, GameObject& canvas) {
    GameObject& box =
        kit.SubPage<ButtonsPanel>(canvas, "ButtonsPanel", "Push buttons: types, presets, states");
    constexpr float columnStep = 150.0f;
    // Half of the seven steps between eight columns lies left of the centre: -150 * 3.5 = -525,
    // and the last column ends up at -525 + 7 * 150 = 525.
    constexpr float firstColumn = -columnStep * 3.5f;
    constexpr float headingY = 228.0f;
    constexpr float firstRow = 180.0f;
    // Row r lies at 180 - 56 * r. The seventh row is at -156 and ends at -179, above the counter's
    // top edge at -219; an eighth would end at -235 and run into the controls.
    constexpr float rowStep = 56.0f;
    constexpr Vector2 size{136.0f, 46.0f};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        TextBox(box, kColumns[c].heading, {columnStep, 30.0f},
                {firstColumn + columnStep * static_cast<float>(c), headingY}, 16.0f, kInk);
    }
    // Without a manager there is nowhere to look up presets: every name is skipped, and the page
    // holds only the headings, the controls and a logged warning.
    const GameAssets* assets =
        ApplicationManager::isInitialized() ? &ApplicationManager::assets() : nullptr;
    int row = 0;
    for (const auto& [name, preset] : UI::kButtonColorPresetNames) {
        // A preset missing from the content is passed over before the row number advances, so the
        // rows close up without an empty line.
        if (assets == nullptr || assets->GetButtonColorPreset(name) == nullptr) {
            continue;
        }
        const std::string presetName(name);
        const bool hasVeil = assets->GetButtonColorPreset(name)->blackVeilColorPreset != nullptr;
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            const Column& column = kColumns[c];
            const Vector2 at{firstColumn + columnStep * static_cast<float>(c),
                             firstRow - rowStep * static_cast<float>(row)};
            if (column.look == Look::LockedVeil && !hasVeil) {
                // Veil objects take the preset's veil colours, which this preset has not.
                TextBox(box, "(no veil colours)", size, at, 14.0f, kInk);
                continue;
            }
            // The preset's name, a space and the column's heading. This forms the object name and
            // the status text, while the button itself shows just the preset's name.
            const std::string what = presetName + " " + column.heading;
            UI::PushButton& button = SkinnedButton(kit, box, what, presetName, at, size, preset,
                                                   column.type, column.look, hasVeil);
            BindGridButton(kit, button, what, column.look);
        }
        ++row;
    }
    // The row number advances only for presets that were drawn, so zero means that none was found.
    if (row == 0) {
        Engine::Log::Warning("UI gallery - no button colour presets in the content");
    }
    constexpr float controlsY = -258.0f;
    BuildAdSwitch(kit, box, {-470.0f, controlsY});
    BuildCounter(kit, box, controlsY);
}

} // namespace Tovel::UiGallery

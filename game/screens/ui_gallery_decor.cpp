// The decorative page of the interface gallery: the self-running animators and the motion
// helpers, one cell each, with the slow-motion switch over them all.

#include "engine/canvas/canvas.h"
#include "engine/math/animation_curve.h"
#include "game/screens/ui_gallery_kit.h"
#include "game/ui/auto_animate_color.h"
#include "game/ui/auto_animate_text_alpha.h"
#include "game/ui/auto_bounce_rect_tfm.h"
#include "game/ui/auto_move_object.h"
#include "game/ui/extended_color.h"
#include "game/ui/hide_ui.h"
#include "game/ui/hover.h"
#include "game/ui/interactive_marker.h"
#include "game/ui/move_scale_fade_rect_tfm.h"
#include "game/ui/rotate_anim.h"
#include "game/ui/scale_repeat_fade.h"
#include "game/ui/slowmo_toggler.h"
#include "game/ui/text_resizer.h"
#include "game/ui/transform_tween_anim.h"

#include <array>
#include <string>

namespace Tovel::UiGallery {

namespace {

using Palette = UI::ExtendedColor;

// Builds one page of the gallery: a ten-cell grid of small live samples with two switches below
// it. BuildDecorPage makes the page's box and hands it to one builder after another. A cell
// builder asks Cell for a titled background, adds pictures or text, then typically attaches an
// animator component and fills in its public fields. From then on the components run by
// themselves, and the buttons reach them through handles captured in their callbacks. Grid places
// come from the index passed to Cell, not from the order of the calls, so reordering the builders
// moves no cell.
constexpr Vector2 kCell{228.0f, 226.0f};
// Measured from the middle of a cell. The cell's lower edge lies at -113, half of 226, and a
// 40-high button centred here reaches down to -104, which leaves a 9-unit margin.
constexpr float kButtonY = -84.0f;
constexpr Vector2 kCellButton{190.0f, 40.0f};

// 0 to 1 and back, smoothly, for ever.
Engine::AnimationCurve PingPong() {
    // One eased rise from value 0 at time 0 to value 1 at time 1. The way back is not in the keys;
    // it comes from the wrap mode.
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Wrapping takes over past the last key: time 1.25 reads the curve at 0.75, and time 2 is back
    // at 0. The animators that use this curve depend on it to keep going after the first second of
    // curve time.
    curve.SetPostWrapMode(Engine::AnimationCurve::WrapMode::PingPong);
    return curve;
}

// A titled cell of the grid: five across, two down.
GameObject& Cell(Kit& kit, GameObject& box, int index, const std::string& title) {
    constexpr float step = kCell.x + 8.0f;
    // Columns run from -2 to 2 around the middle, 236 units apart, so index 7 gives column 0 and
    // the lower row: (0, -106). Indices must stay within 0 to 9. An index of 10 would give column
    // -2 in the lower row again and land on top of cell 5.
    const Vector2 position{step * static_cast<float>(index % 5 - 2), index < 5 ? 128.0f : -106.0f};
    GameObject& cell = Element(box, "Cell: " + title, kCell, position).GetGameObject();
    // The background takes no pointer hits, so it cannot get in the way of a button placed in the
    // cell.
    Image(cell, &kit.Sprites().rounded, kPage).SetRaycastTarget(false);
    TextBox(cell, title, {kCell.x - 16.0f, 30.0f}, {0.0f, kCell.y * 0.5f - 22.0f}, 17.0f, kInk);
    return cell;
}

// Puts the image on the same object as the returned rectangle. Callers count on that when they
// fetch the UiImage from it, or add a component that works on the picture itself.
Engine::RectTransform& Picture(GameObject& parent, const std::string& name,
                               const Engine::Sprite& sprite, Vector2 size, Vector2 position,
                               Color color = Color::White()) {
    Engine::RectTransform& rect = Element(parent, name, size, position);
    Image(rect.GetGameObject(), &sprite, color).SetRaycastTarget(false);
    return rect;
}

void ColourAnimators(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 0, "Colour animators");
    Engine::RectTransform& swatch =
        Picture(cell, "Swatch", kit.Sprites().rounded, {150.0f, 80.0f}, {0.0f, 10.0f});
    auto& image = swatch.GetGameObject().AddComponent<UI::AutoAnimateColor>();
    // The lookup finds the image that Picture has just added to this object.
    image.img = swatch.GetGameObject().GetComponent<Engine::UiImage>();
    image.colors = {Palette::QuarlYellow, Palette::BestRed};
    image.curve = PingPong();
    image.speed = 0.8f;
    Engine::Label& label =
        TextBox(cell, "and a text colour", {200.0f, 30.0f}, {0.0f, -70.0f}, 18.0f, kInk);
    auto& text = label.GetGameObject().AddComponent<UI::AutoAnimateTextColor>();
    text.text = &label;
    // The list starts with kInk, the colour the label was created with, so the animation begins
    // from the look the text already has.
    text.colors = {kInk, Palette::SteelBlue};
    text.curve = PingPong();
    text.speed = 0.5f;
}

void TextAlpha(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 1, "Text alpha");
    Engine::Label& label =
        TextBox(cell, "Tap to play", {200.0f, 60.0f}, {0.0f, 0.0f}, 30.0f, Palette::DarkSlateBlue);
    label.SetBold(true);
    auto& alpha = label.GetGameObject().AddComponent<UI::AutoAnimateTextAlpha>();
    alpha.text = &label;
    alpha.alphas = {1.0f, 0.15f};
    alpha.curve = PingPong();
    alpha.speed = 1.2f;
}

void BackAndForth(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 2, "Back and forth");
    Engine::RectTransform& coin =
        Picture(cell, "Coin", kit.Sprites().coin, {56.0f, 56.0f}, {-70.0f, 0.0f});
    // The mover sits on the cell and is pointed at the coin, so the object that is moved and the
    // one that carries the component are separate.
    auto& mover = cell.AddComponent<UI::AutoMoveObject>();
    mover.m_target = &coin.GetGameObject();
    // The first pose repeats the position the coin was created at. Change both together, or the
    // coin will not start where its path does.
    mover.m_localPoses = {{-70.0f, 0.0f, 0.0f}, {70.0f, 0.0f, 0.0f}};
    mover.m_duration = 0.8f;
    mover.m_pause = 0.4f;
    mover.m_ease = Engine::Ease::InOutSine;
}

void HoverAndSpin(Kit& kit, GameObject& box) {
    GameObject& hoverCell = Cell(kit, box, 3, "Hover");
    Engine::RectTransform& coin =
        Picture(hoverCell, "Coin", kit.Sprites().coin, {56.0f, 56.0f}, {0.0f, 0.0f});
    // Unlike the mover and the spinner, this component is given no target, so it has to be added
    // to the coin itself.
    auto& hover = coin.GetGameObject().AddComponent<UI::Hover>();
    hover.maxHeight = 20.0f;
    hover.minHeight = 0.0f;
    hover.hoverSpeed = 3.0f;

    GameObject& spinCell = Cell(kit, box, 4, "Rotate");
    Engine::RectTransform& ring = Picture(spinCell, "Ring", kit.Sprites().ring, {90.0f, 90.0f},
                                          {0.0f, -5.0f}, Palette::MediumSeaGreen);
    // The notch is a child of the ring and is carried round with it; without it, a turning ring
    // would look still. At 38 up with a radius of 9 it covers 29 to 47, across the ring's outer
    // edge at 45.
    Picture(ring.GetGameObject(), "Notch", kit.Sprites().circle, {18.0f, 18.0f}, {0.0f, 38.0f},
            Palette::DarkGreen);
    auto& spin = spinCell.AddComponent<UI::RotateAnim>();
    spin.m_rotateTFM = &ring.GetGameObject();
    spin.m_zAxis = true;
    spin.m_rotationTime = 2.0f;
}

void BounceAndRipple(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 5, "Bounce and ripple");
    Engine::RectTransform& ripple =
        Picture(cell, "Ripple", kit.Sprites().ring, {70.0f, 70.0f}, {0.0f, -5.0f}, Palette::Tomato);
    auto& fade = ripple.GetGameObject().AddComponent<UI::ScaleRepeatFade>();
    // The group is created on the ripple alone. The badge is a sibling, not a child, so fading
    // this group leaves the badge fully visible.
    fade.m_group = &ripple.GetGameObject().AddComponent<Engine::CanvasGroup>();
    fade.m_scale = 1.8f;
    fade.m_duration = 0.9f;
    // Shares the ripple's centre. At its starting size the 70-wide ring shows 3 units beyond the
    // 64-wide badge on each side.
    Engine::RectTransform& badge = Picture(cell, "Badge", kit.Sprites().circle, {64.0f, 64.0f},
                                           {0.0f, -5.0f}, Palette::Tomato);
    Text(badge.GetGameObject(), "!", 36.0f, Color::White());
    auto& bounce = badge.GetGameObject().AddComponent<UI::AutoBounceRectTfm>();
    bounce.m_rectTfm = &badge;
    bounce.m_punch = 0.3f;
    bounce.m_delay = 1.0f;
}

void PopInOut(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 6, "Pop in and out");
    Engine::RectTransform& bubble =
        Picture(cell, "Bubble", kit.Sprites().outlined, {150.0f, 70.0f}, {0.0f, 15.0f}, kPaper);
    Text(bubble.GetGameObject(), "Hello!", 24.0f, kInk);
    auto& pop = bubble.GetGameObject().AddComponent<UI::TransformTweenAnim>();
    pop.m_finalScale = 1.0f;
    kit.Button(cell, "Pop in / out", {0.0f, kButtonY}, kCellButton,
               [pop = Engine::Handle<UI::TransformTweenAnim>(pop)](GalleryUIManager&) {
                   if (pop) {
                       pop->SetShown(!pop->Shown());
                   }
               });
}

void SnapStates(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 7, "Snap between states");
    Engine::RectTransform& card = Picture(cell, "Card", kit.Sprites().rounded, {80.0f, 60.0f},
                                          {-50.0f, 15.0f}, Palette::RoyalBlue);
    auto& states = card.GetGameObject().AddComponent<UI::MoveScaleFadeRectTfm>();
    states.m_rectTfm = &card;
    states.m_canvasGroup = &card.GetGameObject().AddComponent<Engine::CanvasGroup>();
    // The first entry repeats the card's starting position, which matches the callback's index of
    // 0. The first press therefore goes to the second entry and makes a visible change.
    states.posesArray = {
        {"Left", {-50.0f, 15.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f, 1.0f},
        {"Right, small", {55.0f, 30.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.6f, 1.0f},
        {"Faded", {0.0f, -5.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.3f, 0.25f},
    };
    kit.Button(cell, "Next state", {0.0f, kButtonY}, kCellButton,
               [states = Engine::Handle<UI::MoveScaleFadeRectTfm>(states),
                index = 0](GalleryUIManager&) mutable {
                   if (states) {
                       // Steps before it applies, giving 1, 2, 0, 1 and so on with three poses.
                       // The size is read on each press, so poses can be added without touching
                       // this line, but the list must never be empty, as the remainder by zero is
                       // undefined.
                       index = (index + 1) % static_cast<int>(states->posesArray.size());
                       states->SetNewPos(index, false);
                   }
               });
}

void InteractionMarker(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 8, "Interaction marker");
    Engine::RectTransform& root = Element(cell, "Marker", {90.0f, 90.0f}, {0.0f, 15.0f});
    auto& marker = root.GetGameObject().AddComponent<UI::InteractiveMarker>();
    marker.m_group = &root.GetGameObject().AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& disc = Picture(root.GetGameObject(), "Disc", kit.Sprites().circle,
                                          {70.0f, 70.0f}, {}, Palette::LightSkyBlue);
    marker.m_markerImage = disc.GetGameObject().GetComponent<Engine::UiImage>();
    Engine::RectTransform& ring = Picture(root.GetGameObject(), "Fill", kit.Sprites().ring,
                                          {90.0f, 90.0f}, {}, Palette::DodgerBlue);
    // Picture has just added this image, so the lookup result can be dereferenced directly.
    Engine::UiImage& fill = *ring.GetGameObject().GetComponent<Engine::UiImage>();
    // The fill settings that follow describe how a partly filled ring is drawn, so the image has
    // to be of the filled type for the amount to show.
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillMethod(Engine::ImageFillMethod::Radial360);
    fill.SetFillOrigin(2);
    fill.SetFillClockwise(true);
    marker.m_loadingFillImage = &fill;
    // Comes after the group and both images have been assigned, so the animation starts on a
    // marker that has its parts.
    marker.StartAnim();
    kit.Button(cell, "Fill a quarter", {0.0f, kButtonY}, kCellButton,
               [marker = Engine::Handle<UI::InteractiveMarker>(marker),
                amount = 0.0f](GalleryUIManager&) mutable {
                   if (marker) {
                       // Presses give 0.25, 0.5, 0.75, 1 and then 0.25 again; the empty ring is
                       // not revisited. Quarters are exact in floating point, so the test against
                       // 1 is met on the fourth step without rounding trouble.
                       amount = amount >= 1.0f ? 0.25f : amount + 0.25f;
                       marker->SetLoadFill(amount, false);
                   }
               });
}

void ResizedText(Kit& kit, GameObject& box) {
    GameObject& cell = Cell(kit, box, 9, "Text by screen shape");
    Engine::Label& label = TextBox(cell, "Big on a wide screen, small on a tall one",
                                   {200.0f, 120.0f}, {0.0f, -10.0f}, 20.0f, kInk);
    // A local helper, used once and dropped on return. The size is chosen while the page is being
    // built, and nothing here chooses again if the screen changes shape later.
    UI::TextResizer resizer;
    resizer.texts = {&label};
    resizer.bigSize = 22;
    resizer.smallSize = 14;
    resizer.Resize();
}

// The time scale for everything that runs on game time, and a note shown on demand.
void Switches(Kit& kit, GameObject& box) {
    // The lower row of cells ends at -219, and a 48-high button centred here starts at -241, so 22
    // units stay free between them.
    constexpr float y = -265.0f;
    UI::PushButton& slow = kit.Button(box, "Slow motion: off", {-300.0f, y}, {260.0f, 48.0f});
    auto& toggler = box.AddComponent<UI::SlowmoToggler>();
    // Relies on kit.Button having put a label somewhere below the button, since the result is
    // dereferenced at once.
    const Engine::Handle<Engine::Label> label(*slow.FindInChildren<Engine::Label>(true));
    // Bound separately because the callback needs the button's own label, which exists only after
    // the button has been made.
    kit.Controller().Bind(slow, [toggler = Engine::Handle<UI::SlowmoToggler>(toggler), label,
                                 on = false](GalleryUIManager&) mutable {
        if (!toggler) {
            return;
        }
        // Flipped only once the toggler is known to exist, so the flag and the caption stay
        // unchanged if it is gone. The label has its own test below, so a lost caption does not
        // stop the time scale from switching.
        on = !on;
        toggler->Slowmo(on);
        if (label) {
            label->SetText(on ? "Slow motion: on" : "Slow motion: off");
        }
    });

    UI::PushButton& noteButton = kit.Button(box, "Show / hide a note", {0.0f, y}, {260.0f, 48.0f});
    Engine::RectTransform& note = Element(box, "Note", {300.0f, 48.0f}, {310.0f, y}, false);
    Image(note.GetGameObject(), &kit.Sprites().rounded, Palette::LemonChiffon)
        .SetRaycastTarget(false);
    Text(note.GetGameObject(), "A piece of interface", 18.0f, kInk);
    // Placed on the box, not on the note, so that the component does not depend on the object it
    // shows and hides.
    auto& hide = box.AddComponent<UI::HideUI>();
    hide.m_button = &noteButton;
    hide.m_ui = &note.GetGameObject();
}

} // namespace

void BuildDecorPage(Kit& kit, GameObject& canvas) {
    GameObject& box =
        kit.SubPage<DecorPanel>(canvas, "DecorPanel", "Decorative animators and motion helpers");
    ColourAnimators(kit, box);
    TextAlpha(kit, box);
    BackAndForth(kit, box);
    HoverAndSpin(kit, box);
    BounceAndRipple(kit, box);
    PopInOut(kit, box);
    SnapStates(kit, box);
    InteractionMarker(kit, box);
    ResizedText(kit, box);
    Switches(kit, box);
}

} // namespace Tovel::UiGallery

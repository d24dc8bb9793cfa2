/*
 * Puts together the recurring pieces of a screen from plain UI elements and hands back the
 * component that a caller is likely to adjust further. Picture and TextIn are the base for Button
 * and Gauge, while WithIcon changes a button that Button has already built. A button is a
 * touchable root with a separate skin child, and the two are joined by the pointer stored in
 * m_skin. Pieces that depend on later state, such as the veil and the touch blocker, start
 * inactive.
 */
#include "game/prefabs/screen_kit.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "game/ui/icon_library.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/push_button_skin.h"

#include <algorithm>

namespace Tovel::Prefabs::ScreenKit {

// Sliced drawing keeps the sprite's corners at their own size while the middle stretches, so one
// rounded sprite serves elements of very different sizes. Pictures let touches through unless
// asked otherwise, which leaves a press to the image beneath them.
Engine::UiImage& Picture(GameObject& object, const Engine::Sprite& sprite, Color color,
                         bool touchable) {
    Engine::UiImage& image = UI::AddColorImage(object, color);
    image.SetSprite(sprite);
    image.SetType(Engine::ImageType::Sliced);
    image.SetRaycastTarget(touchable);
    return image;
}

// The text gets a stretched child of its own, so a caller can inset it through the label's rect
// transform without moving the parent, as Button and WithIcon do.
Engine::Label& TextIn(GameObject& parent, std::string text, float size, Color color,
                      Engine::TextAnchor alignment) {
    Engine::Label& label = UI::AddLabel(UI::CreateStretchedElement(parent, "Text"), std::move(text),
                                        size, color, alignment);
    label.SetBold(true);
    return label;
}

// A transparent image over the whole element that swallows its touches while active.
GameObject& Blocker(GameObject& parent) {
    GameObject& blocker = UI::CreateStretchedElement(parent, "BlockClick");
    UI::AddColorImage(blocker, Color::Clear());
    blocker.SetActive(false);
    return blocker;
}

// A rounded push button with a title, an optional counter line under it, and a veil shown while
// it is not interactable.
UI::PushButton& Button(GameObject& parent, const std::string& name, const std::string& title,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color,
                       const Engine::Sprite& round, bool withCounter) {
    GameObject& object =
        UI::CreateAnchoredElement(parent, "Button: " + name, anchor, position, size)
            .GetGameObject();
    Picture(object, round, color, true);
    GameObject& skinObject = UI::CreateStretchedElement(object, "Skin");
    skinObject.AddComponent<Engine::CanvasGroup>();
    auto& skin = skinObject.AddComponent<UI::PushButtonSkin>();
    skin.ignoreTimeScale = true;
    skin.m_graphicTfm = skinObject.GetComponent<Engine::RectTransform>();
    Engine::Label& titleLabel =
        TextIn(skinObject, title, withCounter ? 18.0f : 24.0f, Color::White());
    skin.m_titleTextArray.emplace_back(titleLabel);
    if (withCounter) {
        // Raises the title's bottom edge to half the height, while the counter's top edge drops by
        // 35 percent. On a button 96 high the title spans 48 to 96 and the counter 0 to 62.4; each
        // text is centred in its own span.
        titleLabel.GetRectTransform().SetOffsetMin({0.0f, size.y * 0.5f});
        Engine::Label& counter = TextIn(skinObject, {}, 26.0f, Color::White());
        counter.GetRectTransform().SetOffsetMax({0.0f, -size.y * 0.35f});
        counter.SetRichText(true);
        skin.m_counterLabelArray.emplace_back(counter);
    }
    // Created after the title and counter so that it lies over both.
    GameObject& veil = UI::CreateStretchedElement(skinObject, "BlackVeil");
    Picture(veil, round, kVeil);
    veil.SetActive(false);
    skin.m_blackVeilGOArray.emplace_back(veil);
    auto& button = object.AddComponent<UI::PushButton>();
    button.m_skin = &skin;
    button.m_useTitleText = true;
    button.m_useCounterText = withCounter;
    return button;
}

// A horizontal gauge: a track and its filled image (returned), from the left.
UI::PushButton& WithIcon(UI::PushButton& button, std::string_view shape) {
    UI::PushButtonSkin& skin = *button.m_skin;
    // The size delta equals the full size because Button anchors its element to a single point. On
    // a stretched element it would be only the difference from the parent.
    const Vector2 size =
        button.GetGameObject().GetComponent<Engine::RectTransform>()->GetSizeDelta();
    Engine::Label* title = skin.m_titleTextArray.empty() ? nullptr : skin.m_titleTextArray[0].Get();
    // Button adds a title label even for an empty title, so the text has to be tested as well as
    // the array.
    const bool alone = title == nullptr || title->GetText().empty();
    const float side = std::min(size.x, size.y) * (alone ? 0.72f : 0.68f);
    const Vector2 anchor = alone ? Centre : Left;
    GameObject& object =
        UI::CreateAnchoredElement(skin.GetGameObject(), "TitleIcon", anchor,
                                  {alone ? 0.0f : size.y * 0.18f, 0.0f}, {side, side})
            .GetGameObject();
    if (alone) {
        object.GetComponent<Engine::RectTransform>()->SetPivot(Centre);
    } else {
        Engine::RectTransform& titleRect = title->GetRectTransform();
        // Only the left edge moves; the bottom offset is kept because Button may have raised it
        // for a counter. On a button 140 by 56 the icon is 38.08 wide after a gap of 10.08, so the
        // title starts at 48.16.
        titleRect.SetOffsetMin({side + size.y * 0.18f, titleRect.GetOffsetMin().y});
    }
    Engine::UiImage& icon = UI::AddColorImage(object, Color::White());
    icon.SetRaycastTarget(false);
    UI::ShowIcon(icon, shape);
    skin.m_titleIcons.emplace_back(icon);
    button.m_useTitleIcon = true;
    // Read back after ShowIcon, so the button's configured sprite is the one the image now shows.
    button.m_configTitleIconSprite = icon.GetSprite();
    return button;
}

Engine::HorizontalLayoutGroup& Row(GameObject& object, float spacing) {
    auto& row = object.AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetSpacing(spacing);
    row.SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    // With control and expansion off on both axes the group only positions its children, so each
    // child must bring its own size.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    return row;
}

Engine::UiImage& Gauge(GameObject& parent, const std::string& name, Vector2 anchor,
                       Vector2 position, Vector2 size, Color color, const Engine::Sprite& round) {
    GameObject& track =
        UI::CreateAnchoredElement(parent, name, anchor, position, size).GetGameObject();
    Picture(track, round, kPlate);
    GameObject& fillObject = UI::CreateStretchedElement(track, "Fill");
    Engine::UiImage& fill = UI::AddColorImage(fillObject, color);
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillMethod(Engine::ImageFillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    return fill;
}

// The page's one container, fading in and out with the panel.
GameObject& Container(UI::AUIPanel& panel, Vector2 hideOffset) {
    GameObject& box = UI::CreateStretchedElement(panel.GetGameObject(), "Container");
    auto& move = box.AddComponent<UI::MoveAndFadeRectTransform>();
    // The move component needs a canvas group to fade, so one is added to the same element. The
    // duration is taken from the panel at this moment, so set the panel's show duration before
    // calling this.
    move.SetCanvasGroup(&box.AddComponent<Engine::CanvasGroup>());
    move.SetHideOffset(hideOffset);
    move.SetDuration(panel.GetShowDuration());
    panel.AddContainer(move);
    return box;
}

} // namespace Tovel::Prefabs::ScreenKit

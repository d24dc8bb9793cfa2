/*
 * Fades the screen by resizing a clear square between black panels. Create builds the layout tree:
 * a column of top, middle and bottom, whose middle row holds left, logo and right. The logo's
 * preferred size is the one value animated, and the flexible panels fill what is left. Each
 * operation calls Prepare first, then sets a starting size; the two fades go on to tween it and
 * report through the base class when done.
 */
#include "game/app/logo_fade.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout_group.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "game/ui/canvas_builder.h"

#include <algorithm>
#include <utility>

namespace Tovel {

namespace {

// A black panel that takes the room its layout group leaves along one axis.
void AddFlexiblePanel(Engine::GameObject& parent, std::string name, bool horizontal) {
    Engine::GameObject& panel = UI::CreateStretchedElement(parent, std::move(name));
    UI::AddColorImage(panel, Engine::Color::Black());
    auto& layout = panel.AddComponent<Engine::LayoutElement>();
    // Flexible size is set along the parent group's own axis; across it, the group's forced
    // expansion stretches the panel.
    if (horizontal) {
        layout.SetFlexibleWidth(1.0f);
    } else {
        layout.SetFlexibleHeight(1.0f);
    }
}

} // namespace

LogoFade::LogoFade(const Parts& parts)
    : m_verticalRectTransform(parts.verticalRectTransform),
      m_midHorizontalLayoutElement(parts.midHorizontalLayoutElement),
      m_logoLayoutElement(parts.logoLayoutElement) {
    SetBlockModal(parts.blockModal);
}

LogoFade& LogoFade::Create(Engine::GameObject& parent) {
    Engine::GameObject& root = UI::CreateStretchedElement(parent, "LogoFade");
    Parts parts;

    Engine::GameObject& vertical = UI::CreateStretchedElement(root, "Vertical");
    auto& column = vertical.AddComponent<Engine::VerticalLayoutGroup>();
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    column.SetChildForceExpandWidth(true);
    // Height is not forced on the children, so the middle row keeps the logo's height and the
    // spare room goes to the top and bottom panels.
    column.SetChildForceExpandHeight(false);
    parts.verticalRectTransform = vertical.GetComponent<Engine::RectTransform>();

    AddFlexiblePanel(vertical, "Top", false);
    Engine::GameObject& middle = UI::CreateStretchedElement(vertical, "Middle");
    auto& row = middle.AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetChildControlWidth(true);
    row.SetChildControlHeight(true);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(true);
    parts.midHorizontalLayoutElement = &middle.AddComponent<Engine::LayoutElement>();
    AddFlexiblePanel(middle, "Left", true);
    // The cut-out: clear, so the scene shows through it.
    Engine::GameObject& logo = UI::CreateStretchedElement(middle, "Logo");
    // The hole takes no raycasts, so input can reach what shows through it unless the blocker is
    // on.
    UI::AddColorImage(logo, Engine::Color::Clear()).SetRaycastTarget(false);
    parts.logoLayoutElement = &logo.AddComponent<Engine::LayoutElement>();
    AddFlexiblePanel(middle, "Right", true);
    AddFlexiblePanel(vertical, "Bottom", false);

    Engine::GameObject& blocker = UI::CreateStretchedElement(root, "BlockModal");
    UI::AddColorImage(blocker, Engine::Color::Clear());
    // Inactive until a fade asks for blocking. The constructor hands it to the base class, which
    // is why it is built before the component is added.
    blocker.SetActive(false);
    parts.blockModal = &blocker;

    LogoFade& effect = root.AddComponent<LogoFade>(parts);
    root.SetActive(false);
    return effect;
}

float LogoFade::iconSize() const {
    const Engine::LayoutElement* logo = m_logoLayoutElement.Get();
    // A negative preferred width, or a missing logo element, counts as a closed hole.
    return logo != nullptr ? std::max(0.0f, logo->GetPreferredWidth()) : 0.0f;
}

void LogoFade::SetIconSize(float size) {
    if (Engine::LayoutElement* logo = m_logoLayoutElement.Get()) {
        logo->SetPreferredWidth(size);
        logo->SetPreferredHeight(size);
    }
}

// The larger side is used so that the square hole can outgrow the screen in both directions. At
// 1920 by 1080 with a ratio of 2 the target is 3840. It is computed anew for each fade, so a
// changed screen size is picked up.
float LogoFade::TargetSize() const {
    const Engine::Vector2 screen = Engine::CanvasSystem::Of(GetEngine()).GetScreenSize();
    return std::max(screen.x, screen.y) * UiSettings().fadeScaleRatio;
}

void LogoFade::Prepare() {
    const Engine::RectTransform* vertical = m_verticalRectTransform.Get();
    Engine::LayoutElement* middle = m_midHorizontalLayoutElement.Get();
    if (vertical != nullptr && middle != nullptr) {
        // Keeps the middle row at least as wide as the column, so that its side panels reach the
        // screen's edges even when the hole is small.
        middle->SetMinWidth(vertical->GetSize().x);
    }
    // A tween still running would go on writing the icon size against the new operation.
    m_tween.Kill();
    GetGameObject().SetActive(true);
}

void LogoFade::ShowBlackScreen() {
    Prepare();
    SetIconSize(0.0f);
}

// Closes the hole from the target size to 0. `fadeTime` is the delay before the movement; its
// length comes from the settings. The object stays active at the end, which keeps the screen black
// until a fade out.
void LogoFade::FadeIn(float fadeTime, Callback onComplete, bool blockRaycast) {
    Prepare();
    SetBlockRaycast(blockRaycast);
    // Set before the tween is made, since the tween reads its start through iconSize(). A fade cut
    // short therefore jumps to this size rather than going on from where it was.
    SetIconSize(TargetSize());
    m_tween = Engine::TweenSystem::Of(GetEngine())
                  .To([this] { return iconSize(); }, [this](float size) { SetIconSize(size); },
                      0.0f, UiSettings().fadeTransitionDuration)
                  .Delay(fadeTime)
                  .Easing(Engine::Ease::OutCubic)
                  .BindTo(*this)
                  .OnComplete([this, onComplete = std::move(onComplete)] {
                      // Forgotten first: the callbacks may start the next fade on this effect.
                      m_tween = {};
                      FinishFadeIn(onComplete);
                  });
}

void LogoFade::FadeOut(float fadeTime, Callback onComplete, bool blockRaycast) {
    Prepare();
    SetBlockRaycast(blockRaycast);
    SetIconSize(0.0f);
    m_tween = Engine::TweenSystem::Of(GetEngine())
                  .To([this] { return iconSize(); }, [this](float size) { SetIconSize(size); },
                      TargetSize(), UiSettings().fadeTransitionDuration)
                  .Delay(fadeTime)
                  .Easing(Engine::Ease::InCubic)
                  .BindTo(*this)
                  .OnComplete([this, onComplete = std::move(onComplete)] {
                      m_tween = {};
                      // Switched off before the callbacks run: one that starts another fade has
                      // Prepare switch the object on again, and doing this afterwards would hide
                      // that new fade.
                      GetGameObject().SetActive(false);
                      FinishFadeOut(onComplete);
                  });
}

void LogoFade::OnDestroy() {
    // The tween's functions use this component, so it must not run on after the component is
    // destroyed.
    m_tween.Kill();
}

} // namespace Tovel

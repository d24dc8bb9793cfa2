/*
 * Builds the gallery's interface as trees of game objects and answers its button clicks. Element
 * makes the basic rectangle, and texts, buttons, containers and page decoration are layered on top
 * of it. A click travels from the push button through the connection made by Bind to an action
 * that receives the UI manager. The controller reaches the manager and the status label through
 * handles that it tests at each use, so either may be gone by then. Its two timed effects each
 * keep a routine handle, so that a repeated request replaces the pending one. The manager has to
 * be set on the controller before buttons are bound.
 */
#include "game/screens/ui_gallery_kit.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_factory.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/black_screen.h"
#include "game/ui/canvas_builder.h"

#include <utility>

namespace Tovel::UiGallery {

GallerySprites GallerySprites::Register(Engine::Engine& engine) {
    Engine::RenderAssets& assets = Engine::RenderSystem::Of(engine).Assets();
    const auto add = [&assets](Engine::SpriteFactory::SpriteImage s) {
        // Only the pixels are moved out of the parameter; the border is a separate member and
        // stays readable in the same call.
        const Engine::SpriteId id = assets.RegisterSprite(std::move(s.image), s.border);
        return Engine::Sprite::From(assets, id);
    };
    GallerySprites sprites;
    sprites.rounded = add(Engine::SpriteFactory::RoundedRectangle(64, 64, 20));
    sprites.outlined = add(Engine::SpriteFactory::RoundedRectangle(64, 64, 20, {255, 255, 255, 255},
                                                                   4, {40, 40, 60, 255}));
    // The fill has alpha 0, so only the opaque edge, 5 wide, shows when the sprite is drawn.
    sprites.frame = add(Engine::SpriteFactory::RoundedRectangle(64, 64, 20, {255, 255, 255, 0}, 5,
                                                                {255, 255, 255, 255}));
    sprites.ring = add(Engine::SpriteFactory::Ring(96, 14));
    sprites.circle = add(Engine::SpriteFactory::Circle(64));
    sprites.coin = add(Engine::SpriteFactory::Coin(64));
    return sprites;
}

Engine::RectTransform& Element(GameObject& parent, std::string name, Vector2 size, Vector2 position,
                               bool active) {
    GameObject& object = parent.CreateChild(std::move(name));
    // The active state is set before the rectangle and the caller's components are added, so a
    // page made inactive gets its components while it is already inactive.
    object.SetActive(active);
    Engine::RectTransform& rect = Engine::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::RectTransform& Stretched(GameObject& parent, std::string name, bool active) {
    Engine::RectTransform& rect = Element(parent, std::move(name), {}, {}, active);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors at opposite corners of the parent, a zero delta leaves no margin on any
    // side.
    rect.SetSizeDelta({});
    return rect;
}

Engine::Label& Text(GameObject& parent, std::string text, float size, Color color,
                    Engine::TextAnchor alignment) {
    // The label gets a child of its own, which leaves the parent free to carry an image, as the
    // buttons and the swatches do.
    return UI::AddLabel(Stretched(parent, "Text").GetGameObject(), std::move(text), size, color,
                        alignment);
}

Engine::Label& TextBox(GameObject& parent, std::string text, Vector2 size, Vector2 position,
                       float fontSize, Color color, Engine::TextAnchor alignment) {
    GameObject& box = Element(parent, "Label", size, position).GetGameObject();
    return Text(box, std::move(text), fontSize, color, alignment);
}

Color InkFor(Color background) {
    // Green weighs most and alpha is ignored. kButton gives about 0.52 and takes white text, while
    // kPaper gives about 0.95 and takes the dark ink.
    const float luma = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
    return luma > 0.55f ? kInk : Color::White();
}

// ---- Controller ----

void GalleryController::Bind(UI::PushButton& button,
                             std::function<void(GalleryUIManager&)> action) {
    // The lambda copies the handle as it is now, so a button bound before SetUI would keep an
    // empty one and its clicks would do nothing. The connection lives in m_connections until
    // OnDestroy.
    m_connections += button.onClick.Connect([ui = m_ui, action = std::move(action)] {
        if (GalleryUIManager* manager = ui.Get()) {
            action(*manager);
        }
    });
}

void GalleryController::Status(std::string text) {
    if (Engine::Label* label = m_status.Get()) {
        label->SetText(std::move(text));
    }
}

void GalleryController::ShowBusyFor(float seconds) {
    // A wait left from an earlier call would close the new popup too soon, so it is stopped before
    // the popup is opened again.
    StopRoutine(m_busy);
    if (GalleryUIManager* ui = m_ui.Get()) {
        ui->OpenProcessingPopup("Loading ad");
        m_busy = StartRoutine(CloseBusyAfter(seconds));
    }
}

void GalleryController::FlashBlackScreen() {
    // Dropping the pending hide makes a second flash count its 0.6 seconds from the latest call.
    StopRoutine(m_flash);
    UI::BlackScreen::Show(0.3f);
    m_flash = StartRoutine(HideBlackScreenAfter(0.6f));
}

void GalleryController::Start() {
    // The event belongs to the popup class, not to one popup, and the lambda holds a bare this.
    // OnDestroy must therefore clear the connection before the controller goes away.
    m_connections += UI::AUIPopup::onPopupOpened.Connect([this](UI::AUIPopup& popup) {
        const std::string& name = popup.GetGameObject().GetName();
        Engine::Log::Info("UI gallery - popup opened: " + name);
        Status("Popup opened: " + name);
    });
    if (GalleryUIManager* ui = m_ui.Get()) {
        ui->OpenPanel<HomePanel>(0.0f, false, true, false, false, true);
    }
}

Engine::Routine GalleryController::CloseBusyAfter(float seconds) {
    co_await Engine::WaitRealtime{seconds};
    // The handle is read again after the wait, because the manager may have been destroyed in the
    // meantime.
    if (GalleryUIManager* ui = m_ui.Get()) {
        ui->CloseProcessingPopup();
    }
}

Engine::Routine GalleryController::HideBlackScreenAfter(float seconds) {
    co_await Engine::WaitRealtime{seconds};
    UI::BlackScreen::Hide(0.3f);
}

// ---- Builders ----

UI::PushButton& Kit::Button(GameObject& parent, const std::string& text, Vector2 position,
                            Vector2 size, Color color, Color textColor) {
    Engine::RectTransform& rect = Element(parent, "Button: " + text, size, position);
    Image(rect.GetGameObject(), &m_sprites.outlined, color);
    Text(rect.GetGameObject(), text, 22.0f, textColor);
    UI::PushButton& button = rect.GetGameObject().AddComponent<UI::PushButton>();
    // The bounce is limited to the button's own rectangle; the label is a child of it.
    button.m_bounceOnlyRect = &rect;
    return button;
}

UI::PushButton& Kit::Button(GameObject& parent, const std::string& text, Vector2 position,
                            Vector2 size, std::function<void(GalleryUIManager&)> action) {
    // Four arguments select the overload that takes colours, with its defaults, so this does not
    // call itself.
    UI::PushButton& button = Button(parent, text, position, size);
    m_controller.Bind(button, std::move(action));
    return button;
}

void Kit::AddContainer(UI::AUIPanel& panel, Vector2 size, Vector2 position, Vector2 hideOffset,
                       Color color) {
    GameObject& root = panel.GetGameObject();
    // The fade and the slide act on this child and not on the panel's root, so the click blocker
    // beside it neither moves nor fades.
    Engine::RectTransform& box = Element(root, "Container", size, position);
    Image(box.GetGameObject(), &m_sprites.rounded, color);
    Engine::CanvasGroup& group = box.GetGameObject().AddComponent<Engine::CanvasGroup>();
    auto& move = box.GetGameObject().AddComponent<UI::MoveAndFadeRectTransform>();
    move.SetCanvasGroup(&group);
    move.SetHideOffset(hideOffset);
    // The duration is copied once while the page is built; a later change of the panel's show
    // duration does not reach the container.
    move.SetDuration(panel.GetShowDuration());
    panel.AddContainer(move);
    // Stops touches from the start of a hide; off once a show has finished.
    Engine::RectTransform& blocker = Stretched(root, "BlockClick");
    Image(blocker.GetGameObject(), nullptr, Color::Clear());
    panel.SetBlockClickObject(&blocker.GetGameObject());
}

GameObject& Kit::DecorateSubPage(UI::AUIPanel& page, const std::string& heading) {
    // The child is dereferenced without a test, so AddContainer must have run on this page first,
    // as Page does before SubPage comes here.
    GameObject& box = *page.GetGameObject().FindChild("Container");
    const float top = SubPageSize.y * 0.5f - 32.0f;
    // Centred, clear of the window's statistics in the top-left corner.
    TextBox(box, heading, {760.0f, 44.0f}, {-40.0f, top}, 26.0f, kInk);
    // The button is centred at x 480 and ends at 600, 20 short of the container's edge at 620. The
    // heading ends at 340, 20 before the button starts.
    Button(box, "Back to the gallery", {SubPageSize.x * 0.5f - 140.0f, top}, {240.0f, 44.0f},
           [](GalleryUIManager& m) { m.Back(false); });
    return box;
}

} // namespace Tovel::UiGallery

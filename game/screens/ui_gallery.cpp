#include "game/screens/ui_gallery.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/image_geometry.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_factory.h"
#include "engine/tween/transform_tweens.h"
#include "game/data/button_color_preset.h"
#include "game/data/game_assets.h"
#include "game/data/game_assets_loader.h"
#include "game/ui/a_confirm_popup.h"
#include "game/ui/a_info_popup.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/a_ui_top_canvas.h"
#include "game/ui/black_screen.h"
#include "game/ui/information_popup.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/processing_popup.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tovel {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// ---- The gallery's own screens ----

class GalleryHomePanel final : public UI::AUIPanel {};
class GalleryDetailPanel final : public UI::AUIPanel {};
// Opened over the home page; keeps it visible underneath.
class GallerySidePanel final : public UI::AUIPanel {};
// Refuses the plain back key: only "Force back" leaves it.
class GalleryStickyPanel final : public UI::AUIPanel {
public:
    bool OnBackAction() override { return false; }
};

class GalleryConfirmPopup final : public UI::AConfirmPopup {};
class GalleryRewardPopup final : public UI::AInfoPopup {};
// Not closable: the back key leaves it; its own button forces it closed.
class GalleryLockedPopup final : public UI::AUIPopup {};

// A bar that slides in from the top edge.
class GalleryTopBar final : public UI::AUITopCanvas {
public:
    void SetContainer(UI::MoveAndFadeRectTransform& container) { m_container = container; }
    void SetVisible(bool visible) override {
        UI::AUITopCanvas::SetVisible(visible);
        if (UI::MoveAndFadeRectTransform* container = m_container.Get()) {
            container->SetVisible(visible, false);
        }
    }

private:
    Engine::Handle<UI::MoveAndFadeRectTransform> m_container;
};

// The sprites the gallery draws with. Owned by the scene until the engine keeps the render
// assets itself.
class GalleryAssets final : public Engine::Component {
public:
    GalleryAssets() {
        const auto add = [this](Engine::SpriteFactory::SpriteImage s) {
            const Engine::SpriteId id = m_assets.RegisterSprite(std::move(s.image), s.border);
            return Engine::Sprite::From(m_assets, id);
        };
        rounded = add(Engine::SpriteFactory::RoundedRectangle(64, 64, 20));
        outlined = add(Engine::SpriteFactory::RoundedRectangle(64, 64, 20, {255, 255, 255, 255}, 4,
                                                               {40, 40, 60, 255}));
        ring = add(Engine::SpriteFactory::Ring(96, 14));
        coin = add(Engine::SpriteFactory::Coin(64));
    }
    const Engine::RenderAssets& Assets() const { return m_assets; }

    Engine::Sprite rounded;
    Engine::Sprite outlined;
    Engine::Sprite ring;
    Engine::Sprite coin;

private:
    Engine::RenderAssets m_assets;
};

// The gallery's UI manager: the root's back action only says what the game would do.
class GalleryUIManager final : public UI::AUIManager {
public:
    std::function<void(std::string)> onStatus;

protected:
    void OnLeaveRootPanel() override {
        if (onStatus) {
            onStatus("Back at the root panel: the game would ask whether to quit");
        }
    }
};

// ---- Building blocks ----

constexpr Color kInk{0.12f, 0.13f, 0.18f, 1.0f};
constexpr Color kPaper{0.96f, 0.95f, 0.91f, 1.0f};
constexpr Color kPage{0.83f, 0.89f, 0.80f, 1.0f};
constexpr Color kButton{0.29f, 0.55f, 0.95f, 1.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};

Engine::RectTransform& Element(GameObject& parent, std::string name, Vector2 size,
                               Vector2 position = {}, bool active = true) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.SetActive(active);
    Engine::RectTransform& rect = Engine::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::RectTransform& Stretched(GameObject& parent, std::string name, bool active = true) {
    Engine::RectTransform& rect = Element(parent, std::move(name), {}, {}, active);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    return rect;
}

Engine::UiImage& Image(GameObject& object, const Engine::Sprite* sprite, Color color) {
    Engine::UiImage& image = object.AddComponent<Engine::UiImage>();
    if (sprite != nullptr) {
        image.SetSprite(*sprite);
        image.SetType(Engine::ImageType::Sliced);
    }
    image.SetColor(color);
    return image;
}

Engine::Label& Text(GameObject& parent, std::string text, float size, Color color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    Engine::RectTransform& rect = Stretched(parent, "Text");
    Engine::Label& label = rect.GetGameObject().AddComponent<Engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

class Builder {
public:
    Builder(GalleryAssets& assets, GalleryUIManager& ui) : m_assets(assets), m_ui(ui) {}

    Engine::Button& Button(GameObject& parent, const std::string& text, Vector2 position,
                           Vector2 size = {300.0f, 54.0f}, Color color = kButton,
                           Color textColor = Color::White()) {
        Engine::RectTransform& rect = Element(parent, "Button: " + text, size, position);
        Image(rect.GetGameObject(), &m_assets.outlined, color);
        Text(rect.GetGameObject(), text, 22.0f, textColor);
        return rect.GetGameObject().AddComponent<Engine::Button>();
    }

    // A full-screen page with one sliding, fading container.
    template <typename T>
    T& Page(GameObject& canvas, const std::string& name, Vector2 size, Vector2 position,
            Vector2 hideOffset, Color color) {
        Engine::RectTransform& root = Stretched(canvas, name, false);
        T& panel = root.GetGameObject().template AddComponent<T>();
        Engine::RectTransform& box = Element(root.GetGameObject(), "Container", size, position);
        Image(box.GetGameObject(), &m_assets.rounded, color);
        Engine::CanvasGroup& group = box.GetGameObject().AddComponent<Engine::CanvasGroup>();
        auto& move = box.GetGameObject().AddComponent<UI::MoveAndFadeRectTransform>();
        move.SetCanvasGroup(&group);
        move.SetHideOffset(hideOffset);
        move.SetDuration(panel.GetShowDuration());
        panel.AddContainer(move);
        // Stops touches from the start of a hide; off once a show has finished.
        Engine::RectTransform& blocker = Stretched(root.GetGameObject(), "BlockClick");
        Image(blocker.GetGameObject(), nullptr, Color::Clear());
        panel.SetBlockClickObject(&blocker.GetGameObject());
        m_ui.AddPanel(panel);
        return panel;
    }

    // A dialog over a full-screen veil that keeps touches from the page behind.
    template <typename T>
    T& Dialog(GameObject& canvas, const std::string& name, const std::string& title,
              const std::string& message, Vector2 size = {560.0f, 320.0f}) {
        Engine::RectTransform& root = Stretched(canvas, name, false);
        T& popup = root.GetGameObject().template AddComponent<T>();
        Engine::RectTransform& veil = Stretched(root.GetGameObject(), "Modal");
        Engine::UiImage& modal = Image(veil.GetGameObject(), nullptr, kDim);
        Engine::RectTransform& box = Element(root.GetGameObject(), "Dialog", size);
        Image(box.GetGameObject(), &m_assets.rounded, kPaper);
        Engine::RectTransform& titleRect = Element(
            box.GetGameObject(), "Title", {size.x - 40.0f, 60.0f}, {0.0f, size.y * 0.5f - 40.0f});
        Engine::Label& titleLabel = Text(titleRect.GetGameObject(), title, 30.0f, kInk);
        Engine::RectTransform& messageRect =
            Element(box.GetGameObject(), "Message", {size.x - 60.0f, size.y - 170.0f});
        Engine::Label& messageLabel = Text(messageRect.GetGameObject(), message, 20.0f, kInk);
        if constexpr (std::is_base_of_v<UI::AInfoPopup, T>) {
            popup.SetModalImage(&modal);
            popup.SetMainContainer(&box);
        }
        if constexpr (std::is_same_v<T, UI::InformationPopup>) {
            popup.SetTitleLabel(&titleLabel);
            popup.SetMessageLabel(&messageLabel);
        }
        if constexpr (std::is_base_of_v<UI::AClosablePopup, T>) {
            popup.SetCloseButton(&Button(box.GetGameObject(), "Close " + title,
                                         {size.x * 0.5f - 40.0f, size.y * 0.5f - 40.0f},
                                         {56.0f, 56.0f}, {0.85f, 0.3f, 0.3f, 1.0f}));
        }
        m_ui.AddPopup(popup);
        m_lastDialog = &box.GetGameObject();
        return popup;
    }
    GameObject& LastDialog() const { return *m_lastDialog; }

    GalleryAssets& Assets() { return m_assets; }

private:
    GalleryAssets& m_assets;
    GalleryUIManager& m_ui;
    GameObject* m_lastDialog = nullptr;
};

// ---- The controller: wires the buttons to the framework ----

class UiGalleryController final : public Engine::Component {
public:
    void SetUI(GalleryUIManager& ui) { m_ui = ui; }
    void SetStatus(Engine::Label& label) { m_status = label; }

    void Bind(Engine::Button& button, std::function<void(GalleryUIManager&)> action) {
        m_clicks += button.onClick.Connect([ui = m_ui, action = std::move(action)] {
            if (GalleryUIManager* manager = ui.Get()) {
                action(*manager);
            }
        });
    }
    void Status(std::string text) {
        if (Engine::Label* label = m_status.Get()) {
            label->SetText(std::move(text));
        }
    }

    void ShowBusyFor(float seconds) {
        StopCoroutine(m_busy);
        if (GalleryUIManager* ui = m_ui.Get()) {
            ui->OpenProcessingPopup("Loading ad");
            m_busy = StartCoroutine(CloseBusyAfter(seconds));
        }
    }
    void FlashBlackScreen() {
        StopCoroutine(m_flash);
        UI::BlackScreen::Show(0.3f);
        m_flash = StartCoroutine(HideBlackScreenAfter(0.6f));
    }

    void Start() override {
        if (GalleryUIManager* ui = m_ui.Get()) {
            ui->OpenPanel<GalleryHomePanel>(0.0f, false, true, false, false, true);
            ui->ShowTopCanvas<GalleryTopBar>();
        }
    }

private:
    Engine::Routine CloseBusyAfter(float seconds) {
        co_await Engine::WaitForSecondsRealtime{seconds};
        if (GalleryUIManager* ui = m_ui.Get()) {
            ui->CloseProcessingPopup();
        }
    }
    Engine::Routine HideBlackScreenAfter(float seconds) {
        co_await Engine::WaitForSecondsRealtime{seconds};
        UI::BlackScreen::Hide(0.3f);
    }

    Engine::Handle<GalleryUIManager> m_ui;
    Engine::Handle<Engine::Label> m_status;
    Engine::ConnectionList m_clicks;
    Engine::RoutineHandle m_busy;
    Engine::RoutineHandle m_flash;
};

void BuildGallery(Engine::Scene& scene, const GameAssets* gameAssets) {
    Engine::Engine& engine = scene.GetEngine();
    // Input before the canvases, so pointer events read this frame's touches.
    Engine::InputSystem& input = Engine::InputSystem::Of(engine);
    Engine::CanvasSystem& canvases = Engine::CanvasSystem::Of(engine);
    canvases.SetInput(&input.GetInput());

    GameObject& root = scene.CreateGameObject("UIGallery");
    root.SetActive(false);
    root.AddComponent<Engine::Canvas>();
    Engine::CanvasScaler& scaler = root.AddComponent<Engine::CanvasScaler>();
    Engine::CanvasScaler::Settings settings;
    settings.mode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = {1280.0f, 720.0f};
    settings.matchWidthOrHeight = 0.5f;
    scaler.SetSettings(settings);
    Engine::EnsureRectTransform(root);
    GalleryAssets& assets = root.AddComponent<GalleryAssets>();
    GalleryUIManager& ui = root.AddComponent<GalleryUIManager>();
    UiGalleryController& controller = root.AddComponent<UiGalleryController>();
    controller.SetUI(ui);
    Builder build(assets, ui);

    Image(Stretched(root, "Background").GetGameObject(), nullptr, kPage);

    // Home page: a column per family of screens, a row per colour preset.
    auto& home = build.Page<GalleryHomePanel>(root, "HomePanel", {1200.0f, 560.0f}, {0.0f, -40.0f},
                                              {0.0f, -120.0f}, kPaper);
    GameObject& homeBox = *home.GetGameObject().FindChild("Container");
    Text(Element(homeBox, "Heading", {1100.0f, 50.0f}, {0.0f, 245.0f}).GetGameObject(),
         "Interface gallery: panels, popups, top canvas, buttons", 28.0f, kInk);
    Engine::Label& status =
        Text(Element(homeBox, "Status", {1100.0f, 40.0f}, {0.0f, -250.0f}).GetGameObject(),
             "Click a button; Escape is the back key", 20.0f, kInk);
    controller.SetStatus(status);
    ui.onStatus = [h = Engine::Handle<UiGalleryController>(controller)](std::string text) {
        if (h) {
            h->Status(std::move(text));
        }
    };

    const float popupColumn = -400.0f;
    const float panelColumn = 0.0f;
    const float top = 180.0f;
    const float step = 62.0f;
    const auto bind = [&](Engine::Button& button, std::function<void(GalleryUIManager&)> act) {
        controller.Bind(button, std::move(act));
    };

    bind(build.Button(homeBox, "Information popup", {popupColumn, top}), [](GalleryUIManager& m) {
        if (auto* popup = m.OpenPopup<UI::InformationPopup>(0.0f, false)) {
            popup->SetTitle("Information");
            popup->SetMessage("A closable popup with a title and a message.");
        }
    });
    bind(build.Button(homeBox, "Confirm popup", {popupColumn, top - step}),
         [h = Engine::Handle<UiGalleryController>(controller)](GalleryUIManager& m) {
             if (auto* popup = m.OpenPopup<GalleryConfirmPopup>(0.0f, false)) {
                 popup->onConfirm = [h] {
                     if (h) {
                         h->Status("Confirmed");
                     }
                 };
                 popup->onDecline = [h] {
                     if (h) {
                         h->Status("Declined");
                     }
                 };
             }
         });
    bind(build.Button(homeBox, "Modal info popup", {popupColumn, top - 2 * step}),
         [](GalleryUIManager& m) { m.OpenPopup<GalleryRewardPopup>(0.0f, false); });
    bind(build.Button(homeBox, "Locked popup", {popupColumn, top - 3 * step}),
         [](GalleryUIManager& m) { m.OpenPopup<GalleryLockedPopup>(0.0f, false); });
    bind(build.Button(homeBox, "Queue two popups", {popupColumn, top - 4 * step}),
         [](GalleryUIManager& m) {
             m.OpenPopup<UI::InformationPopup>(0.0f, false);
             m.OpenPopup<GalleryRewardPopup>(0.0f, false);
         });
    bind(build.Button(homeBox, "Processing popup", {popupColumn, top - 5 * step}),
         [h = Engine::Handle<UiGalleryController>(controller)](GalleryUIManager&) {
             if (h) {
                 h->ShowBusyFor(2.0f);
             }
         });

    bind(build.Button(homeBox, "Side panel (additive)", {panelColumn, top}),
         [](GalleryUIManager& m) {
             m.OpenPanel<GallerySidePanel>(0.0f, false, true, true, false, true);
         });
    bind(build.Button(homeBox, "Detail panel (replace)", {panelColumn, top - step}),
         [](GalleryUIManager& m) {
             m.OpenPanel<GalleryDetailPanel>(0.0f, false, true, false, false, true);
         });
    bind(build.Button(homeBox, "Detail panel (after hide)", {panelColumn, top - 2 * step}),
         [](GalleryUIManager& m) {
             m.OpenPanel<GalleryDetailPanel>(0.0f, false, true, false, false, false);
         });
    bind(build.Button(homeBox, "Sticky panel", {panelColumn, top - 3 * step}),
         [](GalleryUIManager& m) {
             m.OpenPanel<GalleryStickyPanel>(0.0f, false, true, false, false, true);
         });
    bind(build.Button(homeBox, "Toggle top bar", {panelColumn, top - 4 * step}),
         [](GalleryUIManager& m) {
             if (auto* bar = m.GetTopCanvas<GalleryTopBar>()) {
                 if (bar->Visible()) {
                     m.HideTopCanvas<GalleryTopBar>();
                 } else {
                     m.ShowTopCanvas<GalleryTopBar>();
                 }
             }
         });
    bind(build.Button(homeBox, "Black screen", {panelColumn, top - 5 * step}),
         [h = Engine::Handle<UiGalleryController>(controller)](GalleryUIManager&) {
             if (h) {
                 h->FlashBlackScreen();
             }
         });

    // One button per colour preset of the content: its main colour with its title colour.
    const float presetColumn = 400.0f;
    float presetY = top;
    if (gameAssets == nullptr || gameAssets->buttonColorPresets.empty()) {
        Engine::Log::Warning("UI gallery - no button colour presets in the content");
    } else {
        for (const auto& entry : gameAssets->buttonColorPresets) {
            if (entry == nullptr) {
                Engine::Log::Warning("UI gallery - an empty button colour preset is left out");
                continue;
            }
            const std::string name = entry->name;
            bind(build.Button(homeBox, name, {presetColumn, presetY}, {300.0f, 44.0f},
                              entry->mainColor, entry->titleColor),
                 [name](GalleryUIManager& m) {
                     if (auto* popup = m.OpenPopup<UI::InformationPopup>(0.0f, false)) {
                         popup->SetTitle(name);
                         popup->SetMessage("The \"" + name + "\" colour preset.");
                     }
                 });
            presetY -= 52.0f;
        }
    }

    // Side panel: opened over the home page.
    auto& side = build.Page<GallerySidePanel>(root, "SidePanel", {360.0f, 520.0f}, {420.0f, -40.0f},
                                              {400.0f, 0.0f}, kPage);
    GameObject& sideBox = *side.GetGameObject().FindChild("Container");
    Text(Element(sideBox, "Heading", {320.0f, 120.0f}, {0.0f, 150.0f}).GetGameObject(),
         "Side panel\nopened additively", 24.0f, kInk);
    bind(build.Button(sideBox, "Back from side", {0.0f, -180.0f}),
         [](GalleryUIManager& m) { m.Back(false); });

    // Detail panel: replaces the home page, which Back brings again.
    auto& detail = build.Page<GalleryDetailPanel>(root, "DetailPanel", {900.0f, 500.0f},
                                                  {0.0f, -40.0f}, {0.0f, -200.0f}, kPaper);
    GameObject& detailBox = *detail.GetGameObject().FindChild("Container");
    Text(Element(detailBox, "Heading", {800.0f, 120.0f}, {0.0f, 120.0f}).GetGameObject(),
         "Detail panel: the home page closed behind it", 26.0f, kInk);
    Image(Element(detailBox, "Coin", {96.0f, 96.0f}, {0.0f, 0.0f}).GetGameObject(), &assets.coin,
          Color::White());
    bind(build.Button(detailBox, "Back from detail", {0.0f, -170.0f}),
         [](GalleryUIManager& m) { m.Back(false); });

    auto& sticky = build.Page<GalleryStickyPanel>(root, "StickyPanel", {900.0f, 500.0f},
                                                  {0.0f, -40.0f}, {0.0f, -200.0f}, kPage);
    GameObject& stickyBox = *sticky.GetGameObject().FindChild("Container");
    Text(Element(stickyBox, "Heading", {800.0f, 120.0f}, {0.0f, 120.0f}).GetGameObject(),
         "Sticky panel: the back key is refused here", 26.0f, kInk);
    bind(build.Button(stickyBox, "Force back", {0.0f, -170.0f}),
         [](GalleryUIManager& m) { m.Back(true); });

    // Popups.
    build.Dialog<UI::InformationPopup>(root, "InformationPopup", "Information", "");
    auto& confirm = build.Dialog<GalleryConfirmPopup>(root, "ConfirmPopup", "Confirm",
                                                      "Accept or decline; closing declines.");
    GameObject& confirmBox = build.LastDialog();
    Engine::Button& accept = build.Button(confirmBox, "Accept", {-130.0f, -110.0f}, {220.0f, 54.0f},
                                          {0.3f, 0.7f, 0.35f, 1.0f});
    Engine::Button& decline = build.Button(confirmBox, "Decline", {130.0f, -110.0f},
                                           {220.0f, 54.0f}, {0.85f, 0.3f, 0.3f, 1.0f});
    confirm.SetAcceptButton(&accept);
    confirm.SetDeclineButton(&decline);
    // The screens close the popup themselves once the answer is known.
    bind(accept, [](GalleryUIManager& m) { m.CloseActivePopup(false); });
    bind(decline, [](GalleryUIManager& m) { m.CloseActivePopup(false); });

    build.Dialog<GalleryRewardPopup>(root, "RewardPopup", "Modal info",
                                     "The screen dims and the dialog scales in.");
    build.Dialog<GalleryLockedPopup>(root, "LockedPopup", "Locked",
                                     "Not closable: the back key leaves it open.");
    bind(build.Button(build.LastDialog(), "Force close", {0.0f, -110.0f}),
         [](GalleryUIManager& m) { m.CloseActivePopup(true); });

    // The busy overlay.
    Engine::RectTransform& busyRoot = Stretched(root, "ProcessingPopup", false);
    Image(busyRoot.GetGameObject(), nullptr, kDim);
    auto& busy = busyRoot.GetGameObject().AddComponent<UI::ProcessingPopup>();
    busy.SetMessageLabel(&Text(busyRoot.GetGameObject(), "", 30.0f, Color::White()));
    Engine::RectTransform& spinner =
        Element(busyRoot.GetGameObject(), "Spinner", {80.0f, 80.0f}, {0.0f, -80.0f});
    Image(spinner.GetGameObject(), &assets.ring, Color::White()).SetRaycastTarget(false);
    Engine::DOLocalRotateBy(spinner.GetTransform(), {0.0f, 0.0f, -360.0f}, 1.0f)
        .SetLoops(-1)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true);
    busy.SetProcessIndicator(&spinner.GetGameObject());
    ui.SetProcessingPopup(&busy);

    // The top bar: a top canvas with its own slide.
    Engine::RectTransform& barRoot = Stretched(root, "TopBar");
    auto& bar = barRoot.GetGameObject().AddComponent<GalleryTopBar>();
    Engine::RectTransform& barBox = Element(barRoot.GetGameObject(), "Bar", {0.0f, 56.0f});
    barBox.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    barBox.SetPivot({0.5f, 1.0f});
    barBox.SetSizeDelta({-40.0f, 56.0f});
    barBox.SetAnchoredPosition({0.0f, -10.0f});
    Image(barBox.GetGameObject(), &assets.rounded, kInk).SetRaycastTarget(false);
    Text(barBox.GetGameObject(), "Top canvas", 24.0f, Color::White());
    auto& barMove = barBox.GetGameObject().AddComponent<UI::MoveAndFadeRectTransform>();
    barMove.SetHideOffset({0.0f, 90.0f});
    barMove.SetDuration(0.4f);
    barMove.SetVisible(false, true);
    bar.SetContainer(barMove);
    ui.AddTopCanvas(bar);

    // The black screen, over everything.
    GameObject& blackRoot = Stretched(root, "BlackScreen").GetGameObject();
    blackRoot.AddComponent<UI::BlackScreen>();
    Image(Stretched(blackRoot, "Image").GetGameObject(), nullptr, Color::Black());

    root.SetActive(true);
}

} // namespace

void RegisterUiGallery(Engine::Engine& engine, const std::filesystem::path& contentDirectory) {
    engine.RegisterScene(std::string(UiGallerySceneName), [contentDirectory](Engine::Scene& s) {
        const std::unique_ptr<GameAssets> gameAssets = GameAssetsLoader::Load(contentDirectory);
        BuildGallery(s, gameAssets.get());
    });
}

} // namespace Tovel

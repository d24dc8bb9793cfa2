/*
 * Builds a clickable gallery of the interface framework as a scene: a home page whose buttons open
 * panels, popups, a busy overlay, a top bar and a black screen. RegisterUiGallery stores a
 * builder; when it runs, BuildScene loads the content and creates an application manager and a
 * GalleryBoot, which waits for the game data before BuildGallery makes the object tree. The Build
 * functions share one Kit for that time. Afterwards clicks work through the GalleryUIManager,
 * which opens screens by type, and the GalleryController, which writes the status line. Pages,
 * popups and overlays are made in that order under an inactive root, switched on once all exist.
 */
#include "game/screens/ui_gallery.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/tween/transform_tweens.h"
#include "game/app/application_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/screens/ui_gallery_kit.h"
#include "game/ui/a_confirm_popup.h"
#include "game/ui/a_info_popup.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/a_ui_top_canvas.h"
#include "game/ui/black_screen.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/information_popup.h"
#include "game/ui/processing_popup.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Tovel {

namespace {

using namespace UiGallery;

// ---- The gallery's own popups and top canvas ----

class GalleryConfirmPopup final : public UI::AConfirmPopup {};
// Screens are asked for by type, as in OpenPopup<GalleryRewardPopup>, so each popup needs a class
// of its own even when it adds nothing to its base.
class GalleryRewardPopup final : public UI::AInfoPopup {};
// Not closable: the back key leaves it; its own button forces it closed.
class GalleryLockedPopup final : public UI::AUIPopup {};

// A bar that slides in from the top edge; it carries the gallery's status line.
class GalleryTopBar final : public UI::AUITopCanvas {
public:
    // Kept as a handle and not as a reference, so SetVisible can find out that the container is
    // gone and skip the slide.
    void SetContainer(UI::MoveAndFadeRectTransform& container) { m_container = container; }
    // The base class records the state first, then the container plays the movement. Without a
    // container only the state changes.
    void SetVisible(bool visible) override {
        UI::AUITopCanvas::SetVisible(visible);
        if (UI::MoveAndFadeRectTransform* container = m_container.Get()) {
            container->SetVisible(visible, false);
        }
    }

private:
    Engine::Handle<UI::MoveAndFadeRectTransform> m_container;
};

// A dialog over a full-screen veil that keeps touches from the page behind; returns the popup
// and, through `dialog`, the dialog's box.
template <typename T>
T& Dialog(Kit& kit, GameObject& canvas, const std::string& name, const std::string& title,
          const std::string& message, GameObject*& dialog) {
    // Every position in the dialog derives from this size: the title sits at y = 320 * 0.5 - 40 =
    // 120 and the close button at (240, 120), so its 56-unit square ends 12 units inside the right
    // and top edges.
    constexpr Vector2 size{560.0f, 320.0f};
    Engine::RectTransform& root = Stretched(canvas, name, false);
    T& popup = root.GetGameObject().template AddComponent<T>();
    // Made before the box, so it is drawn beneath it. With no sprite it is a plain dimming fill,
    // and it stays a raycast target, which is what keeps touches from the page.
    Engine::UiImage& modal =
        Image(Stretched(root.GetGameObject(), "Modal").GetGameObject(), nullptr, kDim);
    Engine::RectTransform& box = Element(root.GetGameObject(), "Dialog", size);
    Image(box.GetGameObject(), &kit.Sprites().rounded, kPaper);
    Engine::Label& titleLabel = Text(Element(box.GetGameObject(), "Title", {size.x - 40.0f, 60.0f},
                                             {0.0f, size.y * 0.5f - 40.0f})
                                         .GetGameObject(),
                                     title, 30.0f, kInk);
    Engine::Label& messageLabel = Text(
        Element(box.GetGameObject(), "Message", {size.x - 60.0f, size.y - 170.0f}).GetGameObject(),
        message, 20.0f, kInk);
    // The branches are chosen at compile time because the setters exist only on some popup types.
    // GalleryLockedPopup extends AUIPopup directly, so it keeps the veil and the box but gets no
    // close button.
    if constexpr (std::is_base_of_v<UI::AInfoPopup, T>) {
        popup.SetModalImage(&modal);
        popup.SetMainContainer(&box);
    }
    // An exact type match: only InformationPopup has its texts changed at run time by the home
    // page. The other dialogs keep the texts they are built with.
    if constexpr (std::is_same_v<T, UI::InformationPopup>) {
        popup.SetTitleLabel(&titleLabel);
        popup.SetMessageLabel(&messageLabel);
    }
    if constexpr (std::is_base_of_v<UI::AClosablePopup, T>) {
        // The button is created under the text "Close " + title and relabelled "X" afterwards, so
        // its object keeps a name that tells the dialogs' close buttons apart.
        UI::PushButton& close = kit.Button(box.GetGameObject(), "Close " + title,
                                           {size.x * 0.5f - 40.0f, size.y * 0.5f - 40.0f},
                                           {56.0f, 56.0f}, {0.85f, 0.3f, 0.3f, 1.0f});
        close.FindInChildren<Engine::Label>(true)->SetText("X");
        popup.SetCloseButton(&close);
    }
    // Registered once its parts are wired; the manager can then open it by its type.
    kit.UI().AddPopup(popup);
    // Callers put their own buttons into this box. BuildPopups reuses one pointer for all its
    // dialogs, so a dialog's buttons must be added before the next Dialog call overwrites it.
    dialog = &box.GetGameObject();
    return popup;
}

// ---- The home page: every kind of panel and popup, and the way to the other pages ----

template <typename T>
void OpenPage(GalleryUIManager& manager) {
    // The same arguments as the "Detail panel (replace)" button, so the gallery's other pages take
    // the place of the home page in the same way.
    manager.OpenPanel<T>(0.0f, false, true, false, false, true);
}

// Handlers that only need the manager capture nothing, since it is passed to them on each click.
// Those that report or start an effect hold a handle to the controller and test it first, as they
// may outlive it.
void BuildHome(Kit& kit, GameObject& canvas) {
    auto& home = kit.Page<HomePanel>(canvas, "HomePanel", {1200.0f, 560.0f}, {0.0f, -40.0f},
                                     {0.0f, -120.0f}, kPaper);
    // Content goes into the page's "Container" child, not onto the panel itself. The result is
    // dereferenced unchecked, so Kit::Page has to create a child of exactly that name.
    GameObject& box = *home.GetGameObject().FindChild("Container");
    TextBox(box, "Interface gallery: panels, popups, top canvas and the other pages",
            {1100.0f, 50.0f}, {0.0f, 235.0f}, 28.0f, kInk);
    TextBox(box, "Click a button; Escape is the back key", {1100.0f, 40.0f}, {0.0f, -245.0f}, 20.0f,
            kInk);

    constexpr float popupColumn = -400.0f;
    constexpr float panelColumn = 0.0f;
    constexpr float pageColumn = 400.0f;
    // Row n lies at 170 - 62 * n, so the six rows run from 170 down to -140. The buttons are 54
    // high, which leaves gaps of 8 units; a seventh row at -202 would reach -229, close to the
    // hint line at -245.
    constexpr float top = 170.0f;
    constexpr float step = 62.0f;
    constexpr Vector2 size{300.0f, 54.0f};
    GalleryController& controller = kit.Controller();

    kit.Button(box, "Information popup", {popupColumn, top}, size, [](GalleryUIManager& m) {
        // The dialog was built with an empty message, so the texts are set at each opening. The
        // manager may return no popup, in which case there is nothing to fill.
        if (auto* popup = m.OpenPopup<UI::InformationPopup>(0.0f, false)) {
            popup->SetTitle("Information");
            popup->SetMessage("A closable popup with a title and a message.");
        }
    });
    kit.Button(box, "Confirm popup", {popupColumn, top - step}, size,
               [h = Engine::Handle<GalleryController>(controller)](GalleryUIManager& m) {
                   if (auto* popup = m.OpenPopup<GalleryConfirmPopup>(0.0f, false)) {
                       // Assigned again at every opening, which replaces the previous handler, so
                       // reopening the popup does not report one answer several times.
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
    kit.Button(box, "Modal info popup", {popupColumn, top - 2 * step}, size,
               [](GalleryUIManager& m) { m.OpenPopup<GalleryRewardPopup>(0.0f, false); });
    kit.Button(box, "Locked popup", {popupColumn, top - 3 * step}, size,
               [](GalleryUIManager& m) { m.OpenPopup<GalleryLockedPopup>(0.0f, false); });
    kit.Button(box, "Queue two popups", {popupColumn, top - 4 * step}, size,
               [](GalleryUIManager& m) {
                   // Both requests are made in one click, so the second arrives while the first
                   // popup is still up. No texts are set here: the information popup shows
                   // whatever its labels hold.
                   m.OpenPopup<UI::InformationPopup>(0.0f, false);
                   m.OpenPopup<GalleryRewardPopup>(0.0f, false);
               });
    kit.Button(box, "Processing popup", {popupColumn, top - 5 * step}, size,
               [h = Engine::Handle<GalleryController>(controller)](GalleryUIManager&) {
                   if (h) {
                       h->ShowBusyFor(2.0f);
                   }
               });

    kit.Button(box, "Side panel (additive)", {panelColumn, top}, size, [](GalleryUIManager& m) {
        // Differs from the "Detail panel (replace)" call only in the fourth argument, true here,
        // which makes this panel open over the home page instead of in its place.
        m.OpenPanel<SidePanel>(0.0f, false, true, true, false, true);
    });
    kit.Button(box, "Detail panel (replace)", {panelColumn, top - step}, size,
               [](GalleryUIManager& m) {
                   m.OpenPanel<DetailPanel>(0.0f, false, true, false, false, true);
               });
    kit.Button(box, "Detail panel (after hide)", {panelColumn, top - 2 * step}, size,
               [](GalleryUIManager& m) {
                   // Only the last argument differs from the replace button above: false, so that
                   // the detail panel comes after the home page has hidden.
                   m.OpenPanel<DetailPanel>(0.0f, false, true, false, false, false);
               });
    kit.Button(box, "Sticky panel", {panelColumn, top - 3 * step}, size, [](GalleryUIManager& m) {
        m.OpenPanel<StickyPanel>(0.0f, false, true, false, false, true);
    });
    kit.Button(box, "Toggle top bar", {panelColumn, top - 4 * step}, size, [](GalleryUIManager& m) {
        // The bar's own state is asked on every click and no flag is kept here, so the toggle
        // stays right when something else shows or hides the bar. An unregistered bar makes the
        // click do nothing.
        if (auto* bar = m.GetTopCanvas<GalleryTopBar>()) {
            if (bar->Visible()) {
                m.HideTopCanvas<GalleryTopBar>();
            } else {
                m.ShowTopCanvas<GalleryTopBar>();
            }
        }
    });
    kit.Button(box, "Black screen", {panelColumn, top - 5 * step}, size,
               [h = Engine::Handle<GalleryController>(controller)](GalleryUIManager&) {
                   if (h) {
                       h->FlashBlackScreen();
                   }
               });

    // The other pages replace the home page, which the back action brings again.
    kit.Button(box, "Buttons and presets", {pageColumn, top}, size, OpenPage<ButtonsPanel>);
    // OpenPage<T> is a plain function with the handler's signature, so it is passed by name
    // without a lambda.
    kit.Button(box, "Gauges and markers", {pageColumn, top - step}, size, OpenPage<GaugesPanel>);
    kit.Button(box, "Named palette", {pageColumn, top - 2 * step}, size, OpenPage<PalettePanel>);
    kit.Button(box, "Decorative animators", {pageColumn, top - 3 * step}, size,
               OpenPage<DecorPanel>);
    kit.Button(box, "Icons", {pageColumn, top - 4 * step}, size, OpenPage<IconsPanel>);
}

// Each panel brings its own way back, since opening it may have covered or closed the home page.
// The side panel is narrow and set to the right at x = 420, so part of the home page stays in view
// behind it.
void BuildPanels(Kit& kit, GameObject& canvas) {
    // Side panel: opened over the home page.
    auto& side = kit.Page<SidePanel>(canvas, "SidePanel", {360.0f, 520.0f}, {420.0f, -40.0f},
                                     {400.0f, 0.0f}, kPage);
    GameObject& sideBox = *side.GetGameObject().FindChild("Container");
    TextBox(sideBox, "Side panel\nopened additively", {320.0f, 120.0f}, {0.0f, 150.0f}, 24.0f,
            kInk);
    kit.Button(sideBox, "Back from side", {0.0f, -180.0f}, {300.0f, 54.0f},
               [](GalleryUIManager& m) { m.Back(false); });

    // Detail panel: replaces the home page, which Back brings again.
    auto& detail = kit.Page<DetailPanel>(canvas, "DetailPanel", {900.0f, 500.0f}, {0.0f, -40.0f},
                                         {0.0f, -200.0f}, kPaper);
    GameObject& detailBox = *detail.GetGameObject().FindChild("Container");
    TextBox(detailBox, "Detail panel: the home page closed behind it", {800.0f, 120.0f},
            {0.0f, 120.0f}, 26.0f, kInk);
    Image(Element(detailBox, "Coin", {96.0f, 96.0f}).GetGameObject(), &kit.Sprites().coin,
          Color::White());
    kit.Button(detailBox, "Back from detail", {0.0f, -170.0f}, {300.0f, 54.0f},
               [](GalleryUIManager& m) { m.Back(false); });

    auto& sticky = kit.Page<StickyPanel>(canvas, "StickyPanel", {900.0f, 500.0f}, {0.0f, -40.0f},
                                         {0.0f, -200.0f}, kPage);
    GameObject& stickyBox = *sticky.GetGameObject().FindChild("Container");
    TextBox(stickyBox, "Sticky panel: the back key is refused here", {800.0f, 120.0f},
            {0.0f, 120.0f}, 26.0f, kInk);
    // Passes true where the other panels pass false: an ordinary back is refused by this panel, so
    // its button has to force it.
    kit.Button(stickyBox, "Force back", {0.0f, -170.0f}, {300.0f, 54.0f},
               [](GalleryUIManager& m) { m.Back(true); });
}

void BuildPopups(Kit& kit, GameObject& canvas) {
    // Set anew by each Dialog call below; it points to the box of the dialog built last.
    GameObject* dialog = nullptr;
    Dialog<UI::InformationPopup>(kit, canvas, "InformationPopup", "Information", "", dialog);
    auto& confirm = Dialog<GalleryConfirmPopup>(kit, canvas, "ConfirmPopup", "Confirm",
                                                "Accept or decline; closing declines.", dialog);
    UI::PushButton& accept = kit.Button(*dialog, "Accept", {-130.0f, -110.0f}, {220.0f, 54.0f},
                                        {0.3f, 0.7f, 0.35f, 1.0f});
    UI::PushButton& decline = kit.Button(*dialog, "Decline", {130.0f, -110.0f}, {220.0f, 54.0f},
                                         {0.85f, 0.3f, 0.3f, 1.0f});
    // Both buttons serve twice. The popup turns them into onConfirm and onDecline, which the home
    // page fills at each opening, and the controller bindings below close the popup.
    confirm.SetAcceptButton(&accept);
    confirm.SetDeclineButton(&decline);
    // The screens close the popup themselves once the answer is known.
    kit.Controller().Bind(accept, [](GalleryUIManager& m) { m.CloseActivePopup(false); });
    kit.Controller().Bind(decline, [](GalleryUIManager& m) { m.CloseActivePopup(false); });

    Dialog<GalleryRewardPopup>(kit, canvas, "RewardPopup", "Modal info",
                               "The screen dims and the dialog scales in.", dialog);
    Dialog<GalleryLockedPopup>(kit, canvas, "LockedPopup", "Locked",
                               "Not closable: the back key leaves it open.", dialog);
    // The forced close is this dialog's only way out: it has no close button, and the other
    // dialogs' CloseActivePopup(false) would not be enough here.
    kit.Button(*dialog, "Force close", {0.0f, -110.0f}, {300.0f, 54.0f},
               [](GalleryUIManager& m) { m.CloseActivePopup(true); });
}

// The busy overlay, the top bar with the status line and the black screen, over everything.
void BuildOverlays(Kit& kit, GameObject& canvas) {
    // The dimming image sits on the overlay's root and stays a raycast target, so it covers the
    // whole screen; the spinner takes no touches.
    Engine::RectTransform& busyRoot = Stretched(canvas, "ProcessingPopup", false);
    Image(busyRoot.GetGameObject(), nullptr, kDim);
    auto& busy = busyRoot.GetGameObject().AddComponent<UI::ProcessingPopup>();
    busy.SetMessageLabel(&Text(busyRoot.GetGameObject(), "", 30.0f, Color::White()));
    Engine::RectTransform& spinner =
        Element(busyRoot.GetGameObject(), "Spinner", {80.0f, 80.0f}, {0.0f, -80.0f});
    Image(spinner.GetGameObject(), &kit.Sprites().ring, Color::White()).SetRaycastTarget(false);
    // A full turn of -360 degrees ends where it began, so the endless repeat shows no jump, and
    // linear easing keeps the speed even across turns. Real time keeps it spinning when game time
    // is slowed or stopped.
    Engine::TweenLocalRotationBy(spinner.GetTransform(), {0.0f, 0.0f, -360.0f}, 1.0f)
        .Repeat(-1)
        .Easing(Engine::Ease::Linear)
        .UseRealTime();
    busy.SetProcessIndicator(&spinner.GetGameObject());
    kit.UI().SetProcessingPopup(&busy);

    Engine::RectTransform& barRoot = Stretched(canvas, "TopBar");
    auto& bar = barRoot.GetGameObject().AddComponent<GalleryTopBar>();
    Engine::RectTransform& barBox = Element(barRoot.GetGameObject(), "Bar", {0.0f, 56.0f});
    // Anchored to both ends of the top edge with its pivot at the top centre, so from here on the
    // x size is an addition to the canvas width and not a width of its own.
    barBox.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    barBox.SetPivot({0.5f, 1.0f});
    // Clear of the window's statistics in the top-left corner.
    barBox.SetSizeDelta({-200.0f, 56.0f});
    // With the size of -200 above, the left edge lies 100 + 80 = 180 units from the canvas's left
    // side and the right edge 100 - 80 = 20 from its right. On a canvas 1280 wide the bar runs
    // from 180 to 1260.
    barBox.SetAnchoredPosition({80.0f, -10.0f});
    Image(barBox.GetGameObject(), &kit.Sprites().rounded, kInk).SetRaycastTarget(false);
    kit.Controller().SetStatus(
        Text(barBox.GetGameObject(), "Click a button to see what it does", 22.0f, Color::White()));
    Engine::RectTransform& tag = Element(barBox.GetGameObject(), "Tag", {160.0f, 40.0f});
    tag.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    // Half the tag's width is 80, so a centre 95 units inside the bar's right end leaves a margin
    // of 15.
    tag.SetAnchoredPosition({-95.0f, 0.0f});
    Text(tag.GetGameObject(), "Top canvas", 18.0f, kTrack, Engine::TextAnchor::MiddleRight);
    auto& barMove = barBox.GetGameObject().AddComponent<UI::MoveAndFadeRectTransform>();
    // The bar reaches 10 + 56 = 66 units below the top edge, so lifting it by 90 takes it fully
    // out of view. A taller or lower bar needs a larger offset.
    barMove.SetHideOffset({0.0f, 90.0f});
    barMove.SetDuration(0.4f);
    // Starts hidden, so that the ShowTopCanvas call at the end of BuildGallery has a bar to slide
    // in.
    barMove.SetVisible(false, true);
    bar.SetContainer(barMove);
    kit.UI().AddTopCanvas(bar);

    // The last child built under the root, so it is drawn over the pages, the popups, the busy
    // overlay and the top bar.
    GameObject& blackRoot = Stretched(canvas, "BlackScreen").GetGameObject();
    blackRoot.AddComponent<UI::BlackScreen>();
    Image(Stretched(blackRoot, "Image").GetGameObject(), nullptr, Color::Black());
}

// Built inactive, so the UI manager sets up once every screen is there.
void BuildGallery(Engine::Engine& engine) {
    GameObject& root = engine.CreateGameObject("UIGallery");
    root.SetActive(false);
    // Input before the canvases, so pointer events read this frame's touches.
    Engine::InputSystem& input = Engine::InputSystem::Of(engine);
    Engine::CanvasSystem::Of(engine).SetInput(&input.GetInput());

    root.AddComponent<Engine::Canvas>();
    UI::AddScreenShapeScale(root);
    Engine::EnsureRectTransform(root);
    auto& ui = root.AddComponent<GalleryUIManager>();
    auto& controller = root.AddComponent<GalleryController>();
    controller.SetUI(ui);
    // The manager reports through a handle, so a message that comes after the controller is
    // destroyed is dropped. The text arrives by value and is moved on without a copy.
    ui.onStatus = [h = Engine::Handle<GalleryController>(controller)](std::string text) {
        if (h) {
            h->Status(std::move(text));
        }
    };
    // The kit lives only until this function returns. Click handlers run later, so they must
    // capture handles or values and never the kit.
    Kit kit(GallerySprites::Register(engine), ui, controller);

    // Siblings are drawn in the order they are created: the background has to come first, then the
    // pages, then the popups, and the overlays last. Moving a call changes what covers what.
    Image(Stretched(root, "Background").GetGameObject(), nullptr, kPage);
    BuildHome(kit, root);
    BuildPanels(kit, root);
    BuildButtonsPage(kit, root);
    BuildGaugesPage(kit, root);
    BuildPalettePage(kit, root);
    BuildDecorPage(kit, root);
    BuildIconsPage(kit, root);
    BuildPopups(kit, root);
    BuildOverlays(kit, root);
    root.SetActive(true);
    // Comes after the root is activated, because the manager sets up only then.
    ui.ShowTopCanvas<GalleryTopBar>();
}

// Builds the gallery once the game data are ready: the button skins take their colours from
// the registry's presets, which the application manager sets up.
class GalleryBoot final : public Engine::Component {
public:
    void Start() override {
        // The data may become ready after this object has been destroyed, so the callback holds a
        // handle and builds nothing when the boot is gone.
        GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<GalleryBoot>(this)] {
            if (self) {
                BuildGallery(self->GetEngine());
            }
        });
    }
};

void BuildScene(Engine::Scene& scene, const std::filesystem::path& content) {
    // An application manager of its own, with ads on: the gallery shows ad buttons, whose
    // video its own network makes ready or not.
    ApplicationManager::Setup setup;
    setup.gameConfig = GameConfig::LoadFromFile(content / GameConfig::FilePath);
    // Overrides whatever the configuration file says, and has to happen before the setup is moved
    // into the manager.
    setup.gameConfig.application.enableAds = true;
    setup.gameAssets = GameAssetsLoader::Load(content);
    GameObject& managerObject = scene.CreateGameObject("ApplicationManager");
    // The agent is created before the manager because the setup carries it in. As a child of the
    // manager's object it shares its lifetime, and the ad switch on the buttons page later fetches
    // it from the manager.
    setup.adsAgent = managerObject.CreateChild("AdsAgent").AddComponent<GalleryAdAgent>();
    managerObject.AddComponent<ApplicationManager>(std::move(setup));

    scene.CreateGameObject("GalleryBoot").AddComponent<GalleryBoot>();
}

} // namespace

void RegisterUiGallery(Engine::Engine& engine, const std::filesystem::path& contentDirectory) {
    // The path is captured by value because the builder runs after this call has returned, when
    // the caller's path may no longer exist.
    engine.RegisterScene(std::string(UiGallerySceneName),
                         [contentDirectory](Engine::Scene& s) { BuildScene(s, contentDirectory); });
}

} // namespace Tovel

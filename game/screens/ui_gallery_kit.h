#pragma once

// The pieces the pages of the interface gallery are built from: its pages (one panel class
// each), its UI manager, the sprites it draws with, and the builders of elements, texts, plain
// buttons and pages. Shared by the gallery's own files only.

#include "engine/canvas/canvas.h"
#include "engine/canvas/image_geometry.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text_layout.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/ads/a_ads_agent.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/push_button.h"

#include <functional>
#include <string>

namespace Tovel::UiGallery {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

inline constexpr Color kInk{0.12f, 0.13f, 0.18f, 1.0f};
inline constexpr Color kPaper{0.96f, 0.95f, 0.91f, 1.0f};
inline constexpr Color kPage{0.83f, 0.89f, 0.80f, 1.0f};
inline constexpr Color kButton{0.29f, 0.55f, 0.95f, 1.0f};
inline constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kTrack{0.78f, 0.79f, 0.76f, 1.0f};

// ---- The pages: the UI manager keys panels by class ----

class HomePanel final : public UI::AUIPanel {};
class DetailPanel final : public UI::AUIPanel {};
// Opened over the home page; keeps it visible underneath.
class SidePanel final : public UI::AUIPanel {};
// Refuses the plain back key: only "Force back" leaves it.
class StickyPanel final : public UI::AUIPanel {
public:
    bool OnBackAction() override { return false; }
};
class ButtonsPanel final : public UI::AUIPanel {};
class GaugesPanel final : public UI::AUIPanel {};
class PalettePanel final : public UI::AUIPanel {};
class DecorPanel final : public UI::AUIPanel {};
class IconsPanel final : public UI::AUIPanel {};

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

// The gallery's ad network: no interstitials; a rewarded video is ready while the gallery says
// so, and plays at once, rewarded.
class GalleryAdAgent final : public NoFillAdAgent {
public:
    bool rewardedReady = false;

    bool IsRewardedAdReady(std::string_view) override { return rewardedReady; }

protected:
    void ShowRewardedVideoInternal(std::string_view) override {
        ReportRewardedVideo(RewardedVideoEvent::Rewarded);
    }
};

// The pictures the gallery draws with, generated and registered with the engine's render assets.
struct GallerySprites {
    Engine::Sprite rounded;
    Engine::Sprite outlined;
    // The outline alone.
    Engine::Sprite frame;
    Engine::Sprite ring;
    Engine::Sprite circle;
    Engine::Sprite coin;

    static GallerySprites Register(Engine::Engine& engine);
};

// ---- Elements ----

Engine::RectTransform& Element(GameObject& parent, std::string name, Vector2 size,
                               Vector2 position = {}, bool active = true);
// Fills its parent.
Engine::RectTransform& Stretched(GameObject& parent, std::string name, bool active = true);

// An image (sliced when it has a sprite) of the given kind on the object.
template <typename T = Engine::UiImage>
T& Image(GameObject& object, const Engine::Sprite* sprite, Color color) {
    T& image = object.AddComponent<T>();
    if (sprite != nullptr) {
        image.SetSprite(*sprite);
        image.SetType(Engine::ImageType::Sliced);
    }
    image.SetColor(color);
    return image;
}

// A label that fills the parent and lets touches through.
Engine::Label& Text(GameObject& parent, std::string text, float size, Color color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A label in a box of its own at a place of the parent.
Engine::Label& TextBox(GameObject& parent, std::string text, Vector2 size, Vector2 position,
                       float fontSize, Color color,
                       Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);

// Black or white, whichever reads better over the colour.
Color InkFor(Color background);

// ---- The controller: wires the buttons to the framework ----

// Runs what the gallery's buttons ask for and writes what happened on the status line (and
// each popup that opens in the log, so runs can be followed from outside).
class GalleryController final : public Engine::Component {
public:
    void SetUI(GalleryUIManager& ui) { m_ui = ui; }
    void SetStatus(Engine::Label& label) { m_status = label; }

    // Runs the action with the manager at each click of the button.
    void Bind(UI::PushButton& button, std::function<void(GalleryUIManager&)> action);
    void Status(std::string text);

    void ShowBusyFor(float seconds);
    void FlashBlackScreen();

    void Start() override;
    void OnDestroy() override { m_connections.Clear(); }

private:
    Engine::Routine CloseBusyAfter(float seconds);
    Engine::Routine HideBlackScreenAfter(float seconds);

    Engine::Handle<GalleryUIManager> m_ui;
    Engine::Handle<Engine::Label> m_status;
    Engine::ConnectionList m_connections;
    Engine::RoutineHandle m_busy;
    Engine::RoutineHandle m_flash;
};

// ---- Builders ----

class Kit {
public:
    Kit(GallerySprites sprites, GalleryUIManager& ui, GalleryController& controller)
        : m_sprites(sprites), m_ui(ui), m_controller(controller) {}

    const GallerySprites& Sprites() const { return m_sprites; }
    GalleryUIManager& UI() { return m_ui; }
    GalleryController& Controller() { return m_controller; }

    // A push button without a skin: its colour changes as it is pressed and its own rectangle
    // bounces. Its object is named "Button: " + the text.
    UI::PushButton& Button(GameObject& parent, const std::string& text, Vector2 position,
                           Vector2 size = {300.0f, 54.0f}, Color color = kButton,
                           Color textColor = Color::White());
    // A plain button whose clicks run the action.
    UI::PushButton& Button(GameObject& parent, const std::string& text, Vector2 position,
                           Vector2 size, std::function<void(GalleryUIManager&)> action);

    // A full-screen page with one sliding, fading container (the returned panel's object holds
    // it as "Container").
    template <typename T>
    T& Page(GameObject& canvas, const std::string& name, Vector2 size, Vector2 position,
            Vector2 hideOffset, Color color) {
        Engine::RectTransform& root = Stretched(canvas, name, false);
        T& panel = root.GetGameObject().template AddComponent<T>();
        AddContainer(panel, size, position, hideOffset, color);
        m_ui.AddPanel(panel);
        return panel;
    }
    // A large page opened from the home page in its place, with a heading and a back button;
    // returns its container.
    template <typename T>
    GameObject& SubPage(GameObject& canvas, const std::string& name, const std::string& heading) {
        T& page = Page<T>(canvas, name, SubPageSize, {0.0f, -40.0f}, {0.0f, -200.0f}, kPaper);
        return DecorateSubPage(page, heading);
    }

    static constexpr Vector2 SubPageSize{1240.0f, 620.0f};

private:
    void AddContainer(UI::AUIPanel& panel, Vector2 size, Vector2 position, Vector2 hideOffset,
                      Color color);
    GameObject& DecorateSubPage(UI::AUIPanel& page, const std::string& heading);

    GallerySprites m_sprites;
    GalleryUIManager& m_ui;
    GalleryController& m_controller;
};

// The pages beside the home page; each is opened from it and goes back to it.
void BuildButtonsPage(Kit& kit, GameObject& canvas);
void BuildGaugesPage(Kit& kit, GameObject& canvas);
void BuildPalettePage(Kit& kit, GameObject& canvas);
void BuildDecorPage(Kit& kit, GameObject& canvas);
void BuildIconsPage(Kit& kit, GameObject& canvas);

} // namespace Tovel::UiGallery

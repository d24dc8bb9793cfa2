#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/push_button.h"

#include <string>
#include <string_view>

// The parts the main scene's screens are built from: anchors, colours, framed pictures, bold
// texts, rounded push buttons, gauges and the panels' fading container.
namespace Tovel::Prefabs::ScreenKit {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

inline constexpr Vector2 TopLeft{0.0f, 1.0f};
inline constexpr Vector2 Top{0.5f, 1.0f};
inline constexpr Vector2 TopRight{1.0f, 1.0f};
inline constexpr Vector2 Centre{0.5f, 0.5f};
inline constexpr Vector2 Left{0.0f, 0.5f};
inline constexpr Vector2 Right{1.0f, 0.5f};
inline constexpr Vector2 Bottom{0.5f, 0.0f};

inline constexpr Color kPlate{0.08f, 0.09f, 0.13f, 0.6f};
inline constexpr Color kDialog{0.96f, 0.95f, 0.91f, 1.0f};
inline constexpr Color kInk{0.12f, 0.13f, 0.18f, 1.0f};
inline constexpr Color kTrack{0.78f, 0.79f, 0.76f, 1.0f};
inline constexpr Color kWater{0.22f, 0.62f, 0.98f, 1.0f};
inline constexpr Color kBloom{0.98f, 0.63f, 0.20f, 1.0f};
inline constexpr Color kGreen{0.20f, 0.70f, 0.33f, 1.0f};
inline constexpr Color kBlue{0.29f, 0.55f, 0.95f, 1.0f};
inline constexpr Color kRed{0.86f, 0.29f, 0.27f, 1.0f};
inline constexpr Color kVeil{0.1f, 0.1f, 0.12f, 0.6f};
inline constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.45f};

Engine::UiImage& Picture(GameObject& object, const Engine::Sprite& sprite, Color color,
                         bool touchable = false);
Engine::Label& TextIn(GameObject& parent, std::string text, float size, Color color,
                      Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A transparent image over the whole element that swallows its touches while active.
GameObject& Blocker(GameObject& parent);
// A rounded push button with a title, an optional counter line under it, and a veil shown while
// it is not interactable.
UI::PushButton& Button(GameObject& parent, const std::string& name, const std::string& title,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color,
                       const Engine::Sprite& round, bool withCounter = false);
// Puts the named icon on a button: alone in the middle of a button without a title, else at the
// left with the title beside it.
UI::PushButton& WithIcon(UI::PushButton& button, std::string_view shape);

// Lays the element's children out side by side, centred, each at its own size.
Engine::HorizontalLayoutGroup& Row(GameObject& object, float spacing);

// A horizontal gauge: a track and its filled image (returned), from the left.
Engine::UiImage& Gauge(GameObject& parent, const std::string& name, Vector2 anchor,
                       Vector2 position, Vector2 size, Color color, const Engine::Sprite& round);
// The page's one container, fading in and out with the panel.
GameObject& Container(UI::AUIPanel& panel, Vector2 hideOffset);

// A screen's scene object stretched over its layer, authored inactive.
template <typename T>
T& Screen(GameObject& layer, const std::string& name) {
    GameObject& object = UI::CreateStretchedElement(layer, name);
    object.SetActive(false);
    return object.AddComponent<T>();
}

// A popup's screen with the canvas group it fades (its m_canvasGroup), clear until it shows.
template <typename T>
T& FadingScreen(GameObject& layer, const std::string& name) {
    T& popup = Screen<T>(layer, name);
    auto& group = popup.GetGameObject().template AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0.0f);
    popup.m_canvasGroup = group;
    return popup;
}

} // namespace Tovel::Prefabs::ScreenKit

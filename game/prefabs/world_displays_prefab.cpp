/*
 * Builds the interface pieces that float over world points (currency bubbles, trade panels, task
 * progress, speech and spot markers) and the pools that hand them out. Each template stores a
 * function that creates the elements and wires them into the display component's fields.
 * BuildWorldDisplayPools gives the pools a canvas of their own and passes one template to each.
 * The currency bubble is the shared part: it stands alone with its own follower, or sits without
 * one inside a larger display that does the following.
 */
#include "game/prefabs/world_displays_prefab.h"

#include "engine/canvas/label.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "game/characters/speech_bubble.h"
#include "game/economy/currency_bubble_display.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/icon_library.h"
#include "game/ui/transform_tween_anim.h"
#include "game/ui/ui_follower.h"
#include "game/world/buy_all_display.h"
#include "game/world/spot_marker.h"
#include "game/world/task_display.h"
#include "game/world/trade_display.h"

namespace Tovel::Prefabs {

namespace {

const Engine::Color kPlateColor{0.0f, 0.0f, 0.0f, 0.45f};
const Engine::Color kTextColor = Engine::Color::White();

// The label takes its area from the element it is added to, so callers decide the size and place.
// It ignores the pointer, so text never blocks what lies under it.
Engine::Label& AddText(Engine::GameObject& element, float size) {
    Engine::Label& text = element.AddComponent<Engine::Label>();
    text.SetFontSize(size);
    text.SetColor(kTextColor);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    UI::ReadableOnAnyGround(text);
    return text;
}

// The position is the offset of the element's centre from the parent's centre. The RectTransform
// is used unchecked, which relies on CreateCentredElement having added one.
Engine::GameObject& Placed(Engine::GameObject& parent, std::string name, Engine::Vector2 size,
                           Engine::Vector2 position) {
    Engine::GameObject& element = UI::CreateCentredElement(parent, std::move(name), size);
    element.GetComponent<Engine::RectTransform>()->SetAnchoredPosition(position);
    return element;
}

// A bubble of a row or an indicator; `follower` when it hangs over a world point itself.
void BuildBubble(Engine::GameObject& root, bool follower) {
    // Replaces the size the caller gave the element, so a change here has to be made in the
    // callers' 96 by 40 as well. The parts fill that width side by side: the outline spans -46 to
    // -6 and the amount -6 to 46.
    Engine::EnsureRectTransform(root).SetSizeDelta({96.0f, 40.0f});
    CurrencyBubbleDisplay& bubble = root.AddComponent<CurrencyBubbleDisplay>();
    UI::AddColorImage(root, kPlateColor).SetRaycastTarget(false);
    // Created before the icon so that the icon is drawn over it. At 40 against 32, it shows as a
    // border 4 wide on each side.
    Engine::GameObject& outline = Placed(root, "Outline", {40.0f, 40.0f}, {-26.0f, 0.0f});
    bubble.m_currencyOutlineIcon = UI::AddColorImage(outline, Engine::Color::Black());
    Engine::GameObject& icon = Placed(root, "Icon", {32.0f, 32.0f}, {-26.0f, 0.0f});
    bubble.m_currencyIcon = UI::AddColorImage(icon, Engine::Color::White());
    bubble.m_currencyText = AddText(Placed(root, "Amount", {52.0f, 36.0f}, {20.0f, 0.0f}), 20.0f);
    // A nested bubble skips this and is moved by the display around it. A second follower would
    // pull it away from its place in the row.
    if (follower) {
        UI::UIFollower& follow = root.AddComponent<UI::UIFollower>();
        bubble.m_uiFollower = follow;
        bubble.m_transformTweenAnim = root.AddComponent<UI::TransformTweenAnim>();
        bubble.m_useTweenOnShow = true;
    }
}

// One row of a trade panel, reading from what is taken to what is paid. The bubbles lie 60 either
// side of the middle, covering -108 to -12 and 12 to 108, which leaves the centre for the arrow.
Engine::Template TradeRowTemplate() {
    return Engine::Template("TradeDisplay", [](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({220.0f, 44.0f});
        TradeDisplay& row = root.AddComponent<TradeDisplay>();
        Engine::GameObject& taken = Placed(root, "Taken", {96.0f, 40.0f}, {-60.0f, 0.0f});
        BuildBubble(taken, false);
        row.m_baseCurrencyDisplay = taken.GetComponent<CurrencyBubbleDisplay>();
        Engine::UiImage& arrow =
            UI::AddColorImage(Placed(root, "Arrow", {26.0f, 26.0f}, {0.0f, 0.0f}), kTextColor);
        arrow.SetRaycastTarget(false);
        UI::ShowIcon(arrow, "arrow_right");
        Engine::GameObject& paid = Placed(root, "Paid", {96.0f, 40.0f}, {60.0f, 0.0f});
        BuildBubble(paid, false);
        row.m_givenCurrencyDisplay = paid.GetComponent<CurrencyBubbleDisplay>();
    });
}

// Interface pieces hand themselves out under their pool, so each pool is a canvas element;
// pools read their authored fields when they wake. A world has a handful of spots, and every
// element kept in reserve still costs the canvas's layout passes, so the reserves stay small.
template <typename TPool>
void AddPool(Engine::GameObject& canvas, const char* name, Engine::Template element) {
    Engine::GameObject& object = UI::CreateStretchedElement(canvas, name);
    // Switched off while the fields are filled in. On an active object the pool would wake as soon
    // as it is added, before it has its template and sizes; switching it on at the end lets it
    // wake with them set.
    object.SetActive(false);
    TPool& pool = object.AddComponent<TPool>();
    pool.m_poolTemplate = std::move(element);
    // Starts with four elements and grows by two, so a fifth display in use at once takes the pool
    // to six.
    pool.m_poolStartSize = 4;
    pool.m_autoResizeAmount = 2;
    object.SetActive(true);
}

} // namespace

Engine::Template CurrencyBubbleTemplate() {
    return Engine::Template("CurrencyBubbleDisplay",
                            [](Engine::GameObject& root) { BuildBubble(root, true); });
}

// Follower and tween belong to the root, and the bubble inside is built without its own, so the
// whole display moves and animates as one.
Engine::Template BuyAllDisplayTemplate() {
    return Engine::Template("BuyAllDisplay", [](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({96.0f, 40.0f});
        BuyAllDisplay& display = root.AddComponent<BuyAllDisplay>();
        display.m_uiFollower = root.AddComponent<UI::UIFollower>();
        display.m_transformTweenAnim = root.AddComponent<UI::TransformTweenAnim>();
        Engine::GameObject& bubble = Placed(root, "Bubble", {96.0f, 40.0f}, {0.0f, 0.0f});
        BuildBubble(bubble, false);
        display.m_currencyDisplay = bubble.GetComponent<CurrencyBubbleDisplay>();
    });
}

Engine::Template SpeechBubbleTemplate() {
    return Engine::Template("SpeechBubble", [](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({150.0f, 34.0f});
        SpeechBubble& bubble = root.AddComponent<SpeechBubble>();
        UI::AddColorImage(root, kPlateColor).SetRaycastTarget(false);
        bubble.m_textMesh = AddText(UI::CreateStretchedElement(root, "Text"), 18.0f);
        UI::UIFollower& follower = root.AddComponent<UI::UIFollower>();
        // Lifts the bubble clear of the point it follows: half its height is 17, so an offset of
        // 22 leaves 5 between the point and the lower edge, before any canvas scale.
        follower.m_pixelOffset = {0.0f, 22.0f};
        bubble.m_uiFollower = follower;
        bubble.m_transformTweenAnim = root.AddComponent<UI::TransformTweenAnim>();
    });
}

// Two overlapping views share the root: the rewards the task pays and a progress bar. The bar
// starts hidden, so a fresh display shows the rewards.
Engine::Template TaskDisplayTemplate() {
    return Engine::Template("TaskDisplay", [](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({120.0f, 60.0f});
        TaskDisplay& display = root.AddComponent<TaskDisplay>();
        display.m_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        UI::UIFollower& follower = root.AddComponent<UI::UIFollower>();
        follower.m_worldOffset = {0.0f, 1.2f, 0.0f};
        display.m_uiFollower = follower;
        // A template inside a template: the display receives the means to make reward bubbles, not
        // finished ones, since their number depends on the task.
        display.m_currencyDisplayTemplate = Engine::Template(
            "RewardBubble", [](Engine::GameObject& bubble) { BuildBubble(bubble, false); });

        Engine::GameObject& rewards = UI::CreateStretchedElement(root, "Rewards");
        auto& row = rewards.AddComponent<Engine::HorizontalLayoutGroup>();
        row.SetSpacing(4.0f);
        row.SetChildAlignment(Engine::TextAnchor::MiddleCenter);
        // Without expansion the bubbles stay together around the middle, 4 apart, instead of
        // spreading over the full width.
        row.SetChildForceExpandWidth(false);
        display.m_notificationContainer = rewards;
        display.m_currencyDisplayLayout = rewards;

        Engine::GameObject& progress =
            UI::CreateCentredElement(root, "Progression", {110.0f, 22.0f});
        UI::AddColorImage(progress, kPlateColor);
        Engine::UiImage& fill = UI::AddColorImage(UI::CreateStretchedElement(progress, "Fill"),
                                                  Engine::Color{0.45f, 0.85f, 0.3f, 1.0f});
        // The fill amount takes effect only with the Filled type. The image keeps its full size
        // and is cut off horizontally, so 0.25 would show 27.5 of the bar's 110.
        fill.SetType(Engine::ImageType::Filled);
        fill.SetFillMethod(Engine::ImageFillMethod::Horizontal);
        fill.SetFillAmount(0.0f);
        display.m_progressionContainer = progress;
        display.m_progressionFillImage = fill;
        // Added after the fill so that the text is drawn on top of it.
        display.m_progressionText = AddText(UI::CreateStretchedElement(progress, "Text"), 16.0f);
        progress.SetActive(false);
    });
}

// The panel follows the world point and the rows are laid out inside it, so they need no
// followers. Two rows take 44 + 4 + 44 = 92 of its height of 100.
Engine::Template TradeConditionDisplayTemplate() {
    return Engine::Template("TradeConditionDisplay", [](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({240.0f, 100.0f});
        TradeConditionDisplay& panel = root.AddComponent<TradeConditionDisplay>();
        UI::AddColorImage(root, kPlateColor).SetRaycastTarget(false);
        UI::UIFollower& follower = root.AddComponent<UI::UIFollower>();
        panel.m_uiFollower = follower;
        panel.m_transformTweenAnim = root.AddComponent<UI::TransformTweenAnim>();
        // Stored for the panel to create rows from; the container below starts empty.
        panel.m_tradeDisplayTemplate = TradeRowTemplate();
        Engine::GameObject& rows = UI::CreateStretchedElement(root, "Trades");
        auto& layout = rows.AddComponent<Engine::VerticalLayoutGroup>();
        layout.SetSpacing(4.0f);
        layout.SetChildAlignment(Engine::TextAnchor::MiddleCenter);
        layout.SetChildForceExpandHeight(false);
        panel.m_tradeDisplaysRectTFM = rows;
    });
}

// A pill with the spot's word, and its icon on the left when there is one.
Engine::Template SpotMarkerDisplayTemplate(const Engine::Sprite& round) {
    // The sprite is captured by value because the template runs this function later, when the
    // reference passed in may no longer be valid.
    return Engine::Template("SpotMarkerDisplay", [round](Engine::GameObject& root) {
        Engine::EnsureRectTransform(root).SetSizeDelta({170.0f, 44.0f});
        SpotMarkerDisplay& display = root.AddComponent<SpotMarkerDisplay>();
        Engine::UiImage& plate = UI::AddColorImage(root, Engine::Color{0.08f, 0.09f, 0.12f, 0.8f});
        plate.SetSprite(round);
        // Slicing stretches the middle of the sprite and keeps its corners, so the ends stay round
        // at 170 by 44.
        plate.SetType(Engine::ImageType::Sliced);
        plate.SetRaycastTarget(false);
        // Spans -80 to -44, which leaves 5 to the pill's left edge at -85. It starts hidden, so a
        // marker without an icon shows no blank square.
        Engine::GameObject& icon = Placed(root, "Icon", {36.0f, 36.0f}, {-62.0f, 0.0f});
        display.m_icon = UI::AddColorImage(icon, Engine::Color::White());
        icon.SetActive(false);
        // Stretched over the whole pill, so the word is centred on the plate and not on the space
        // beside the icon.
        Engine::Label& title = AddText(UI::CreateStretchedElement(root, "Title"), 22.0f);
        title.SetBold(true);
        display.m_title = title;
        display.m_uiFollower = root.AddComponent<UI::UIFollower>();
    });
}

void BuildWorldDisplayPools(Engine::GameObject& root) {
    // A canvas of their own: the layout of the main canvas is rebuilt whenever a flying icon
    // comes or goes, and these displays need it only when they change themselves.
    Engine::GameObject& canvas = UI::MakeOverlayCanvas(root, WorldDisplaysSortingOrder);
    // Smaller than the interface: the camera takes in the whole field, so neighbouring posts
    // stand close on the screen and their panels must not cover each other.
    UI::AddScreenShapeScale(canvas, 0.75f);
    // The pool type and the template must belong together: the template's root has to carry the
    // display component that the pool hands out. The string is just the name of the pool's object.
    AddPool<TaskDisplayPool>(canvas, "TaskDisplayPool", TaskDisplayTemplate());
    AddPool<TradeConditionDisplayPool>(canvas, "TradeConditionDisplayPool",
                                       TradeConditionDisplayTemplate());
    AddPool<CurrencyBubbleDisplayPool>(canvas, "CurrencyBubbleDisplayPool",
                                       CurrencyBubbleTemplate());
    AddPool<WorldSwapDisplayPool>(canvas, "WorldSwapDisplayPool", BuyAllDisplayTemplate());
    AddPool<SpeechBubblePool>(canvas, "SpeechBubblePool", SpeechBubbleTemplate());
    // This template needs a sprite from the engine, so it is registered first and then copied into
    // the template.
    AddPool<SpotMarkerDisplayPool>(
        canvas, "SpotMarkerDisplayPool",
        SpotMarkerDisplayTemplate(UI::RegisterRoundSprite(root.GetEngine())));
}

} // namespace Tovel::Prefabs

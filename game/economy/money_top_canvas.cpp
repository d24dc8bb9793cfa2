/*
 * Builds the top bar that shows currency amounts and keeps it in step with the game data. Create
 * assembles the objects and two counter templates while the bar is inactive, then activates it;
 * Awake claims the single-instance slot and defers SetUp until the data are ready. SetUp makes the
 * counters and connects the events that drive them. From then on a change passes through
 * ChangeCounter, which settles visibility before it updates the number, and the goods counters
 * also decide whether their shared group is on screen. Flying currency reaches the bar through
 * CurrencyUITargets.
 */
#include "game/economy/money_top_canvas.h"

#include "engine/canvas/layout_pass.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/game_datas.h"
#include "game/economy/currency_counter_gain.h"
#include "game/ui/canvas_builder.h"
#include "game/world/level.h"

#include <algorithm>

namespace Tovel {

namespace {

using Engine::GameObject;
using Engine::Vector2;

constexpr Engine::Color kPlate{0.08f, 0.09f, 0.13f, 0.55f};
constexpr Engine::Color kGainPlate{0.16f, 0.62f, 0.29f, 0.95f};

// Both anchors sit on the same point, so `size` is the element's real size and does not follow the
// parent's. Y grows upwards, so a negative y from a top anchor moves down.
Engine::RectTransform& Element(GameObject& parent, std::string name, Vector2 anchor, Vector2 pivot,
                               Vector2 position, Vector2 size) {
    Engine::RectTransform& rect = Engine::EnsureRectTransform(parent.CreateChild(std::move(name)));
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::Label& Text(GameObject& parent, float size, Engine::TextAnchor alignment,
                    float leftPadding) {
    GameObject& object = UI::CreateStretchedElement(parent, "Text");
    object.GetComponent<Engine::RectTransform>()->SetOffsetMin({leftPadding, 0.0f});
    Engine::Label& label = object.AddComponent<Engine::Label>();
    label.SetFontSize(size);
    label.SetBold(true);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    UI::ReadableOnAnyGround(label);
    return label;
}

Engine::UiImage& Picture(GameObject& object, const Engine::Sprite& sprite, Engine::Color color) {
    Engine::UiImage& image = UI::AddColorImage(object, color);
    image.SetSprite(sprite);
    image.SetType(Engine::ImageType::Sliced);
    image.SetRaycastTarget(false);
    return image;
}

// The icon, the number and the plate behind them, inside `box`.
void FillCounter(CurrencyCounter& counter, GameObject& box, const Engine::Sprite& round,
                 float height, float fontSize) {
    Picture(UI::CreateStretchedElement(box, "Plate"), round, kPlate);
    // The icon leaves 4 units above, below and to its left. A height of 72 gives an icon of 64,
    // spanning 4 to 68, and text from 78; a height of 56 gives 48, 4 to 52, and text from 62. The
    // gap before the number stays 10.
    const float iconSize = height - 8.0f;
    Engine::RectTransform& icon =
        Element(box, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}, {iconSize, iconSize});
    counter.m_iconRect = icon;
    counter.m_currencyIcon = Picture(icon.GetGameObject(), round, Engine::Color::White());
    counter.m_counterTextArray = {
        Text(box, fontSize, Engine::TextAnchor::MiddleLeft, iconSize + 14.0f)};
}

// A counter's place in its list: its size, held by a layout element.
CurrencyCounter& CounterRoot(GameObject& root, Vector2 size) {
    Engine::EnsureRectTransform(root).SetSizeDelta(size);
    Engine::LayoutElement& element = root.AddComponent<Engine::LayoutElement>();
    element.SetMinWidth(size.x);
    element.SetMinHeight(size.y);
    return root.AddComponent<CurrencyCounter>();
}

// The main currencies' counter: slides down from above the screen and fades in, with a gain
// bubble beside it.
Engine::Template MainCounterTemplate(Engine::Sprite round) {
    // The lambda runs when the template is instantiated, after this function has returned, so it
    // copies the sprite instead of referring to the parameter.
    return Engine::Template("MainCurrencyCounter", [round](GameObject& root) {
        constexpr Vector2 size{200.0f, 72.0f};
        CurrencyCounter& counter = CounterRoot(root, size);
        // The root stays where the column puts it and the box inside does the sliding, so the
        // layout group and the animation do not write to the same rectangle.
        GameObject& box = UI::CreateStretchedElement(root, "Box");
        counter.rectTransform = box.GetComponent<Engine::RectTransform>();
        counter.m_canvasGroup = box.AddComponent<Engine::CanvasGroup>();
        counter.m_useMove = true;
        counter.m_useFade = true;
        counter.m_hiddenOffset = {0.0f, 160.0f};
        // Shaking has its own level below the box, so it can run during a slide. The gain bubble
        // hangs from the box and therefore does not shake.
        GameObject& shake = UI::CreateStretchedElement(box, "Shake");
        counter.m_shakeParent = shake.GetComponent<Engine::RectTransform>();
        FillCounter(counter, shake, round, size.y, 34.0f);

        // Under the counter, in the gap the column leaves before the next counter: beside it the
        // bubble would cover the world's gauges on an upright phone.
        Engine::RectTransform& bubble =
            Element(box, "GainBubble", {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -4.0f}, {150, 44});
        // The bubble's top is 4 below the counter and its height is 44, so it ends at 48, inside
        // the column spacing of 56 set in Create. Changing one of these means checking the others.
        CurrencyCounterGain& gain = bubble.GetGameObject().AddComponent<CurrencyCounterGain>();
        gain.m_rectTfm = bubble;
        gain.m_bubbleRect = bubble;
        gain.m_canvasGroup = bubble.GetGameObject().AddComponent<Engine::CanvasGroup>();
        gain.m_hideOffset = {0.0f, 30.0f};
        Picture(UI::CreateStretchedElement(bubble.GetGameObject(), "Plate"), round, kGainPlate);
        Engine::RectTransform& spike = Element(bubble.GetGameObject(), "Spike", {0.5f, 1.0f},
                                               {0.5f, 0.5f}, {0.0f, 0.0f}, {16.0f, 16.0f});
        Picture(spike.GetGameObject(), round, kGainPlate);
        gain.m_spikeRect = spike;
        // At rest, 8 of the spike's 16 units stick out above the bubble. Moved down by 10, its top
        // is 2 below the bubble's edge, so it disappears into a plate of the same colour.
        gain.m_spikeHiddenPos = {0.0f, -10.0f};
        gain.m_spikeFinalPos = {0.0f, 0.0f};
        gain.m_gainText = Text(bubble.GetGameObject(), 26.0f, Engine::TextAnchor::MiddleCenter, 0);
        counter.m_gainDisplay = gain;
    });
}

// The goods' counters: each grows into the list when it shows and shrinks out when it hides.
Engine::Template SecondaryCounterTemplate(Engine::Sprite round) {
    return Engine::Template("SecondaryCurrencyCounter", [round](GameObject& root) {
        constexpr Vector2 size{180.0f, 56.0f};
        CurrencyCounter& counter = CounterRoot(root, size);
        counter.rectTransform = root.GetComponent<Engine::RectTransform>();
        // The counter is handed its own layout element so it can change the room it takes in the
        // column; the root is animated directly, without the inner box of the main counters.
        counter.m_layoutElement = root.GetComponent<Engine::LayoutElement>();
        counter.m_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        counter.m_useLootApparition = true;
        GameObject& shake = UI::CreateStretchedElement(root, "Shake");
        counter.m_shakeParent = shake.GetComponent<Engine::RectTransform>();
        FillCounter(counter, shake, round, size.y, 28.0f);
    });
}

Engine::VerticalLayoutGroup& Column(Engine::RectTransform& rect, float spacing) {
    Engine::VerticalLayoutGroup& layout =
        rect.GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetSpacing(spacing);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    return layout;
}

} // namespace

MoneyTopCanvas& MoneyTopCanvas::Create(Engine::GameObject& canvas) {
    const Engine::Sprite round = UI::RegisterRoundSprite(canvas.GetEngine());

    GameObject& root = UI::CreateStretchedElement(canvas, "MoneyTopCanvas");
    // Authored inactive, so every field is set before the bar wakes.
    root.SetActive(false);
    MoneyTopCanvas& bar = root.AddComponent<MoneyTopCanvas>();

    Engine::RectTransform& left =
        Element(root, "MainCurrencies", {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f}, {200, 400});
    bar.m_leftLayoutRectTFM = left;
    // Room for the gain bubble under the first counter.
    bar.m_mainCurrencyVerticalLayout = Column(left, 56.0f);
    bar.m_mainCurrencyCounterTemplate = MainCounterTemplate(round);

    // Under the settings button in the top right corner.
    Engine::RectTransform& group = Element(root, "SecondaryCurrencies", {1.0f, 1.0f}, {1.0f, 1.0f},
                                           {-24.0f, -104.0f}, {180, 400});
    // Two nested objects: this one slides and fades as a whole, while the column inside it lays
    // out the counters, so hiding the group leaves their arrangement alone.
    auto& groupMove = group.GetGameObject().AddComponent<UI::MoveAndFadeRectTransform>();
    groupMove.SetCanvasGroup(&group.GetGameObject().AddComponent<Engine::CanvasGroup>());
    // The list is 180 wide and 24 from the right edge, so moving it 204 would just clear the
    // screen; 260 leaves 56 to spare.
    groupMove.SetHideOffset({260.0f, 0.0f});
    bar.m_secondaryParentMoveAndFade = groupMove;
    Engine::RectTransform& right =
        Engine::EnsureRectTransform(UI::CreateStretchedElement(group.GetGameObject(), "Column"));
    right.SetPivot({1.0f, 1.0f});
    bar.m_rightLayoutRectTFM = right;
    Engine::VerticalLayoutGroup& column = Column(right, 10.0f);
    column.SetChildAlignment(Engine::TextAnchor::UpperRight);
    bar.m_secondaryCurrencyVerticalLayout = column;
    bar.m_secondaryCurrencyCounterTemplate = SecondaryCounterTemplate(round);

    // Activation runs Awake. If another bar holds the slot, Awake has this object destroyed, so
    // the returned reference is then not one to keep.
    root.SetActive(true);
    return bar;
}

void MoneyTopCanvas::Awake() {
    // A registered bar that is already being destroyed does not count, so its replacement can take
    // over before the old one is gone. A surplus bar leaves here, before it registers for
    // anything.
    if (const MoneyTopCanvas* registered = m_instance.Get();
        registered != nullptr && registered != this && !registered->IsDestroying()) {
        Engine::Destroy(GetGameObject());
        return;
    }
    m_instance = this;
    CurrencyUITargets::Register(this);
    // The data may become ready after the bar is destroyed, so the callback holds a handle and
    // checks it instead of capturing `this`.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<MoneyTopCanvas>(this)] {
        if (MoneyTopCanvas* bar = self.Get()) {
            bar->SetUp();
        }
    });
}

void MoneyTopCanvas::OnDestroy() {
    // Only the bar still registered may clear the entry; a surplus bar, or an old one already
    // replaced, would otherwise unregister the one in use.
    if (CurrencyUITargets::Get() == this) {
        CurrencyUITargets::Register(nullptr);
    }
}

CurrencyCounter* MoneyTopCanvas::AddCounter(const CurrencyAsset& asset,
                                            const Engine::Template& counterTemplate,
                                            Engine::RectTransform* parent) {
    GameObject& object = GetEngine().Instantiate(
        counterTemplate, parent != nullptr ? &parent->GetGameObject() : &GetGameObject());
    CurrencyCounter* counter = object.GetComponent<CurrencyCounter>();
    // A template without the component costs this currency its counter and nothing more: the
    // object is removed again and SetUp skips the null.
    if (counter == nullptr) {
        Engine::Log::Error(Describe() + ": the counter template '" + counterTemplate.GetName() +
                           "' has no CurrencyCounter");
        Engine::Destroy(object);
        return nullptr;
    }
    object.SetName(asset.name + "_Currency_Counter");
    counter->SetType(&asset);
    currencyCounterDictionary.insert_or_assign(asset.name, counter);
    return counter;
}

void MoneyTopCanvas::SetUp() {
    GameAssets& assets = ApplicationManager::assets();
    GameDatas& datas = ApplicationManager::datas();
    bool first = true;
    for (const std::unique_ptr<CurrencyAsset>& asset : assets.mainCurrencyAssetList) {
        // Taken before the entry is tested, so the gain display belongs to the list's first
        // position: if that entry is null or already has a counter, no other one inherits it.
        const bool isFirst = std::exchange(first, false);
        if (asset == nullptr || GetCounter(asset->name) != nullptr) {
            continue;
        }
        if (CurrencyCounter* counter =
                AddCounter(*asset, m_mainCurrencyCounterTemplate, m_leftLayoutRectTFM.Get())) {
            counter->useGainDisplay = isFirst;
            // Hidden at once and given its amount directly; the visibility pass near the end of
            // SetUp then brings in what should show.
            counter->SetVisible(false, true);
            counter->SetCurrencyInstant(static_cast<float>(datas.GetCurrencyValue(asset->name)));
        }
    }
    for (const std::unique_ptr<CurrencyAsset>& asset : assets.secondaryCurrencyAssetList) {
        // Main currencies were added first, so a currency present in both lists keeps its main
        // counter.
        if (asset == nullptr || GetCounter(asset->name) != nullptr) {
            continue;
        }
        if (CurrencyCounter* counter = AddCounter(*asset, m_secondaryCurrencyCounterTemplate,
                                                  m_rightLayoutRectTFM.Get())) {
            m_secondaryCounters.push_back(counter);
            m_connections += counter->onSetVisible.Connect([this] { UpdateSecondaryGroup(); });
            // Goods start inactive, with no SetVisible call here; the pass below makes that call
            // for those the level needs.
            counter->GetGameObject().SetActive(false);
            counter->SetCurrencyInstant(static_cast<float>(datas.GetCurrencyValue(asset->name)));
        }
    }
    m_connections += ApplicationManager::onCurrencyChange.Connect(
        [this](const std::string& type, std::uint64_t value) {
            UpdateCurrencyDisplay(type, value);
        });
    // A new level can list other goods, so visibility as well as amounts has to be worked out
    // again for every counter.
    m_connections += GameManager::onLevelLoaded.Connect([this] { UpdateAllCurrencies(); });
    if (UI::MoveAndFadeRectTransform* group = m_secondaryParentMoveAndFade.Get()) {
        group->SetVisible(false, true);
    }
    // The bar may have been shown before the data were ready.
    for (const auto& [type, counter] : currencyCounterDictionary) {
        SetCurrencyVisibleState(type);
    }
    UpdateSecondaryGroup();
    for (const auto& layout : {m_mainCurrencyVerticalLayout, m_secondaryCurrencyVerticalLayout}) {
        if (layout) {
            StartRoutine(RelayoutRoutine(layout));
        }
    }
}

// Switching a list's layout off and on over two frames lays it out afresh once its counters
// have their sizes.
Engine::Routine
MoneyTopCanvas::RelayoutRoutine(Engine::Handle<Engine::VerticalLayoutGroup> layout) {
    // The handle is a by-value parameter, so the coroutine owns a copy that outlives the caller's
    // loop. It is tested after waiting because the list may be destroyed meanwhile.
    co_await Engine::EndOfFrame{};
    if (layout) {
        layout->SetEnabled(false);
    }
    co_await Engine::NextFrame{};
    co_await Engine::EndOfFrame{};
    if (layout) {
        layout->SetEnabled(true);
    }
}

CurrencyCounter* MoneyTopCanvas::GetCounter(std::string_view currencyType) const {
    const auto it = currencyCounterDictionary.find(currencyType);
    return it == currencyCounterDictionary.end() ? nullptr : it->second.Get();
}

void MoneyTopCanvas::SetCurrencyVisibleState(const std::string& currencyType) {
    CurrencyCounter* counter = GetCounter(currencyType);
    if (counter == nullptr) {
        return;
    }
    const GameAssets& assets = ApplicationManager::assets();
    const bool mainCurrency =
        std::any_of(assets.mainCurrencyAssetList.begin(), assets.mainCurrencyAssetList.end(),
                    [&](const std::unique_ptr<CurrencyAsset>& asset) {
                        return asset != nullptr && asset->name == currencyType;
                    });
    // Goods show only in a loaded level that lists them and while the stored amount is not 0, so
    // spending the last unit hides the counter at that change. A main currency shows at 0 too.
    bool inLevel = false;
    if (const Level* level = Level::current(); level != nullptr && GameManager::levelLoaded) {
        inLevel = std::find(level->currencyKeys.begin(), level->currencyKeys.end(), currencyType) !=
                      level->currencyKeys.end() &&
                  ApplicationManager::datas().GetCurrencyValue(currencyType) != 0;
    }
    // Asking again would replay the appearance from nothing (or the exit from full view).
    if (const bool shown = Visible() && (mainCurrency || inLevel); shown != counter->isVisible) {
        counter->SetVisible(shown, false);
    }
}

void MoneyTopCanvas::SetVisible(bool visible) {
    // The base goes first because SetCurrencyVisibleState reads Visible(), which must already give
    // the new state.
    UI::AUITopCanvas::SetVisible(visible);
    for (const auto& [type, counter] : currencyCounterDictionary) {
        SetCurrencyVisibleState(type);
    }
}

void MoneyTopCanvas::ChangeCounter(const std::string& currencyType,
                                   const std::function<void(CurrencyCounter&)>& change) {
    CurrencyCounter* counter = GetCounter(currencyType);
    if (counter == nullptr) {
        return;
    }
    // Visibility is judged from the amount in the game data, not from the value about to be
    // displayed, so the data must be updated before this call: going from 0 to 5, a stale 0 would
    // keep a goods counter hidden.
    SetCurrencyVisibleState(currencyType);
    change(*counter);
    // Laid out now instead of at the next pass, so rectangles read later in this frame, such as
    // the icon's for flying currency, fit the new number.
    if (Engine::RectTransform* rect = counter->GetComponent<Engine::RectTransform>()) {
        Engine::LayoutPass::RebuildNow(*rect);
    }
}

void MoneyTopCanvas::UpdateCurrencyDisplay(const std::string& currencyType,
                                           std::uint64_t newCurrency) {
    ChangeCounter(currencyType,
                  [newCurrency](CurrencyCounter& counter) { counter.UpdateDisplay(newCurrency); });
}

void MoneyTopCanvas::SetCurrencyInstant(const std::string& currencyType,
                                        std::uint64_t newCurrency) {
    ChangeCounter(currencyType, [newCurrency](CurrencyCounter& counter) {
        counter.SetCurrencyInstant(static_cast<float>(newCurrency));
    });
}

void MoneyTopCanvas::UpdateAllCurrencies() {
    GameDatas& datas = ApplicationManager::datas();
    for (const auto& [type, counter] : currencyCounterDictionary) {
        SetCurrencyInstant(type, datas.GetCurrencyValue(type));
    }
}

void MoneyTopCanvas::ShakeCurrencyDisplay(const std::string& currencyType) {
    if (CurrencyCounter* counter = GetCounter(currencyType)) {
        counter->ShakeFx();
    }
}

Engine::Transform* MoneyTopCanvas::GetCurrencyIconTransform(std::string_view currencyType) const {
    const CurrencyCounter* counter = GetCounter(currencyType);
    Engine::UiImage* icon = counter != nullptr ? counter->currencyIcon() : nullptr;
    return icon != nullptr ? &icon->GetTransform() : nullptr;
}

void MoneyTopCanvas::UpdateSecondaryGroup() {
    UI::MoveAndFadeRectTransform* group = m_secondaryParentMoveAndFade.Get();
    if (group == nullptr) {
        return;
    }
    // Asks for the counters' own isVisible, which does not depend on m_allowLootVisible, so the
    // group can be restored later without touching them.
    const bool anyVisible = std::any_of(m_secondaryCounters.begin(), m_secondaryCounters.end(),
                                        [](const Engine::Handle<CurrencyCounter>& counter) {
                                            return counter && counter->isVisible;
                                        });
    group->SetVisible(m_allowLootVisible && anyVisible, false);
}

// Forbidding hides the group alone: later counter changes still reach UpdateSecondaryGroup, where
// the flag keeps it hidden. Allowing shows it again only if some goods counter is visible.
void MoneyTopCanvas::SetAllowLootVisible(bool allow) {
    m_allowLootVisible = allow;
    if (allow) {
        UpdateSecondaryGroup();
    } else if (UI::MoveAndFadeRectTransform* group = m_secondaryParentMoveAndFade.Get()) {
        group->SetVisible(false, false);
    }
}

bool MoneyTopCanvas::GetCurrencyIconPosition(std::string_view currencyType,
                                             Engine::Vector2& screenPosition) {
    const CurrencyCounter* counter = GetCounter(currencyType);
    Engine::UiImage* icon = counter != nullptr ? counter->currencyIcon() : nullptr;
    if (icon == nullptr) {
        return false;
    }
    // Measured at each call, so a piece in flight can follow an icon that moves with its counter
    // or list.
    screenPosition = icon->GetRectTransform().GetScreenRect().Center();
    return true;
}

void MoneyTopCanvas::ShowCurrencyCounterInstant(std::string_view currencyType) {
    // Flying currency asks every frame of its flight; a counter already shown stays as it is.
    if (CurrencyCounter* counter = GetCounter(currencyType);
        counter != nullptr && !counter->isVisible) {
        // Instant, so the counter does not slide in while pieces aim at its icon. This bypasses
        // the rule in SetCurrencyVisibleState, which applies again at the currency's next change.
        counter->SetVisible(true, true);
    }
}

} // namespace Tovel

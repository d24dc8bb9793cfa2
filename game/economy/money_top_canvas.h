#pragma once

#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "game/economy/currency_counter.h"
#include "game/economy/currency_ui_targets.h"
#include "game/ui/a_ui_top_canvas.h"
#include "game/ui/move_and_fade_rect_transform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// The main scene's currency bar: one counter per currency of the registry, the main currencies
// on the left (the first with the gain bubble), the secondary ones (the goods) in a group on the
// right that shows while one of them is. Counters follow every change of the player's money and
// are where flying currency lands.
//
// The counters are made once the game data are ready. A main currency's counter shows while the
// bar is visible; a secondary one while the bar is visible, the current level lists the
// currency and the player holds some.
class MoneyTopCanvas : public UI::AUITopCanvas, public ICurrencyUITargets {
public:
    static MoneyTopCanvas* Instance() { return m_instance.Get(); }

    // ---- Authored ----
    Engine::Handle<Engine::RectTransform> m_leftLayoutRectTFM;
    Engine::Handle<Engine::RectTransform> m_rightLayoutRectTFM;
    Engine::Template m_mainCurrencyCounterTemplate;
    Engine::Handle<Engine::VerticalLayoutGroup> m_mainCurrencyVerticalLayout;
    Engine::Handle<UI::MoveAndFadeRectTransform> m_secondaryParentMoveAndFade;
    Engine::Template m_secondaryCurrencyCounterTemplate;
    Engine::Handle<Engine::VerticalLayoutGroup> m_secondaryCurrencyVerticalLayout;

    std::map<std::string, Engine::Handle<CurrencyCounter>, std::less<>> currencyCounterDictionary;

    // A bar with the default look under the interface canvas, counters and all.
    static MoneyTopCanvas& Create(Engine::GameObject& canvas);

    void Awake() override;
    void OnDestroy() override;

    void SetCurrencyInstant(const std::string& currencyType, std::uint64_t newCurrency);
    // Re-evaluates the counter's visibility and counts it to the new amount.
    void UpdateCurrencyDisplay(const std::string& currencyType, std::uint64_t newCurrency);
    // Every counter at once to the player's amounts.
    void UpdateAllCurrencies();
    void ShakeCurrencyDisplay(const std::string& currencyType);
    // The counter's icon; null without a counter.
    Engine::Transform* GetCurrencyIconTransform(std::string_view currencyType) const;
    void SetCurrencyVisibleState(const std::string& currencyType);
    // The currency's counter; null without one.
    CurrencyCounter* GetCounter(std::string_view currencyType) const;

    bool Visible() const override { return UI::AUITopCanvas::Visible(); }
    // Stores the value and re-evaluates every counter.
    void SetVisible(bool visible) override;
    bool AllowLootVisible() const { return m_allowLootVisible; }
    // False hides the secondary group (a full-screen panel is open); true lets it show again.
    void SetAllowLootVisible(bool allow);

    // ---- What flying currency asks ----
    bool GetCurrencyIconPosition(std::string_view currencyType,
                                 Engine::Vector2& screenPosition) override;
    void ShowCurrencyCounterInstant(std::string_view currencyType) override;

private:
    void SetUp();
    CurrencyCounter* AddCounter(const CurrencyAsset& asset, const Engine::Template& counterTemplate,
                                Engine::RectTransform* parent);
    // Re-evaluates the counter's visibility, changes it and lays it out again.
    void ChangeCounter(const std::string& currencyType,
                       const std::function<void(CurrencyCounter&)>& change);
    void UpdateSecondaryGroup();
    Engine::Routine RelayoutRoutine(Engine::Handle<Engine::VerticalLayoutGroup> layout);

    static inline Engine::Handle<MoneyTopCanvas> m_instance;

    bool m_allowLootVisible = true;
    // The counters of the goods, in the group on the right.
    std::vector<Engine::Handle<CurrencyCounter>> m_secondaryCounters;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel

/*
 * Fills and refreshes the panel that shows a trading post's rates. TradeConditionDisplay::Init
 * matches rows to trades by index, making rows when there are too few, and each row keeps its
 * trade asset. While the panel is shown it listens for finished upgrades and uses that asset to
 * find the rows whose rate changed. TradeValuePerItem gives the rate here and in the post's own
 * payments, so the displayed and paid rates come from one calculation.
 */
#include "game/world/trade_display.h"

#include "engine/core/engine.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"

namespace Tovel {

std::uint64_t TradeValuePerItem(const TradeAsset& trade) {
    // The check comes before the cast because a negative value turned unsigned would become an
    // enormous rate.
    const std::int32_t value = trade.GetValue(ApplicationManager::datas());
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

void TradeDisplay::Init(const Currency& baseCurrency, const Currency& tradedCurrency,
                        const TradeAsset* asset) {
    tradeAsset = asset;
    if (CurrencyBubbleDisplay* taken = m_baseCurrencyDisplay.Get()) {
        taken->Init(baseCurrency, false, "");
        taken->Show();
    }
    if (CurrencyBubbleDisplay* paid = m_givenCurrencyDisplay.Get()) {
        paid->Init(tradedCurrency, true, "");
        paid->Show();
    }
}

void TradeDisplay::RefreshCurrencyGiven(std::uint64_t tradedCurrencyAmount) {
    if (CurrencyBubbleDisplay* paid = m_givenCurrencyDisplay.Get()) {
        paid->RefreshAmount(tradedCurrencyAmount);
    }
}

void TradeConditionDisplay::Init(const std::vector<const TradeAsset*>& tradeList,
                                 Engine::GameObject* traderTransform, const std::string& name) {
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->transformToFollow = traderTransform;
    }
    m_follow = traderTransform;
    // Rows destroyed since the last call are removed first, which lets the loop below dereference
    // each handle without a check.
    std::erase_if(m_tradeDisplayList, [](const Engine::Handle<TradeDisplay>& row) { return !row; });
    Engine::GameObject* parent = m_tradeDisplaysRectTFM.Get();
    while (m_tradeDisplayList.size() < tradeList.size() && m_tradeDisplayTemplate) {
        Engine::GameObject& row = GetEngine().Instantiate(
            m_tradeDisplayTemplate, parent != nullptr ? parent : &GetGameObject());
        TradeDisplay* display = row.GetComponent<TradeDisplay>();
        if (display == nullptr) {
            Engine::Log::Error(Describe() + ": the row template '" +
                               m_tradeDisplayTemplate.GetName() + "' has no TradeDisplay");
            Engine::Destroy(row);
            // Without this break the list would never reach the wanted size and the loop would
            // make and destroy rows forever.
            break;
        }
        m_tradeDisplayList.emplace_back(display);
    }
    if (!name.empty()) {
        GetGameObject().SetName("TradeConditionDisplay_" + name);
    }
    // The loop runs over rows, not trades, to reach the spare ones: with 5 rows and 3 trades, rows
    // 3 and 4 are switched off. A null trade hides its own row, so the later indexes still match.
    for (std::size_t i = 0; i < m_tradeDisplayList.size(); ++i) {
        TradeDisplay& row = *m_tradeDisplayList[i];
        const TradeAsset* trade = i < tradeList.size() ? tradeList[i] : nullptr;
        row.GetGameObject().SetActive(trade != nullptr);
        if (trade == nullptr || trade->baseCurrencyType == nullptr ||
            trade->currencyGivenType == nullptr) {
            continue;
        }
        row.Init(Currency(trade->baseCurrencyType->name, 0),
                 Currency(trade->currencyGivenType->name, TradeValuePerItem(*trade)), trade);
    }
}

void TradeConditionDisplay::Show(bool instant) {
    m_upgradeDone = UpgradeAsset::onUpgradeDone.Connect(
        [this](const std::string& upgradeName) { RefreshConditionDisplay(upgradeName); });
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(true, instant);
    }
}

void TradeConditionDisplay::Hide(bool instant) {
    // The connection is dropped even when there is no animation to play, so a hidden panel stops
    // reacting to upgrades.
    m_upgradeDone.Disconnect();
    if (UI::TransformTweenAnim* anim = m_transformTweenAnim.Get()) {
        anim->Show(false, instant);
    }
}

// The search goes on after a match because several trades may name the same upgrade. Only the paid
// amount is rewritten; icons stay as Init set them.
void TradeConditionDisplay::RefreshConditionDisplay(const std::string& upgradeName) {
    for (const auto& handle : m_tradeDisplayList) {
        TradeDisplay* row = handle.Get();
        if (row != nullptr && row->tradeAsset != nullptr &&
            row->tradeAsset->upgradeAsset != nullptr &&
            row->tradeAsset->upgradeAsset->name == upgradeName) {
            row->RefreshCurrencyGiven(TradeValuePerItem(*row->tradeAsset));
        }
    }
}

} // namespace Tovel

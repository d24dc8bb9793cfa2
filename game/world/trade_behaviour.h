#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "game/world/player_trigger.h"
#include "game/world/upgradable_element.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Tovel {

class CurrencyBubbleDisplay;
class TradeAsset;
class TradeConditionDisplay;

// A trading post. While the player stands in its zone with goods it accepts, it takes them in
// growing portions at most ten times a second and pays for each portion at the trade's rate per
// item, every exchange animated between the player and the trader. A post's rates rise with the
// upgrades its trades name, which the post offers through its upgrade popup while it is not
// trading.
//
// Portions start at a hundredth of the stock (at least 1) each time trading starts and grow by
// a fifth (at least 1) every tick: 250 goods go as 2, 3, 4, ..., 10, 12, 14, 16, 19, 22, ...
class TradeBehaviour : public UpgradableElement {
public:
    enum class TradeState : std::int32_t { WaitingForTrade = 0, Trading = 1 };

    // Seconds between two trade ticks.
    static constexpr double TradeInterval = 0.1;

    // Reserved, never raised.
    static inline Engine::Event<> onFirstSellLootAction;
    static inline Engine::Event<TradeBehaviour&> onPlayerTrade;
    static inline Engine::Event<TradeBehaviour&> onPlayerTradeUpgrade;
    // Raised when a post leaves the trading state.
    static inline Engine::Event<> onPlayerStopTrade;

    // Taken from their pools at init when not set.
    Engine::Handle<TradeConditionDisplay> m_tradeConditionDisplay;
    Engine::Handle<PlayerTrigger> m_displayPlayerTrigger;
    Engine::Handle<Engine::GameObject> m_conditionDisplayTransform;
    Engine::Handle<Engine::GameObject> m_traderTransform;
    Engine::Vector3 m_notificationWorldOffset;
    Engine::Handle<CurrencyBubbleDisplay> m_notificationDisplay;
    std::vector<const TradeAsset*> m_tradeList;

    Engine::GameObject* traderTransform() const { return m_traderTransform.Get(); }
    TradeState TradeStatus() const { return m_tradeStatus; }
    // Leaving Trading raises onPlayerStopTrade before the new state is stored.
    void SetTradeStatus(TradeState state);
    // The size of the next portion of each trade, in list order.
    const std::vector<std::uint64_t>& currenciesToConsume() const { return m_currenciesToConsume; }

    void Init();
    // One trade tick.
    void Trade();
    // The player holds some of at least one accepted good.
    bool PlayerHasGoods() const;
    bool CanShowPopup() const override;

    // The payment bubble shows while the player has goods, the accepted-goods panel while they
    // have none; leaving the display zone hides both. The (currency, value) forms refresh only
    // while the player is in the display zone.
    void RefreshNotificationDisplay();
    void RefreshTradeDisplay();
    void HideNotificationDisplay();
    void HideTradeDisplay();
    void RefreshNotificationDisplay(const std::string& currency, std::uint64_t value);
    void RefreshTradeDisplay(const std::string& currency, std::uint64_t value);

    void Awake() override;
    void OnDestroy() override;

protected:
    void PlayerStay(PlayerCharacter& player) override;
    void PlayerLeft() override;

private:
    void StartTrading();

    std::vector<std::uint64_t> m_currenciesToConsume;
    double m_lastTime = -std::numeric_limits<double>::infinity();
    TradeState m_tradeStatus = TradeState::WaitingForTrade;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel

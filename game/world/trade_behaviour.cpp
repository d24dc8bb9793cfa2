/*
 * Runs a trading post from the player's presence and stock. Awake wires the display zone and
 * currency changes to the two displays, and Init, run through the game data's initialized
 * callback, takes those displays from their pools and collects the upgrades on offer. In the trade
 * zone, PlayerStay first moves the post to Trading with fresh portions, then later calls run
 * Trade, which sends one portion per trade and enlarges the portions. Running out of goods or
 * leaving the zone puts the post back to waiting.
 */
#include "game/world/trade_behaviour.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/data/currency_asset.h"
#include "game/data/game_datas.h"
#include "game/data/trade_asset.h"
#include "game/economy/currency_transactions.h"
#include "game/economy/inventory.h"
#include "game/world/buff_manager.h"
#include "game/world/trade_display.h"

#include <algorithm>

namespace Tovel {

namespace {

// The physics clock steps in floats, so five steps of 0.02 s add up to a hair under 0.1 s: a
// millisecond of slack keeps the posts at ten ticks a second.
constexpr double TickSlack = 0.001;

} // namespace

void TradeBehaviour::Awake() {
    if (PlayerTrigger* trigger = m_displayPlayerTrigger.Get()) {
        m_connections += trigger->onTriggerEnter.Connect([this] {
            RefreshNotificationDisplay();
            RefreshTradeDisplay();
        });
        m_connections += trigger->onTriggerExit.Connect([this] {
            HideNotificationDisplay();
            HideTradeDisplay();
        });
    }
    m_connections += ApplicationManager::onCurrencyChange.Connect(
        [this](const std::string& currency, std::uint64_t value) {
            RefreshNotificationDisplay(currency, value);
            RefreshTradeDisplay(currency, value);
        });
    // The callback holds a handle rather than this, because the post may be destroyed before the
    // data is ready.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<TradeBehaviour>(this)] {
        if (TradeBehaviour* post = self.Get()) {
            post->Init();
        }
    });
}

void TradeBehaviour::OnDestroy() {
    // The connected lambdas capture this, so they must be dropped before the post goes away.
    m_connections.Clear();
    // The displays go back to their pools with the post.
    if (TradeConditionDisplayPool* pool = TradeConditionDisplayPool::Instance()) {
        pool->HideElement(m_tradeConditionDisplay.Get());
    }
    if (CurrencyBubbleDisplayPool* pool = CurrencyBubbleDisplayPool::Instance()) {
        pool->HideElement(m_notificationDisplay.Get());
    }
}

void TradeBehaviour::Init() {
    // A display that is already set is kept, so a second Init doesn't take another one from the
    // pool.
    if (!m_tradeConditionDisplay) {
        if (TradeConditionDisplayPool* pool = TradeConditionDisplayPool::Instance()) {
            m_tradeConditionDisplay = pool->GetElement(nullptr);
        }
    }
    if (TradeConditionDisplay* panel = m_tradeConditionDisplay.Get()) {
        panel->Init(m_tradeList, m_conditionDisplayTransform.Get(), GetGameObject().GetName());
    }
    if (!m_notificationDisplay) {
        if (CurrencyBubbleDisplayPool* pool = CurrencyBubbleDisplayPool::Instance()) {
            m_notificationDisplay = pool->GetElement(nullptr);
        }
    }
    // The bubble has room for one currency, so it shows what the first trade pays for a single
    // item; the panel lists them all.
    const TradeAsset* first = m_tradeList.empty() ? nullptr : m_tradeList.front();
    if (CurrencyBubbleDisplay* bubble = m_notificationDisplay.Get();
        bubble != nullptr && first != nullptr && first->currencyGivenType != nullptr) {
        bubble->Init(Currency(first->currencyGivenType->name, TradeValuePerItem(*first)),
                     m_conditionDisplayTransform.Get(), m_notificationWorldOffset, false, "");
    }
    if (TradeConditionDisplay* panel = m_tradeConditionDisplay.Get()) {
        panel->Hide(true);
    }
    // Zero means no portion yet, and Trade skips such entries; StartTrading gives the real sizes.
    m_currenciesToConsume.assign(m_tradeList.size(), 0);
    // Trades may share an upgrade; each is listed once so the popup doesn't offer it twice.
    for (const TradeAsset* trade : m_tradeList) {
        if (trade != nullptr && trade->upgradeAsset != nullptr &&
            std::find(upgradeList.begin(), upgradeList.end(), trade->upgradeAsset) ==
                upgradeList.end()) {
            upgradeList.push_back(trade->upgradeAsset);
        }
    }
    RefreshNotificationDisplay();
}

void TradeBehaviour::RefreshNotificationDisplay() {
    if (CurrencyBubbleDisplay* bubble = m_notificationDisplay.Get()) {
        if (PlayerHasGoods()) {
            bubble->Show();
        } else {
            bubble->Hide(false);
        }
    }
}

// The panel is the opposite of the bubble: it tells a player without goods what to bring, and
// hides once they carry some.
void TradeBehaviour::RefreshTradeDisplay() {
    if (TradeConditionDisplay* panel = m_tradeConditionDisplay.Get()) {
        if (PlayerHasGoods()) {
            panel->Hide(false);
        } else {
            panel->Show(false);
        }
    }
}

void TradeBehaviour::HideNotificationDisplay() {
    if (CurrencyBubbleDisplay* bubble = m_notificationDisplay.Get()) {
        bubble->Hide(false);
    }
}

void TradeBehaviour::HideTradeDisplay() {
    if (TradeConditionDisplay* panel = m_tradeConditionDisplay.Get()) {
        panel->Hide(false);
    }
}

// Both arguments are ignored: whichever currency changed, the whole stock is checked again.
void TradeBehaviour::RefreshNotificationDisplay(const std::string& /*currency*/,
                                                std::uint64_t /*value*/) {
    if (const PlayerTrigger* trigger = m_displayPlayerTrigger.Get();
        trigger && trigger->isTriggered()) {
        RefreshNotificationDisplay();
    }
}

void TradeBehaviour::RefreshTradeDisplay(const std::string& /*currency*/, std::uint64_t /*value*/) {
    if (const PlayerTrigger* trigger = m_displayPlayerTrigger.Get();
        trigger && trigger->isTriggered()) {
        RefreshTradeDisplay();
    }
}

void TradeBehaviour::SetTradeStatus(TradeState state) {
    if (state != m_tradeStatus && m_tradeStatus == TradeState::Trading) {
        onPlayerStopTrade.Raise();
    }
    m_tradeStatus = state;
}

bool TradeBehaviour::PlayerHasGoods() const {
    // Currency changes and trigger events can arrive before the data is ready; until then the
    // player counts as having nothing.
    if (!GameDatas::IsInitialized()) {
        return false;
    }
    const GameDatas& datas = ApplicationManager::datas();
    return std::any_of(m_tradeList.begin(), m_tradeList.end(), [&](const TradeAsset* trade) {
        return trade != nullptr && trade->baseCurrencyType != nullptr &&
               datas.GetCurrencyValue(trade->baseCurrencyType->name) > 0;
    });
}

bool TradeBehaviour::CanShowPopup() const {
    return UpgradableElement::CanShowPopup() && m_tradeStatus != TradeState::Trading;
}

// The call that starts trading moves no goods; the first portion goes on the next call. Trade
// keeps its own pace, so this may be called more often than ten times a second.
void TradeBehaviour::PlayerStay(PlayerCharacter& /*player*/) {
    if (m_tradeStatus == TradeState::Trading) {
        Trade();
    } else if (PlayerHasGoods()) {
        GameDatas& datas = ApplicationManager::datas();
        if (!datas.hasAlreadySellLoot()) {
            datas.SetHasAlreadySellLoot(true);
        }
        StartTrading();
    }
}

void TradeBehaviour::StartTrading() {
    const GameDatas& datas = ApplicationManager::datas();
    m_currenciesToConsume.resize(m_tradeList.size(), 0);
    for (std::size_t i = 0; i < m_tradeList.size(); ++i) {
        const TradeAsset* trade = m_tradeList[i];
        const std::uint64_t held = trade != nullptr && trade->baseCurrencyType != nullptr
                                       ? datas.GetCurrencyValue(trade->baseCurrencyType->name)
                                       : 0;
        // Whole division by 100 gives 2 for 250 held and 0 for 40, which the minimum raises to 1.
        // Entries without a usable trade also get 1, but Trade passes over them.
        m_currenciesToConsume[i] = std::max<std::uint64_t>(held / 100, 1);
    }
    SetTradeStatus(TradeState::Trading);
}

void TradeBehaviour::PlayerLeft() {
    if (m_tradeStatus == TradeState::Trading) {
        SetTradeStatus(TradeState::WaitingForTrade);
    }
}

void TradeBehaviour::Trade() {
    const double now = GetTime().GetTime();
    // The last tick starts at minus infinity, so the first call goes through. After that a gap of
    // 0.0999 s passes the 0.099 s threshold, while 0.08 s does not.
    if (now - m_lastTime < TradeInterval - TickSlack) {
        return;
    }
    m_lastTime = now;
    m_currenciesToConsume.resize(m_tradeList.size(), 0);
    // The portions still grow below after this switch, which does no harm: StartTrading sets them
    // anew.
    if (!PlayerHasGoods()) {
        SetTradeStatus(TradeState::WaitingForTrade);
    } else {
        Character* player = GameManager::player();
        for (std::size_t i = 0; i < m_tradeList.size(); ++i) {
            const TradeAsset* trade = m_tradeList[i];
            if (player == nullptr || trade == nullptr || trade->baseCurrencyType == nullptr ||
                trade->currencyGivenType == nullptr || m_currenciesToConsume[i] == 0) {
                continue;
            }
            const std::uint64_t held =
                ApplicationManager::datas().GetCurrencyValue(trade->baseCurrencyType->name);
            if (held == 0) {
                continue;
            }
            // The last portion is cut to what is left: with a portion of 22 and 15 held, 15 are
            // sent.
            const std::uint64_t amount = std::min(m_currenciesToConsume[i], held);
            CurrencyExchangeParameters parameters;
            parameters.currencySent = Currency(trade->baseCurrencyType->name, amount);
            // Payment follows the amount really sent, so 15 items at 4 each pay 60. A huge product
            // stops at the largest value instead of wrapping to a small payment.
            const std::uint64_t received =
                Engine::Maths::SaturatingMul(amount, TradeValuePerItem(*trade));
            // Only the currency named "Soft" goes through the buff manager; others are paid as
            // computed.
            parameters.currencyReceived =
                Currency(trade->currencyGivenType->name, trade->currencyGivenType->name == "Soft"
                                                             ? BuffManager::SoftPaid(received)
                                                             : received);
            parameters.originTarget = FollowingUtility(&player->GetGameObject());
            parameters.stackOriginTarget = parameters.originTarget;
            parameters.destinationTarget = FollowingUtility(m_traderTransform.Get());
            parameters.stackDestinationTarget = parameters.destinationTarget;
            // The player's inventory is on both sides: goods leave it and the payment enters it.
            // The trader is only the far end of the animation.
            parameters.receiverInventory = player->inventory();
            parameters.senderInventory = player->inventory();
            // currencyReceived already holds the total for this portion, not a rate per item.
            parameters.receivedCurrencyIsRatio = false;
            constexpr FeedbackFlags feedback = FeedbackFlags::Haptic | FeedbackFlags::Sound;
            CurrencyTransactions::AnimationExchangeOnce(
                ApplicationManager::config().idleArcade.tradeCurrencyAnimation, parameters,
                feedback, feedback, feedback);
        }
    }
    for (std::uint64_t& portion : m_currenciesToConsume) {
        // Below 5 a fifth is 0 in whole division, so the minimum of 1 keeps small portions
        // growing: 4 becomes 5, 10 becomes 12, 19 becomes 22. An entry still at 0, added by the
        // resize during trading, becomes 1 here and joins in at the next tick.
        portion = Engine::Maths::SaturatingAdd(portion, std::max<std::uint64_t>(portion / 5, 1));
    }
}

} // namespace Tovel

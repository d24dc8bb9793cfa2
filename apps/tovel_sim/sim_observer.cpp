/*
 * Turns the game's events and its money counts into CSV rows for one run, and decides whether the
 * run failed. The constructor subscribes to the game's signals, whose handlers add rows as things
 * happen, while CurrencyTally keeps running totals of money earned and spent. EndMinute, called
 * once per full game minute, compares those totals with the minute before and with the money
 * actually held. Broken and the soft-lock watch both set m_failed, which is not cleared again.
 */
#include "sim_observer.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level.h"
#include "game/world/player_afk.h"

#include <utility>

namespace Tovel::Sim {

namespace {

std::uint64_t Total(const CurrencyTally::Totals& totals, const std::string& currency) {
    const auto found = totals.find(currency);
    return found != totals.end() ? found->second : 0;
}

} // namespace

// An empty canBuy is replaced by SomethingAffordable. The handlers capture this, so the observer
// must stay where it is while they are connected.
RunObserver::RunObserver(Engine::Engine& engine, std::function<bool()> canBuy)
    : m_engine(engine), m_canBuy(canBuy ? std::move(canBuy) : SomethingAffordable) {
    m_tally.Start();
    m_connections.Add(ApplicationManager::onCurrencyChange.Connect(
        [this](const std::string& currency, std::uint64_t amount) {
            Amounts& amounts = m_amounts[currency];
            amounts.before = amounts.now;
            amounts.now = amount;
        }));
    // An addition lands saturated, never wrapped.
    m_connections.Add(ApplicationManager::onCurrencyAdded.Connect(
        [this](const std::string& currency, std::uint64_t value) {
            // Relies on onCurrencyChange having come first for this addition, so before and now
            // are the amounts on either side of it. Holding 100 and adding 50 must leave now at
            // 150.
            const Amounts& amounts = m_amounts[currency];
            if (amounts.now != Engine::Maths::SaturatingAdd(amounts.before, value)) {
                Broken(currency, "adding " + std::to_string(value) + " to " +
                                     std::to_string(amounts.before) + " gave " +
                                     std::to_string(amounts.now));
            }
        }));
    m_connections.Add(UpgradeAsset::onUpgradeDone.Connect([this](const std::string& name) {
        m_boughtThisMinute = true;
        const UpgradeAsset* upgrade = ApplicationManager::assets().GetUpgradeAsset(name);
        // An upgrade not found by name still gets its row, with an empty level.
        Add("upgrade", name,
            upgrade != nullptr ? std::to_string(upgrade->UpgradeLevel(ApplicationManager::datas()))
                               : "");
    }));
    m_connections.Add(Level::onWorldComplete.Connect([this] {
        const std::int32_t world = ApplicationManager::datas().currentWorldIndex();
        // The value is the time in seconds, which the report turns into minutes.
        Add("world_complete", std::to_string(world), std::to_string(Now()));
    }));
    m_connections.Add(PlayerAFK::onPlayerStartAFK.Connect([this] { Add("idle", "", "1"); }));
    m_connections.Add(AAdsAgent::onAdAsked.Connect(
        [this](const std::string& placement) { Add("ad_asked", placement, "1"); }));
    m_connections.Add(AAdsAgent::onAdShown.Connect(
        [this](const std::string& placement) { Add("ad_shown", placement, "1"); }));
}

void RunObserver::EndMinute() {
    if (!GameDatas::IsInitialized()) {
        return;
    }
    bool income = false;
    for (const auto& [currency, held] : ApplicationManager::datas().currencyDictionary()) {
        const std::uint64_t earned = Total(m_tally.earned(), currency);
        const std::uint64_t spent = Total(m_tally.spent(), currency);
        // exchange stores the new total and returns the old one: totals of 500 and then 620 give
        // 120 for this minute. A currency seen for the first time starts from 0.
        const std::uint64_t earnedNow = earned - std::exchange(m_earnedBefore[currency], earned);
        const std::uint64_t spentNow = spent - std::exchange(m_spentBefore[currency], spent);
        income = income || earnedNow > 0;
        Add("held", currency, std::to_string(held));
        Add("income", currency, std::to_string(earnedNow));
        Add("spent", currency, std::to_string(spentNow));
        // Every change of the saved money goes through the entry points, which the tally hears:
        // what it heard must add up to what is held.
        const std::uint64_t ledger = Total(m_tally.starting(), currency) + earned - spent;
        if (ledger != held && !m_ledgerBroken[currency]) {
            // One row per currency is enough, as the running totals carry a mismatch on into the
            // following minutes.
            m_ledgerBroken[currency] = true;
            Broken(currency, "held " + std::to_string(held) + " but the changes heard add up to " +
                                 std::to_string(ledger));
        }
    }
    if (income || std::exchange(m_boughtThisMinute, false)) {
        m_stalledMinutes = 0;
        m_softLocked = false;
    } else if (++m_stalledMinutes >= SoftLockMinutes && !m_softLocked && m_canBuy()) {
        // Reached at the tenth stalled minute, or later if nothing could be bought until then.
        // m_softLocked holds it to one row until money or a purchase ends the stall.
        m_softLocked = true;
        m_failed = true;
        Add("soft_lock", "", std::to_string(m_stalledMinutes));
    }
}

bool RunObserver::SomethingAffordable() {
    const Level* level = Level::current();
    if (level == nullptr) {
        return false;
    }
    GameDatas& datas = ApplicationManager::datas();
    for (const UpgradeAsset* upgrade : level->upgradeAssets()) {
        // A negative maxUpgradeLevel means no last level, so such an upgrade is never skipped for
        // its level.
        if (upgrade == nullptr || upgrade->upgradeCurrencyAsset == nullptr ||
            (upgrade->maxUpgradeLevel >= 0 &&
             upgrade->UpgradeLevel(datas) >= upgrade->maxUpgradeLevel)) {
            continue;
        }
        if (datas.GetCurrencyValue(upgrade->upgradeCurrencyAsset->name) >=
            upgrade->UpgradePrice(datas)) {
            return true;
        }
    }
    return false;
}

double RunObserver::Now() const {
    return m_engine.GetTime().GetUnscaledTime();
}

void RunObserver::Add(std::string kind, std::string name, std::string value) {
    m_rows.push_back({Now(), std::move(kind), std::move(name), std::move(value)});
}

void RunObserver::Broken(const std::string& currency, const std::string& what) {
    m_failed = true;
    Add("invariant", currency, what);
}

} // namespace Tovel::Sim

#pragma once

#include "engine/core/event.h"
#include "game/app/currency_tally.h"
#include "sim_rows.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tovel::Engine {
class Engine;
}

namespace Tovel::Sim {

// Listens to the game's events for one run and measures it minute by minute: money held, gained
// and lost per currency, upgrades bought, worlds completed, idle spells, ads asked and shown,
// soft-locks and broken money invariants, each as a row of the run's CSV.
class RunObserver {
public:
    // A run is soft-locked after this long without income or a purchase while it could buy.
    static constexpr int SoftLockMinutes = 10;

    // `canBuy` tells whether the player could buy something now; by default, an upgrade of the
    // current world that is not at its last level and costs no more than what is held.
    explicit RunObserver(Engine::Engine& engine, std::function<bool()> canBuy = {});

    // At the end of each game minute: the money rows, the soft-lock watch and the money ledger.
    void EndMinute();

    // A soft-lock or a broken invariant.
    bool Failed() const { return m_failed; }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    struct Amounts {
        std::uint64_t before = 0;
        std::uint64_t now = 0;
    };

    static bool SomethingAffordable();
    double Now() const;
    void Add(std::string kind, std::string name, std::string value);
    void Broken(const std::string& currency, const std::string& what);

    Engine::Engine& m_engine;
    std::function<bool()> m_canBuy;
    CurrencyTally m_tally;
    Engine::ConnectionList m_connections;
    std::map<std::string, Amounts, std::less<>> m_amounts;
    std::map<std::string, std::uint64_t, std::less<>> m_earnedBefore;
    std::map<std::string, std::uint64_t, std::less<>> m_spentBefore;
    std::map<std::string, bool, std::less<>> m_ledgerBroken;
    std::vector<Row> m_rows;
    int m_stalledMinutes = 0;
    bool m_boughtThisMinute = false;
    bool m_softLocked = false;
    bool m_failed = false;
};

} // namespace Tovel::Sim

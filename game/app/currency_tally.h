#pragma once

#include "engine/core/event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Tovel {

// What the player's money gained and lost, per currency, from the moment the game data are
// initialised: every change of the saved currencies counts as a gain or a loss of the
// difference.
class CurrencyTally {
public:
    using Totals = std::map<std::string, std::uint64_t, std::less<>>;

    // Takes the starting amounts once the data are initialised and listens from then on.
    void Start();

    // The amounts when the tally started.
    const Totals& starting() const { return m_starting; }
    const Totals& earned() const { return m_earned; }
    const Totals& spent() const { return m_spent; }

private:
    void OnCurrencyChange(const std::string& currency, std::uint64_t value);

    bool m_started = false;
    Totals m_starting;
    Totals m_last;
    Totals m_earned;
    Totals m_spent;
    Engine::Connection m_change;
};

} // namespace Tovel

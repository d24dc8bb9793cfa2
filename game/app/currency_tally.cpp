/*
 * Splits changes of the saved currencies into earned and spent totals by comparing each new amount
 * with the last one seen.
 */
#include "game/app/currency_tally.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"

namespace Tovel {

void CurrencyTally::Start() {
    GameDatas::RegisterOnInitializedCallback([this] {
        // A repeated call keeps the first starting amounts.
        if (m_started) {
            return;
        }
        m_started = true;
        for (const auto& [name, amount] : ApplicationManager::datas().currencyDictionary()) {
            m_last[name] = amount;
        }
        m_starting = m_last;
        m_change = ApplicationManager::onCurrencyChange.Connect(
            [this](const std::string& currency, std::uint64_t value) {
                OnCurrencyChange(currency, value);
            });
    });
}

void CurrencyTally::OnCurrencyChange(const std::string& currency, std::uint64_t value) {
    // A currency first seen here starts from 0, so its whole amount counts as earned; 100 to 70
    // adds 30 to spent.
    std::uint64_t& last = m_last[currency];
    if (value > last) {
        m_earned[currency] = Engine::Maths::SaturatingAdd(m_earned[currency], value - last);
    } else if (value < last) {
        m_spent[currency] = Engine::Maths::SaturatingAdd(m_spent[currency], last - value);
    }
    last = value;
}

} // namespace Tovel

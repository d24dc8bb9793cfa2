#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/data/feedback_flags.h"
#include "game/data/saved_datas.h"
#include "game/economy/currency.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovel {

enum class LimitType : std::int32_t {
    NoLimit = 0,
    CustomLimitPerCurrency = 1,
    GlobalLimitPerCurrency = 2,
};

// The holdings of a character or any other holder: one amount per currency name, optionally
// capped per currency. Every change plays the feedback asked for and raises onCurrencyChange
// after the store is updated. Amounts never wrap: adds saturate, removals stop at 0.
//
// The limits are read at creation (Awake): set m_limit, m_globalLimit and m_currenciesLimit
// before the component wakes (on a template or an inactive object).
class Inventory : public Engine::Component {
public:
    // (currency name, new amount).
    Engine::Event<const std::string&, std::uint64_t> onCurrencyChange;

    LimitType m_limit = LimitType::NoLimit;
    std::uint64_t m_globalLimit = 10;
    std::vector<Currency> m_currenciesLimit;
    // The limits in force, filled at creation and by SetLimit.
    std::map<std::string, std::uint64_t, std::less<>> currenciesLimit;

    LimitType limitType() const { return m_limit; }

    void Awake() override;

    // Reading an unknown currency creates it at 0.
    virtual std::uint64_t GetCurrency(const std::string& currencyTypeToGet);
    virtual void SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                             FeedbackFlags feedbackFlags);
    virtual void AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                             FeedbackFlags feedbackFlags);
    virtual void RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value,
                                FeedbackFlags feedbackFlags);

    // Over the limited currencies only (false under NoLimit): atLeastOne asks whether any one of
    // them is empty, otherwise whether all of them are.
    bool IsEmpty(bool atLeastOne);
    bool IsEmpty(const std::string& currency);
    // Over the limited currencies only (false under NoLimit): any one, or all of them, at or
    // above its limit.
    bool HasReachLimit(bool atLeastOne);
    bool HasReachLimit(const std::string& currency);

    void SetLimit(const std::string& currency, std::uint64_t limit);
    // Brings one currency down to its limit, telling the listeners when it was above.
    void FixLimit(const std::string& currencyTypeToSet);

    // Makes the given dictionary the store. It is moved in rather than referred to, so the
    // store can never outlive its owner; GetSaveDictionary gives the store itself.
    void LoadInventory(CurrenciesSaves loadedInventory) {
        m_inventory = std::move(loadedInventory);
    }
    CurrenciesSaves& GetSaveDictionary() { return m_inventory; }

    // The string-literal forms, so a call with text never picks the bool overloads.
    bool IsEmpty(const char* currency) { return IsEmpty(std::string(currency)); }
    bool HasReachLimit(const char* currency) { return HasReachLimit(std::string(currency)); }

protected:
    // Plays the sound and haptic of a change; removals play their own sound.
    static void PlayFeedback(FeedbackFlags flags, bool removal);
    // The limit of a currency, or null when it has none or the policy is NoLimit.
    const std::uint64_t* LimitOf(const std::string& currency) const;

private:
    CurrenciesSaves m_inventory;
};

} // namespace Tovel

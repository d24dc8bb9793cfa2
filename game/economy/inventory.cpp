/*
 * Changes stored currency amounts and reports them. A change plays its feedback, updates the
 * store, lets FixLimit bring the amount down to its cap, then raises onCurrencyChange with the
 * amount read back from the store, so listeners see the capped value. Caps come from a map that
 * Awake fills, and LimitOf ignores that map under NoLimit.
 */
#include "game/economy/inventory.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/sound_player.h"

namespace Tovel {

void Inventory::Awake() {
    switch (m_limit) {
    case LimitType::NoLimit:
        break;
    case LimitType::GlobalLimitPerCurrency:
        // One cap for each currency known to the assets; a name outside that dictionary gets no
        // entry here and stays uncapped.
        for (const auto& [name, asset] : ApplicationManager::assets().currencyAssetDictionary) {
            SetLimit(name, m_globalLimit);
        }
        break;
    case LimitType::CustomLimitPerCurrency:
        // A currency listed twice keeps the last cap, since SetLimit overwrites.
        for (const Currency& entry : m_currenciesLimit) {
            SetLimit(entry.type, entry.amount);
        }
        break;
    }
}

void Inventory::PlayFeedback(FeedbackFlags flags, bool removal) {
    if (HasFlag(flags, FeedbackFlags::Sound)) {
        Sounds::Player().PlayUISound(removal ? "CurrencyReceived" : "Collect", 1.0f, 1.0f);
    }
    if (HasFlag(flags, FeedbackFlags::Haptic)) {
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    }
}

const std::uint64_t* Inventory::LimitOf(const std::string& currency) const {
    if (m_limit == LimitType::NoLimit) {
        return nullptr;
    }
    const auto it = currenciesLimit.find(currency);
    return it == currenciesLimit.end() ? nullptr : &it->second;
}

void Inventory::SetLimit(const std::string& currency, std::uint64_t limit) {
    currenciesLimit.insert_or_assign(currency, limit);
}

std::uint64_t Inventory::GetCurrency(const std::string& currencyTypeToGet) {
    return m_inventory.GetOrAdd(currencyTypeToGet);
}

void Inventory::SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                            FeedbackFlags feedbackFlags) {
    PlayFeedback(feedbackFlags, false);
    m_inventory.Set(currencyTypeToSet, value);
    FixLimit(currencyTypeToSet);
    onCurrencyChange.Raise(currencyTypeToSet, m_inventory.GetOrAdd(currencyTypeToSet));
}

void Inventory::AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                            FeedbackFlags feedbackFlags) {
    PlayFeedback(feedbackFlags, false);
    if (std::uint64_t* entry = m_inventory.Find(currencyTypeToAdd)) {
        *entry = Engine::Maths::SaturatingAdd(*entry, value);
    } else {
        // A first-time currency passes no feedback on, because it was already played above.
        // SetCurrency raises the event too, so listeners hear the same total twice and must
        // tolerate repeats.
        SetCurrency(currencyTypeToAdd, value, FeedbackFlags::None);
    }
    FixLimit(currencyTypeToAdd);
    onCurrencyChange.Raise(currencyTypeToAdd, m_inventory.GetOrAdd(currencyTypeToAdd));
}

void Inventory::RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value,
                               FeedbackFlags feedbackFlags) {
    PlayFeedback(feedbackFlags, true);
    std::uint64_t& entry = m_inventory.GetOrAdd(currencyTypeToRemove);
    // Taking 8 from 5 leaves 0 and the shortfall is not reported, so a caller that needs full
    // payment checks the balance first.
    entry = Engine::Maths::SaturatingSub(entry, value);
    FixLimit(currencyTypeToRemove);
    onCurrencyChange.Raise(currencyTypeToRemove, m_inventory.GetOrAdd(currencyTypeToRemove));
}

void Inventory::FixLimit(const std::string& currencyTypeToSet) {
    const std::uint64_t* limit = LimitOf(currencyTypeToSet);
    if (limit == nullptr) {
        return;
    }
    // Copied before the virtual GetCurrency and the listeners run, so one value is used throughout
    // even if they change the limits.
    const std::uint64_t cap = *limit;
    if (GetCurrency(currencyTypeToSet) > cap) {
        m_inventory.Set(currencyTypeToSet, cap);
        // With a cap of 10, adding 5 to 8 stores 13, then 10, and raises 10 both here and again in
        // AddCurrency.
        onCurrencyChange.Raise(currencyTypeToSet, cap);
    }
}

bool Inventory::HasReachLimit(const std::string& currency) {
    const std::uint64_t* limit = LimitOf(currency);
    if (limit == nullptr) {
        return false;
    }
    const std::uint64_t cap = *limit;
    return GetCurrency(currency) >= cap;
}

bool Inventory::HasReachLimit(bool atLeastOne) {
    if (m_limit == LimitType::NoLimit) {
        return false;
    }
    for (const auto& [currency, limit] : currenciesLimit) {
        // GetCurrency may insert a missing name into the store at 0; that does not disturb this
        // loop, which walks the limits.
        const bool reached = GetCurrency(currency) >= limit;
        if (atLeastOne && reached) {
            return true;
        }
        if (!atLeastOne && !reached) {
            return false;
        }
    }
    // Reached when no entry decided the answer, or when the map is empty: with no limits set, the
    // "all" form gives true and the "at least one" form false.
    return !atLeastOne;
}

bool Inventory::IsEmpty(const std::string& currency) {
    return GetCurrency(currency) == 0;
}

bool Inventory::IsEmpty(bool atLeastOne) {
    if (m_limit == LimitType::NoLimit) {
        return false;
    }
    // The limits serve only as the list of currencies to look at; their values play no part.
    for (const auto& [currency, limit] : currenciesLimit) {
        const bool empty = GetCurrency(currency) == 0;
        if (atLeastOne && empty) {
            return true;
        }
        if (!atLeastOne && !empty) {
            return false;
        }
    }
    return !atLeastOne;
}

} // namespace Tovel

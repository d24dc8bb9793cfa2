#pragma once

#include "engine/core/event.h"
#include "game/economy/inventory.h"

namespace Tovel {

// The player's inventory keeps nothing itself: every change goes to the application manager's
// money entry points (the saved currencies), and their change event comes back as this
// inventory's onCurrencyChange. Limits set at creation count for IsEmpty and HasReachLimit, but
// the player's amounts are never clamped.
class PlayerInventory : public Inventory {
public:
    void Awake() override;

    std::uint64_t GetCurrency(const std::string& currencyTypeToGet) override;
    void SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                     FeedbackFlags feedbackFlags) override;
    void AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                     FeedbackFlags feedbackFlags) override;
    void RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value,
                        FeedbackFlags feedbackFlags) override;

    void OnCurrencyChange(const std::string& currencyType, std::uint64_t value);

private:
    // Dropped with the component, so the registration never outlives it.
    Engine::Connection m_currencyChange;
};

} // namespace Tovel

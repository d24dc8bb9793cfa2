/*
 * Reads and writes go straight to ApplicationManager's static functions, so GetCurrency looks the
 * amount up afresh on each call, and listeners hear of a write through the subscription that Awake
 * makes.
 */
#include "game/economy/player_inventory.h"

#include "game/app/application_manager.h"

namespace Tovel {

void PlayerInventory::Awake() {
    Inventory::Awake();
    // Until this has run, a change to the player's money raises nothing here.
    m_currencyChange = ApplicationManager::onCurrencyChange.Connect(
        [this](const std::string& type, std::uint64_t value) { OnCurrencyChange(type, value); });
}

void PlayerInventory::OnCurrencyChange(const std::string& currencyType, std::uint64_t value) {
    onCurrencyChange.Raise(currencyType, value);
}

std::uint64_t PlayerInventory::GetCurrency(const std::string& currencyTypeToGet) {
    return ApplicationManager::datas().GetCurrencyValue(currencyTypeToGet);
}

void PlayerInventory::SetCurrency(const std::string& currencyTypeToSet, std::uint64_t value,
                                  FeedbackFlags feedbackFlags) {
    // Raises nothing itself: the manager's change event comes back through OnCurrencyChange, and
    // raising here too would make listeners hear one change twice.
    ApplicationManager::SetCurrency(currencyTypeToSet, value, feedbackFlags);
}

void PlayerInventory::AddCurrency(const std::string& currencyTypeToAdd, std::uint64_t value,
                                  FeedbackFlags feedbackFlags) {
    ApplicationManager::AddCurrency(currencyTypeToAdd, value, feedbackFlags);
}

void PlayerInventory::RemoveCurrency(const std::string& currencyTypeToRemove, std::uint64_t value,
                                     FeedbackFlags feedbackFlags) {
    ApplicationManager::RemoveCurrency(currencyTypeToRemove, value, feedbackFlags);
}

} // namespace Tovel

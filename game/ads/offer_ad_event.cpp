/*
 * Works out what a money offer is worth and pays it out when the video's reward comes. Setup must
 * run first: it stores the amount, currency and pile that the payment later reads back through
 * GetAdCurrencyValue. The payment takes one of two routes, an animated transfer from the pile to
 * the player or a direct credit.
 */
#include "game/ads/offer_ad_event.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/audio/sound_player.h"
#include "game/characters/character.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency_transactions.h"
#include "game/economy/inventory.h"
#include "game/world/stack_manager.h"

namespace Tovel {

std::uint64_t OfferValue(float highestTilePriceMultiplier, std::uint64_t highestTilePrice) {
    // A float holds whole numbers exactly only up to 16,777,216, so large prices are rounded:
    // 16,777,217 with a multiplier of 1 gives 16,777,216.
    const float amount = highestTilePriceMultiplier * static_cast<float>(highestTilePrice);
    return Engine::Maths::SaturatingToU64(static_cast<double>(amount));
}

void OfferAdEvent::Setup(std::uint64_t _currencyAmount, Engine::GameObject* _spawnTransform,
                         const CurrencyAsset* _currencyAsset) {
    m_currencyAmount = _currencyAmount;
    m_spawnTransform = _spawnTransform;
    m_hasSpawnTransform = _spawnTransform != nullptr;
    // Kept as a plain pointer, so the asset must outlive this event; a null one yields an empty
    // currency name.
    m_currencyAsset = _currencyAsset;
}

Currency OfferAdEvent::GetAdCurrencyValue() const {
    return {m_currencyAsset != nullptr ? m_currencyAsset->name : std::string(), m_currencyAmount};
}

void OfferAdEvent::RewardedBehaviour() {
    // Raised before the pile is looked up below, so a listener that removes the pile at once sends
    // the payment down the direct route.
    onRewardedBehaviour.Raise();
    Sounds::Player().PlayUISound("CashIn", 1.0f, 1.0f);
    const Currency reward = GetAdCurrencyValue();
    constexpr FeedbackFlags feedback = FeedbackFlags::Haptic | FeedbackFlags::Sound;
    Engine::GameObject* origin = m_spawnTransform.Get();
    Character* player = GameManager::player();
    // A pile gone from the world (or no player to fly to) still pays: at once, to the counters.
    if (!m_hasSpawnTransform || origin == nullptr || player == nullptr) {
        ApplicationManager::AddCurrency(reward.type, reward.amount, feedback);
        return;
    }
    CurrencyExchangeParameters parameters;
    parameters.currencySent = reward;
    parameters.currencyReceived = reward;
    parameters.originTarget = FollowingUtility(origin);
    parameters.destinationTarget = FollowingUtility(&player->GetGameObject());
    const StackManager* stack = player->stackManager();
    // Without a stack manager the money flies to the player object itself.
    parameters.stackDestinationTarget =
        stack != nullptr ? stack->GetFollowingUtility(reward.type) : parameters.destinationTarget;
    parameters.receiverInventory = player->inventory();
    parameters.receivedCurrencyIsRatio = false;
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndCharacter, parameters, feedback,
                                       feedback);
}

} // namespace Tovel

#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/ads/a_ad_event.h"

#include <cstdint>
#include <string>

namespace Tovel {

struct CurrencyAsset;

// The money of an offer: the multiplier times the highest price met, in 32-bit float and cut
// to a whole amount, that saturates at the largest amount instead of wrapping.
std::uint64_t OfferValue(float highestTilePriceMultiplier, std::uint64_t highestTilePrice);

// The money offer: a video for an amount of a currency, which flies to the player from where
// the pile lies (or is credited at once when it lies nowhere).
class OfferAdEvent : public ARewardedAdEvent {
public:
    static constexpr const char* Placement = "RV_OfferAdEvent";

    void Setup(std::uint64_t _currencyAmount, Engine::GameObject* _spawnTransform,
               const CurrencyAsset* _currencyAsset);

    std::string GetAdBtnEventName() const override { return Placement; }
    std::string GetAdBtnText() const override { return "CLAIM"; }
    std::string GetAdDescText() const override { return {}; }
    Currency GetAdCurrencyValue() const override;
    void RewardedBehaviour() override;
    void NoThanksBehaviour() override {}

    // The pile's bills go as the money leaves it.
    Engine::Event<> onRewardedBehaviour;

private:
    std::uint64_t m_currencyAmount = 0;
    Engine::Handle<Engine::GameObject> m_spawnTransform;
    bool m_hasSpawnTransform = false;
    const CurrencyAsset* m_currencyAsset = nullptr;
};

} // namespace Tovel

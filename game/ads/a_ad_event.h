#pragma once

#include "game/economy/currency.h"

#include <string>

namespace Tovel {

// What an offer in the world tells the ad popup: what to show, the placement of its ad, and
// what to do after the video, the interstitial or a refusal.
class IAdEvent {
public:
    virtual ~IAdEvent() = default;

    virtual bool IsRewardedAdEvent() const = 0;
    // The ad placement, also the key of the free-reward record.
    virtual std::string GetAdBtnEventName() const = 0;
    virtual std::string GetAdBtnText() const = 0;
    virtual std::string GetNoThanksBtnText() const = 0;
    virtual std::string GetAdDescText() const = 0;
    virtual Currency GetAdCurrencyValue() const = 0;
    virtual void InterstitialBehaviour() = 0;
    virtual void RewardedBehaviour() = 0;
    virtual void NoThanksBehaviour() = 0;
    virtual bool UseFreeRVSystem() const = 0;
};

// An offer taken by watching a rewarded video.
class ARewardedAdEvent : public IAdEvent {
public:
    bool IsRewardedAdEvent() const override { return true; }
    std::string GetNoThanksBtnText() const override { return "NO THANKS"; }
    Currency GetAdCurrencyValue() const override { return {}; }
    void InterstitialBehaviour() override {}
    bool UseFreeRVSystem() const override { return true; }
};

// An offer granted after an interstitial.
class AInterstitialAdEvent : public IAdEvent {
public:
    bool IsRewardedAdEvent() const override { return false; }
    std::string GetNoThanksBtnText() const override { return "NO THANKS"; }
    Currency GetAdCurrencyValue() const override { return {}; }
    void RewardedBehaviour() override {}
    void NoThanksBehaviour() override {}
    bool UseFreeRVSystem() const override { return false; }
};

} // namespace Tovel

#pragma once

#include "game/ads/simulated_ad_network.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tovel {

// The line an ad panel shows for the placement that asked for it.
inline std::string PlacementText(std::string_view placementId) {
    return "Placement: " + std::string(placementId);
}

// An ad as it stands on screen, and the buttons the player may press on it.
struct AdOnScreen {
    AdKind kind = AdKind::Interstitial;
    std::string placementText;
    // Seconds still to play, for an ad that plays a set length and ends by itself.
    std::optional<double> secondsLeft;
    bool canClose = false;
    bool canSkip = false;
};

// What an agent whose ads play in the window gives the ad card: the ad it has on screen, if
// any, and the card's buttons. Pressing a button the ad does not offer does nothing.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    virtual std::optional<AdOnScreen> adOnScreen() const = 0;
    virtual void CloseAd() = 0;
    virtual void SkipAd() = 0;
};

} // namespace Tovel

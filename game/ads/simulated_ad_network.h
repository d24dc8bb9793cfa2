#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// How the simulated mediation network behaves: the share of loads that bring an ad, the seconds
// a load takes, the share of shows that fail to display, and how long a shown ad plays.
struct AdNetworkSettings {
    double fill = 1.0;
    double latency = 0.5;
    double fail = 0.0;
    double watchSeconds = 5.0;
};

struct AdNetworkSettingsResult {
    AdNetworkSettings settings;
    std::string error; // empty when the text was valid
};

// Reads "fill=0.8,latency=2,fail=0.1"; keys may come in any order and each at most once, the
// shares lie in [0, 1], the seconds in [0, 600]. Unnamed keys keep their defaults.
AdNetworkSettingsResult ParseAdNetworkSettings(std::string_view text);

enum class AdKind { Interstitial = 0, Rewarded = 1 };

// A mediation network with no network behind it: ads load after a latency and are filled or not
// at random, a show displays or fails, plays its length, grants the reward (rewarded ads only)
// and then hides, always in that order. Time moves only through Advance, so tests step it.
class SimulatedAdNetwork {
public:
    // The ad now playing: its kind, placement and the seconds it has played and has left.
    struct Showing {
        AdKind kind;
        std::string placement;
        double remaining;
        double played = 0.0;
    };

    struct Listener {
        std::function<void(AdKind)> loaded;
        std::function<void(AdKind)> loadFailed;
        std::function<void(AdKind, const std::string&)> displayed;
        std::function<void(AdKind, const std::string&)> displayFailed;
        std::function<void(const std::string&)> rewardReceived;
        std::function<void(AdKind, const std::string&)> hidden;
    };

    SimulatedAdNetwork(AdNetworkSettings settings, std::uint32_t seed);

    void SetListener(Listener listener) { m_listener = std::move(listener); }
    const AdNetworkSettings& settings() const { return m_settings; }

    // A load already under way for the kind is kept rather than doubled.
    void Load(AdKind kind);
    bool IsReady(AdKind kind) const { return m_ready[Index(kind)]; }
    // Shows the loaded ad of the kind (the ad is used up); with none loaded the display fails.
    void Show(AdKind kind, std::string_view placement);
    // Ends a playing ad at once, as a player closing it early: hidden, with no reward.
    void CloseEarly();
    bool isShowing() const { return m_showing.has_value(); }
    const Showing* showing() const { return m_showing ? &*m_showing : nullptr; }

    void Advance(double seconds);

    void ShowBanner() { m_bannerShowing = true; }
    void HideBanner() { m_bannerShowing = false; }
    bool isBannerShowing() const { return m_bannerShowing; }

private:
    static std::size_t Index(AdKind kind) { return static_cast<std::size_t>(kind); }
    bool Roll(double share);

    AdNetworkSettings m_settings;
    std::mt19937 m_random;
    Listener m_listener;
    std::optional<double> m_loading[2];
    bool m_ready[2] = {false, false};
    std::optional<Showing> m_showing;
    bool m_bannerShowing = false;
};

} // namespace Tovel

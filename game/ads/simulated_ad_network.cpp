/*
 * Parses the network settings from text and plays out ad loads and shows against a clock that the
 * caller steps. Load starts a countdown, Advance runs it down and rolls whether an ad arrived, and
 * Show uses that ad up and starts a second countdown that Advance finishes. Results go out through
 * the listener, whose callbacks may each be left empty. Randomness comes from one seeded
 * generator, so the same seed and the same sequence of calls give the same outcomes.
 */
#include "game/ads/simulated_ad_network.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace Tovel {

AdNetworkSettingsResult ParseAdNetworkSettings(std::string_view text) {
    AdNetworkSettingsResult result;
    const auto fail = [&](std::string why) {
        // Settings read before the error stay in the result, so callers must check error before
        // using them.
        result.error = "--ads needs fill=SHARE,latency=SECONDS,fail=SHARE (" + why + "), got \"" +
                       std::string(text) + "\"";
        return result;
    };
    if (text.empty()) {
        return fail("nothing given");
    }
    std::set<std::string_view> seen;
    std::size_t start = 0;
    // The bound includes the end of the text so that a trailing comma is an error: "fill=1,"
    // leaves start at 7, equal to the size, and the empty pair found there has no value. Without
    // the comma, start becomes 7 against a size of 6 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view pair = text.substr(start, comma - start);
        start = comma + 1;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            return fail("\"" + std::string(pair) + "\" has no value");
        }
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value = pair.substr(eq + 1);
        double number = 0.0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The end check rejects trailing characters such as "2s", and the finite check rejects
        // "inf" and "nan", which from_chars accepts.
        if (ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(number)) {
            return fail("\"" + std::string(value) + "\" is not a number");
        }
        if (!seen.insert(key).second) {
            return fail(std::string(key) + " is given twice");
        }
        const bool share = key == "fill" || key == "fail";
        if (share && (number < 0.0 || number > 1.0)) {
            return fail(std::string(key) + " lies from 0 to 1");
        }
        if (key == "latency" && (number < 0.0 || number > 600.0)) {
            return fail("latency lies from 0 to 600 seconds");
        }
        if (key == "fill") {
            result.settings.fill = number;
        } else if (key == "fail") {
            result.settings.fail = number;
        } else if (key == "latency") {
            result.settings.latency = number;
        } else {
            return fail("unknown key \"" + std::string(key) + "\"");
        }
    }
    return result;
}

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, std::uint32_t seed)
    : m_settings(settings), m_random(seed) {}

bool SimulatedAdNetwork::Roll(double share) {
    // The draw lies in [0, 1) and the comparison is strict, so a share of 0 never succeeds and a
    // share of 1 does every time.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < share;
}

void SimulatedAdNetwork::Load(AdKind kind) {
    if (!m_loading[Index(kind)]) {
        // Even a latency of 0 completes no sooner than the next Advance, so no listener is called
        // from inside Load.
        m_loading[Index(kind)] = m_settings.latency;
    }
}

void SimulatedAdNetwork::Show(AdKind kind, std::string_view placement) {
    const std::string text(placement);
    // The failure roll comes last, so a show refused for another reason uses up no random number.
    // Each of these failures also drops the ready ad, and a new Load is needed.
    if (!m_ready[Index(kind)] || m_showing || Roll(m_settings.fail)) {
        m_ready[Index(kind)] = false;
        if (m_listener.displayFailed) {
            m_listener.displayFailed(kind, text);
        }
        return;
    }
    m_ready[Index(kind)] = false;
    m_showing = Showing{kind, text, m_settings.watchSeconds};
    if (m_listener.displayed) {
        m_listener.displayed(kind, text);
    }
}

void SimulatedAdNetwork::CloseEarly() {
    // Cleared before the listener hears of it, so the listener can already start another show.
    if (std::optional<Showing> ended = std::exchange(m_showing, std::nullopt)) {
        if (m_listener.hidden) {
            m_listener.hidden(ended->kind, ended->placement);
        }
    }
}

void SimulatedAdNetwork::Advance(double seconds) {
    for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        std::optional<double>& loading = m_loading[Index(kind)];
        if (!loading) {
            continue;
        }
        *loading -= seconds;
        // Time beyond the end is dropped: a latency of 0.5 stepped by 0.3 leaves 0.2, and the
        // second step finishes the load.
        if (*loading > 0.0) {
            continue;
        }
        // Reset before the callbacks; otherwise a listener that asks for a new load at once would
        // be ignored as having one under way.
        loading.reset();
        if (Roll(m_settings.fill)) {
            m_ready[Index(kind)] = true;
            if (m_listener.loaded) {
                m_listener.loaded(kind);
            }
        } else if (m_listener.loadFailed) {
            m_listener.loadFailed(kind);
        }
    }
    // Shows are stepped after loads, so an ad shown from a loaded callback already plays through
    // this step.
    if (!m_showing) {
        return;
    }
    m_showing->remaining -= seconds;
    m_showing->played += seconds;
    if (m_showing->remaining > 0.0) {
        return;
    }
    const Showing ended = *std::exchange(m_showing, std::nullopt);
    if (ended.kind == AdKind::Rewarded && m_listener.rewardReceived) {
        m_listener.rewardReceived(ended.placement);
    }
    if (m_listener.hidden) {
        m_listener.hidden(ended.kind, ended.placement);
    }
}

} // namespace Tovel

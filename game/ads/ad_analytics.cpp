/*
 * Packs one ad step into an analytics event, reading the network state at the moment of sending; a
 * kind other than Interstitial is labelled "rewarded".
 */
#include "game/ads/ad_analytics.h"

#include "game/analytics/analytics_manager.h"
#include "game/app/application_manager.h"

namespace Tovel {

void SendAdEvent(std::string_view name, AdKind kind, const std::string& placement,
                 std::string_view result) {
    AnalyticsManager::SendEvent(
        name,
        {{"ad_type", std::string(kind == AdKind::Interstitial ? "interstitial" : "rewarded")},
         {"placement", placement},
         {"result", std::string(result)},
         {"connection", ApplicationManager::networkReachable()}},
        false);
}

} // namespace Tovel

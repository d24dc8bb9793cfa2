#pragma once

#include "game/ads/simulated_ad_network.h"

#include <string>
#include <string_view>

namespace Tovel {

// One step of an ad sent to analytics: its kind, placement, result and whether the device had
// a connection at the time.
void SendAdEvent(std::string_view name, AdKind kind, const std::string& placement,
                 std::string_view result);

} // namespace Tovel

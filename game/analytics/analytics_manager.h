#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tovel {

// One property value of an analytics event.
using AnalyticsValue = std::variant<std::string, std::int32_t, bool>;
// An event's properties, kept in the order they were filled.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

// The game's one entry point for analytics; holds no state. Events go to the local analytics
// service: one JSON line per event, {"event": name, "properties": {...}}, appended to
// analytics.jsonl in the data folder of the current engine. A line is written with a single
// append, so a crash leaves whole lines behind; a file that cannot be written is logged and
// the game goes on.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    static constexpr std::string_view FileName = "analytics.jsonl";

    static void SendEvent(std::string_view eventName);
    // forceSending asks the service to send what it has buffered at once; the local service
    // writes every event at once anyway.
    static void SendEvent(std::string_view eventName, const AnalyticsProperties& properties,
                          bool forceSending);
};

} // namespace Tovel

#pragma once

#include <cstdint>
#include <functional>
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

// When and in which session an event happened.
struct AnalyticsContext {
    std::uint32_t time = 0; // seconds since 1970-01-01 UTC
    std::uint32_t session = 0;
};

// The game's one entry point for analytics; holds no state of its own. Events go to the local
// analytics service: one JSON line per event, {"event": name, "time": seconds UTC, "session":
// number, "properties": {...}}, appended to analytics.jsonl in the data folder of the current
// engine. A line is written with a single append, so a crash leaves whole lines behind; a file
// that cannot be written is logged and the game goes on.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    static constexpr std::string_view FileName = "analytics.jsonl";

    // Where the time and session of each event come from (the application manager's clock and
    // saved session count); without one, the wall clock and session 0.
    static void SetContext(std::function<AnalyticsContext()> context);

    static void SendEvent(std::string_view eventName);
    // forceSending asks the service to send what it has buffered at once; the local service
    // writes every event at once anyway.
    static void SendEvent(std::string_view eventName, const AnalyticsProperties& properties,
                          bool forceSending);
};

} // namespace Tovel

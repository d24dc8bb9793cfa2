/*
 * Turns each analytics event into one line of JSON and appends it to a file in the engine's data
 * folder. Both SendEvent overloads lead to Write, which asks CurrentContext for the time and
 * session, builds the line and hands it to AppendToFile. The one thing kept between calls is the
 * context function. Failures end in a logged warning and are not reported to the caller.
 */
#include "game/analytics/analytics_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_system.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace Tovel {

namespace {

// Appends the bytes with one write where the system allows it; false with errno set otherwise.
bool AppendToFile(const std::string& path, const std::string& bytes) {
    // O_APPEND makes each write land at the current end of the file, whatever was added since it
    // was opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; one
    // interrupted by a signal is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The close may overwrite errno, and the caller's warning needs the reason the write
            // failed.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

std::function<AnalyticsContext()>& Context() {
    // Built on first use, so a context can be set even while other static objects are still being
    // initialised.
    static std::function<AnalyticsContext()> context;
    return context;
}

AnalyticsContext CurrentContext() {
    if (Context()) {
        return Context()();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()),
        0};
}

void Write(std::string_view eventName, const AnalyticsProperties& properties) {
    const AnalyticsContext context = CurrentContext();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(eventName);
    line["time"] = context.time;
    line["session"] = context.session;
    // Created as an object so that an event without properties writes {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& property : properties) {
        // The visit keeps the value's type, giving a JSON string, number or boolean. A name that
        // occurs twice keeps its first position and takes the last value.
        std::visit([&](const auto& v) { values[property.first] = v; }, property.second);
    }
    line["properties"] = std::move(values);
    // Names come from scene objects and content: bad UTF-8 is replaced, never thrown on.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (engine == nullptr) {
        Engine::Log::Warning("Analytics event " + std::string(eventName) +
                             " dropped: no engine is running");
        return;
    }
    const std::filesystem::path file =
        Engine::PlatformSystem::Of(*engine).DataFolder() / std::string(AnalyticsManager::FileName);
    if (!AppendToFile(file.string(), text)) {
        Engine::Log::Warning("Analytics event " + std::string(eventName) + " not written to " +
                             file.string() + ": " + std::strerror(errno));
    }
}

} // namespace

void AnalyticsManager::SetContext(std::function<AnalyticsContext()> context) {
    // An empty function brings back the wall clock and session 0.
    Context() = std::move(context);
}

void AnalyticsManager::SendEvent(std::string_view eventName) {
    Write(eventName, {});
}

void AnalyticsManager::SendEvent(std::string_view eventName, const AnalyticsProperties& properties,
                                 bool /*forceSending*/) {
    Write(eventName, properties);
}

} // namespace Tovel

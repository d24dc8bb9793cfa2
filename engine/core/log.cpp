/*
 * Filters messages by level and passes them to one process-wide sink, or to stderr while that sink
 * is empty. The sink and the minimum level live in one shared state. LogCapture borrows the sink
 * by swapping itself in and later restoring the one it found, so nested captures must end in
 * reverse order of creation.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Tovel::Engine {

namespace {

struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so logging from another static object's constructor already finds a valid
// state.
LogState& State() {
    static LogState state;
    return state;
}

void WriteToStderr(LogLevel level, std::string_view message) {
    // A string_view need not end in a zero byte, so the precision passes its length.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                 ToString(level).data(), static_cast<int>(message.size()), message.data());
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Dropped messages never reach the sink, so a LogCapture does not see them either.
    if (level < state.minimum) {
        return;
    }
    if (state.sink) {
        state.sink(level, message);
    } else {
        WriteToStderr(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(State().sink, std::move(sink));
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        m_entries.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(m_previous));
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.level == level; }));
}

} // namespace Tovel::Engine

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

// The engine's log. Messages go to one process-wide sink (stderr by default); tests swap it for
// a LogCapture. Bad data is reported here with a fixed text and the game goes on.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped (Info by default).
    static void SetMinimumLevel(LogLevel level);
};

// Collects every message written while it lives, then puts the previous sink back.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // True when some message of the level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    Log::Sink m_previous;
};

} // namespace Tovel::Engine

/*
 * Stands in for a device's notification service by keeping the scheduled list in memory and
 * mirroring it to a JSON file. The constructor loads the list through Read, and Send and Cancel
 * change it and then call Write, which replaces the whole file. Read and Describe are static and
 * need just the folder, so the file can be inspected without a service object. Times are seconds
 * in memory and UTC text on disk, converted by UtcText and ParseUtc.
 */
#include "game/notifications/notification_service.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace Tovel {

namespace {

std::filesystem::path FileIn(const std::filesystem::path& folder) {
    return folder / std::string(FileNotificationService::FileName);
}

// Inverse of UtcText; false when the text is not of that form.
bool ParseUtc(const std::string& text, std::uint32_t& seconds) {
    std::tm parts{};
    char zone = 0;
    // Seven conversions are required, the last being the zone letter, so a time cut off before it
    // is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z') {
        return false;
    }
    // std::tm counts years from 1900 and months from 0, so 2023-11 becomes 123 and 10.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    const std::time_t value = timegm(&parts);
    // Checked before the cast, which would wrap. The last second that fits is
    // 2106-02-07T06:28:15Z; the test for negatives also catches timegm's -1 on failure.
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    seconds = static_cast<std::uint32_t>(value);
    return true;
}

} // namespace

FileNotificationService::FileNotificationService(std::filesystem::path dataFolder)
    : m_file(FileIn(dataFolder)) {
    std::string error;
    // After a failed read the list is empty and the damaged file stays on disk until the next Send
    // writes over it.
    m_scheduled = Read(dataFolder, &error);
    if (!error.empty()) {
        Engine::Log::Warning(error + "; the scheduled notifications start anew");
    }
}

std::string FileNotificationService::UtcText(std::uint32_t seconds) {
    const std::time_t value = seconds;
    std::tm parts{};
    gmtime_r(&value, &parts);
    // The text takes 20 characters and a terminator for the whole 32-bit range; 0 gives
    // 1970-01-01T00:00:00Z.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::vector<ScheduledNotification>
FileNotificationService::Read(const std::filesystem::path& dataFolder, std::string* error) {
    const std::filesystem::path file = FileIn(dataFolder);
    std::error_code ec;
    // A missing file is the normal first run and sets no error. The error_code form does not
    // throw; a failed check counts as missing.
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    std::string text;
    std::vector<ScheduledNotification> read;
    // Parsing without exceptions yields a discarded value on bad text, and a failed read yields
    // null. Neither is an array, so both end in the error branch below, while an empty array is a
    // valid empty list.
    const nlohmann::json json = Engine::ReadWholeFile(file, text)
                                    ? nlohmann::json::parse(text, nullptr, false)
                                    : nlohmann::json();
    bool ok = json.is_array();
    for (const nlohmann::json& entry : ok ? json : nlohmann::json::array()) {
        ScheduledNotification n;
        // Only the id and the time are required; absent texts and icons become empty. One entry
        // that fails this test rejects the whole file, including the entries already read.
        ok = entry.is_object() && entry.value("id", nlohmann::json()).is_number_integer() &&
             ParseUtc(entry.value("time", std::string()), n.fireTime);
        if (!ok) {
            break;
        }
        n.id = entry["id"].get<std::int32_t>();
        n.channel = entry.value("channel", std::string());
        n.title = entry.value("title", std::string());
        n.text = entry.value("text", std::string());
        n.smallIcon = entry.value("smallIcon", std::string());
        n.largeIcon = entry.value("largeIcon", std::string());
        read.push_back(std::move(n));
    }
    if (!ok) {
        if (error != nullptr) {
            *error = "The notifications in " + file.string() + " are unreadable";
        }
        return {};
    }
    return read;
}

std::string FileNotificationService::Describe(const std::filesystem::path& dataFolder) {
    std::string error;
    const std::vector<ScheduledNotification> scheduled = Read(dataFolder, &error);
    // Tested before the empty list, because a damaged file also returns no entries.
    if (!error.empty()) {
        return error + "\n";
    }
    if (scheduled.empty()) {
        return "No notification is scheduled in " + dataFolder.string() + "\n";
    }
    std::string text;
    for (const ScheduledNotification& n : scheduled) {
        text += UtcText(n.fireTime) + "  " + n.channel + "  " + n.title + ": " + n.text + "\n";
    }
    return text;
}

void FileNotificationService::Write() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ScheduledNotification& n : m_scheduled) {
        list.push_back({{"id", n.id},
                        {"channel", n.channel},
                        {"title", n.title},
                        {"text", n.text},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"time", UtcText(n.fireTime)}});
    }
    // Invalid UTF-8 in a text is replaced in the output; the default handler would throw. The
    // ordered type keeps the keys in the order written above.
    const std::string text =
        list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // A failed write is logged and the list in memory stays as it is, so the next successful write
    // records it too.
    if (const Engine::FileWriteResult written = Engine::WriteFileAtomically(m_file, text);
        !written) {
        Engine::Log::Warning("Notifications not recorded in " + m_file.string() + ": " +
                             written.error);
    }
}

std::optional<NotificationChannel>
FileNotificationService::GetChannel(const std::string& id) const {
    const auto found = std::find_if(m_channels.begin(), m_channels.end(),
                                    [&id](const NotificationChannel& c) { return c.id == id; });
    return found != m_channels.end() ? std::optional(*found) : std::nullopt;
}

void FileNotificationService::RegisterChannel(NotificationChannel channel) {
    // Removing the old entry first keeps ids unique, so registering an id again replaces its
    // channel.
    std::erase_if(m_channels,
                  [&channel](const NotificationChannel& c) { return c.id == channel.id; });
    m_channels.push_back(std::move(channel));
}

std::int32_t FileNotificationService::Send(ScheduledNotification notification) {
    // The new id is one above the highest in the list, 1 when it is empty: ids 3 and 7 give 8. The
    // test for the largest value avoids signed overflow. An id can return once the highest
    // notification is cancelled.
    std::int32_t next = 1;
    for (const ScheduledNotification& n : m_scheduled) {
        next = std::max(next, n.id == std::numeric_limits<std::int32_t>::max() ? 1 : n.id + 1);
    }
    notification.id = next;
    m_scheduled.push_back(std::move(notification));
    Write();
    return next;
}

void FileNotificationService::Cancel(std::int32_t id) {
    // An unknown id changes nothing and leaves the file untouched.
    if (std::erase_if(m_scheduled, [id](const ScheduledNotification& n) { return n.id == id; }) >
        0) {
        Write();
    }
}

} // namespace Tovel

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tovel {

// A channel of the device's local-notification service.
struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

// One notification handed to the service.
struct ScheduledNotification {
    std::int32_t id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::uint32_t fireTime = 0; // seconds since 1970-01-01 UTC
};

// The device's local-notification service: channels, sending and cancelling.
class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;
    virtual void RegisterChannel(NotificationChannel channel) = 0;
    // Returns the notification's identifier.
    virtual std::int32_t Send(ScheduledNotification notification) = 0;
    virtual void Cancel(std::int32_t id) = 0;
};

// The desktop's service: it keeps what is scheduled in notifications.json in the data folder (a
// JSON array, one object per notification with its id, channel, title, text, icons and UTC
// fire time), so a later run, and `tovel --notifications`, see it. Channels live for the run.
class FileNotificationService final : public INotificationService {
public:
    static constexpr std::string_view FileName = "notifications.json";

    explicit FileNotificationService(std::filesystem::path dataFolder);

    std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
    void RegisterChannel(NotificationChannel channel) override;
    std::int32_t Send(ScheduledNotification notification) override;
    void Cancel(std::int32_t id) override;

    // The notifications recorded in the folder's file; empty when there is none. A damaged
    // file reads as empty with `error` set.
    static std::vector<ScheduledNotification> Read(const std::filesystem::path& dataFolder,
                                                   std::string* error = nullptr);
    // "2023-11-15T02:13:20Z"
    static std::string UtcText(std::uint32_t seconds);

    // What the folder has scheduled, a line each ("<UTC time>  <channel>  <title>: <text>"), or
    // a line saying there is nothing.
    static std::string Describe(const std::filesystem::path& dataFolder);

private:
    void Write() const;

    std::filesystem::path m_file;
    std::vector<ScheduledNotification> m_scheduled;
    std::vector<NotificationChannel> m_channels;
};

} // namespace Tovel

#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/data/singleton.h"
#include "game/notifications/notification_service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// One reminder: the game's key for it, its texts and when it fires (seconds UTC).
struct LocalNotification {
    std::string ID;
    std::string title;
    std::string content;
    std::uint32_t scheduledTime = 0;
    bool operator==(const LocalNotification&) const = default;
};

// Talks to the device's notification service. The base schedules nothing: scheduling cancels
// the key, cancelling removes it from the saved dictionary.
class ALocalNotificationSystem {
public:
    virtual ~ALocalNotificationSystem() = default;
    // Calls onInitDone when ready (the base at once).
    virtual Engine::Routine Init(std::function<void()> onInitDone);
    virtual bool AuthorizationGranted() { return true; }
    virtual void ScheduleNotification(const LocalNotification& notification);
    virtual void CancelNotification(const std::string& ID);
    virtual std::optional<std::string> CheckWasOpenFromNotification() { return std::nullopt; }
};

// The system over a notification service: one channel, the game's icons, the service's
// identifiers kept in the saved game under the reminder's key.
class ServiceLocalNotificationSystem final : public ALocalNotificationSystem {
public:
    static constexpr std::string_view SmallIcon = "zorbo_small_icon";
    static constexpr std::string_view LargeIcon = "zorbo_large_icon";

    ServiceLocalNotificationSystem(std::unique_ptr<INotificationService> service,
                                   std::string channelId);

    Engine::Routine Init(std::function<void()> onInitDone) override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(const std::string& ID) override;

private:
    std::unique_ptr<INotificationService> m_service;
    std::string m_channelId;
};

// Schedules the three come-back reminders at every start (4 hours, 2 days and 4 days on), so a
// player who keeps playing never sees them; the next start cancels and replaces them. The
// player's notifications switch gates all scheduling: off, every scheduled reminder is
// cancelled; on again, the reminders are scheduled anew from that moment.
class LocalNotificationManager final : public Singleton<LocalNotificationManager> {
public:
    struct Reminder {
        const char* key;
        std::uint32_t delaySeconds;
        const char* title;
        const char* content;
    };
    static const std::vector<Reminder>& Reminders();

    // How the platform's service is made; by default the data folder's notifications.json.
    using ServiceFactory = std::function<std::unique_ptr<INotificationService>()>;
    static void SetServiceFactory(ServiceFactory factory);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ScheduleNotification(const std::string& ID, const std::string& title,
                                     const std::string& iosSubtitle, const std::string& content,
                                     std::uint32_t scheduledTime);
    static void ScheduleNotification(const LocalNotification& localNotification);
    static void CancelNotification(const std::string& ID);
    static void OnNotificationSettingChanged();
    static void RegisterQueuedNotification();
    static std::optional<std::string> CheckWasOpenFromNotification();
    static void PrepareConnectNotif();
    static void PrepareH4Notif();
    static void PrepareD2Notif();
    static void PrepareD4Notif();
    static void CancelH4Notif();
    static void CancelD2Notif();
    static void CancelD4Notif();

    static ALocalNotificationSystem* system();
    static std::size_t queuedCount();
    static void ResetClassState();

private:
    void Init();
    static void OnInitDone();
    static void Prepare(std::size_t reminder);
    static void CancelReminder(std::size_t reminder);
    static bool CanSend();

    Engine::Connection m_settingChanged;
};

} // namespace Tovel

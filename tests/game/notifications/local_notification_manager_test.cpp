/*
 * Follows the reminder notifications through first start, a later start, switching off and on, and
 * a disabled configuration. Start boots the game if needed and adds the manager; reminders then go
 * either to the file-backed service, read back through Recorded, or to LoggingService, which
 * writes into the fixture's log. The ids of sent reminders are saved in the game's dictionary, and
 * that dictionary is what lets a later run cancel them. Tests that need a setting or a saved key
 * in place before the manager starts boot the game themselves first.
 */
#include "engine/core/game_object.h"
#include "engine/platform/application_info.h"
#include "game/notifications/local_notification_manager.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tovel {
namespace {

// A service that remembers everything, kept alive by the test while the manager's system uses
// it through a forwarding wrapper.
struct ServiceLog {
    std::vector<NotificationChannel> registered;
    std::vector<ScheduledNotification> sent;
    std::vector<std::int32_t> cancelled;
};

// Holds no state of its own. Each instance writes into the log it was given, so a second instance
// made after a restart still finds the channel registered by the first. The log has to outlive
// every instance.
class LoggingService final : public INotificationService {
public:
    explicit LoggingService(ServiceLog& log) : m_log(log) {}
    std::optional<NotificationChannel> GetChannel(const std::string& id) const override {
        for (const NotificationChannel& c : m_log.registered) {
            if (c.id == id) {
                return c;
            }
        }
        return std::nullopt;
    }
    // Appends without looking for duplicates, so the size of the list shows how many times a
    // channel was registered.
    void RegisterChannel(NotificationChannel channel) override {
        m_log.registered.push_back(std::move(channel));
    }
    std::int32_t Send(ScheduledNotification notification) override {
        // Ids run 100, 101, 102 and so on, taken from the number sent so far. Cancelling does not
        // shrink that list, so an id is not given out twice within a test.
        notification.id = static_cast<std::int32_t>(m_log.sent.size()) + 100;
        m_log.sent.push_back(notification);
        return notification.id;
    }
    void Cancel(std::int32_t id) override { m_log.cancelled.push_back(id); }

private:
    ServiceLog& m_log;
};

class LocalNotificationTest : public Testing::GameFixture {
protected:
    void Start(bool enabledInConfig = true, bool logged = false) {
        if (logged) {
            // The factory has to be in place before the manager is added below, or the manager
            // would start with the default service.
            LocalNotificationManager::SetServiceFactory(
                [this] { return std::make_unique<LoggingService>(log); });
        }
        // The configuration is applied only when the application manager is created here. Once a
        // test has booted the game itself, or after a restart, enabledInConfig has no effect.
        if (!ApplicationManager::isInitialized()) {
            CreateApplicationManager([enabledInConfig](GameConfig& config) {
                config.application.enableNofications = enabledInConfig;
            });
            Boot();
        }
        Engine::GameObject& object = GetEngine().CreateGameObject("LocalNotificationManager");
        manager = &object.AddComponent<LocalNotificationManager>();
        Step(3);
    }
    // A new run with the same saved game: the run's state is gone, the dictionary stays.
    void Restart() {
        Engine::Destroy(manager->GetGameObject());
        Step(1);
        // Queue and system are static, so destroying the manager's object does not clear them. The
        // application manager is left running, which is how the saved ids reach the next run.
        LocalNotificationManager::ResetClassState();
        Start(true, true);
    }
    // Reads the file in the data directory, so it is of use only in tests that start without the
    // logging service.
    std::vector<ScheduledNotification> Recorded() const {
        return FileNotificationService::Read(GetDataDir());
    }
    // Keeps the dictionary's own order. The first-start test compares the whole list, so the order
    // of insertion counts there too.
    std::vector<std::string> SavedKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, id] : ApplicationManager::datas().localNotifications()) {
            keys.push_back(key);
        }
        return keys;
    }

    LocalNotificationManager* manager = nullptr;
    ServiceLog log;
};

TEST_F(LocalNotificationTest, TheFirstStartSchedulesTheThreeRemindersOnTheChannel) {
    Start();
    const std::uint32_t now = ApplicationManager::utcTime();
    const std::vector<ScheduledNotification> recorded = Recorded();
    ASSERT_EQ(recorded.size(), 3u);
    struct Expected {
        const char* title;
        const char* text;
        std::uint32_t delay;
    };
    const Expected expected[] = {
        {"Come back!", "There's so much to do! 😀", 4 * 3600},
        {"We miss you 🥺", "Come and play! 🎮", 2 * 86400},
        {"Hey!", "Long time no see... 🧐", 4 * 86400},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorded[i].title, expected[i].title);
        EXPECT_EQ(recorded[i].text, expected[i].text);
        EXPECT_EQ(recorded[i].channel, "MainNotificationChannel");
        EXPECT_EQ(recorded[i].smallIcon, "zorbo_small_icon");
        EXPECT_EQ(recorded[i].largeIcon, "zorbo_large_icon");
        // The clock is read after three frames have run, whereas the fire time was fixed during
        // them. One second of tolerance covers that gap.
        EXPECT_NEAR(static_cast<double>(recorded[i].fireTime), now + expected[i].delay, 1.0);
    }
    EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"H4Notif", "D2Notif", "D4Notif"}));
    // The file is a JSON array with the UTC time as text.
    std::string text;
    ASSERT_TRUE(Engine::ReadWholeFile(GetDataDir() / "notifications.json", text));
    const nlohmann::json json = nlohmann::json::parse(text);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json[0]["time"], FileNotificationService::UtcText(recorded[0].fireTime));
}

TEST_F(LocalNotificationTest, TheNextDaysStartCancelsTheStoredRemindersAndSendsNewOnes) {
    Start(true, true);
    ASSERT_EQ(log.sent.size(), 3u);
    ASSERT_EQ(log.registered.size(), 1u);
    EXPECT_EQ(log.registered[0].name, Engine::ProductName());
    EXPECT_EQ(log.registered[0].importance, 3);
    EXPECT_EQ(log.registered[0].description, "Generic notifications");
    const std::uint32_t firstTime = log.sent[0].fireTime;
    // The clock has to move before the restart, as the new run computes its fire times from it.
    utcNow += 86400;
    Advance(1.0);
    Restart();
    // The first run was given ids 100 to 102 and saved them. The second run cancels exactly those
    // and sends three more, so sent[3] is its first reminder and carries id 103.
    EXPECT_EQ(log.cancelled, (std::vector<std::int32_t>{100, 101, 102}));
    ASSERT_EQ(log.sent.size(), 6u);
    EXPECT_GT(log.sent[3].fireTime, firstTime);
    EXPECT_EQ(*ApplicationManager::datas().localNotifications().Find("H4Notif"), 103);
}

TEST_F(LocalNotificationTest, SwitchingOffCancelsEverythingAndOnAgainSchedulesTheThreeAgain) {
    Start();
    // No frame is stepped between the switch and the checks: the change of setting itself must
    // clear both the recorded reminders and the saved keys.
    ApplicationManager::datas().SetEnableNotifications(false);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(SavedKeys().empty());
    Advance(60.0);
    ApplicationManager::datas().SetEnableNotifications(true);
    const std::vector<ScheduledNotification> again = Recorded();
    ASSERT_EQ(again.size(), 3u) << "the cancelled reminders come back in the same run";
    // The delay counts from the moment of switching on again, not from the first start.
    EXPECT_NEAR(static_cast<double>(again[0].fireTime), ApplicationManager::utcTime() + 4 * 3600,
                1.0);
    EXPECT_EQ(SavedKeys().size(), 3u);
}

TEST_F(LocalNotificationTest, ADisabledConfigurationSendsNothingAndSwitchingOffStillClearsTheKeys) {
    // The game is booted before Start because the saved dictionary must exist for a key to be
    // planted in it.
    CreateApplicationManager(
        [](GameConfig& config) { config.application.enableNofications = false; });
    Boot();
    // Left by an earlier run that had notifications on.
    ApplicationManager::datas().localNotifications().Set("H4Notif", 7);
    Start(false, true);
    EXPECT_TRUE(log.registered.empty());
    EXPECT_TRUE(log.sent.empty());
    // With the configuration off no notification system is created at all, yet the player's switch
    // must still clear the key left behind.
    EXPECT_EQ(LocalNotificationManager::system(), nullptr);
    ApplicationManager::datas().SetEnableNotifications(false);
    EXPECT_TRUE(SavedKeys().empty());
}

TEST_F(LocalNotificationTest, RemindersWaitInTheQueueWhileOffAndPastOnesAreDropped) {
    CreateApplicationManager(
        [](GameConfig& config) { config.application.enableNofications = true; });
    Boot();
    // Switched off before the manager starts, so its three reminders are queued and nothing is
    // sent.
    ApplicationManager::datas().SetEnableNotifications(false);
    Start(true, true);
    EXPECT_TRUE(log.sent.empty());
    EXPECT_EQ(LocalNotificationManager::queuedCount(), 3u);
    // One second in the past. The count stays at 3, so such a reminder is refused on entry and
    // does not wait to be sorted out when the queue is emptied.
    LocalNotificationManager::ScheduleNotification("Old", "t", "", "c",
                                                   ApplicationManager::utcTime() - 1);
    EXPECT_EQ(LocalNotificationManager::queuedCount(), 3u) << "a past one is dropped";
    ApplicationManager::datas().SetEnableNotifications(true);
    EXPECT_EQ(LocalNotificationManager::queuedCount(), 0u);
    ASSERT_EQ(log.sent.size(), 3u);
    // The queue is emptied from its end, so the four-day reminder, scheduled last, goes out first.
    // A direct start sends them the other way round.
    EXPECT_EQ(log.sent[0].title, "Hey!") << "last queued first";
}

} // namespace
} // namespace Tovel

/*
 * Turns reminders into notifications on the device and keeps them in line with the player's
 * switch. Awake listens to the switch, Start waits for the game config, and Init then builds the
 * system and starts its routine, whose callback OnInitDone marks the class ready. From there
 * ScheduleNotification passes each reminder to the system when CanSend agrees and queues it
 * otherwise; RegisterQueuedNotification empties that queue later. The static methods share one
 * ClassState, while the service's ids live in the saved game under the reminder's key.
 */
#include "game/notifications/local_notification_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application_info.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"

#include <algorithm>
#include <array>

namespace Tovel {

namespace {

constexpr std::uint32_t Hour = 3600;
constexpr std::uint32_t Day = 24 * Hour;

// Belongs to the class and not to a component: OnDestroy drops just the setting connection, so the
// system, the queue and the flags stay when a manager goes.
struct ClassState {
    std::unique_ptr<ALocalNotificationSystem> system;
    bool isInit = false;
    // Sent last queued first.
    std::vector<LocalNotification> queue;
    // Kept apart from the answer because an empty answer is valid too; without the flag such an
    // answer would be asked for again on each call.
    bool openFromNotifWasChecked = false;
    std::optional<std::string> openFromNotifID;
    // One flag for each entry of Reminders(), at the same index, so a fourth reminder needs a
    // longer array.
    std::array<bool, 3> planned{};
    LocalNotificationManager::ServiceFactory serviceFactory;
};

ClassState& State() {
    static ClassState state;
    return state;
}

// Guards the uses of ApplicationManager::datas() in this code, which can run before the game data
// is loaded.
bool HasDatas() {
    return ApplicationManager::isInitialized() && GameDatas::IsInitialized();
}

void RemoveSavedKey(const std::string& ID) {
    if (HasDatas() && ApplicationManager::datas().localNotifications().ContainsKey(ID)) {
        ApplicationManager::datas().localNotifications().Remove(ID);
    }
}

} // namespace

// ---- systems ----

Engine::Routine ALocalNotificationSystem::Init(std::function<void()> onInitDone) {
    onInitDone();
    co_return;
}

void ALocalNotificationSystem::ScheduleNotification(const LocalNotification& notification) {
    CancelNotification(notification.ID);
}

void ALocalNotificationSystem::CancelNotification(const std::string& ID) {
    RemoveSavedKey(ID);
}

ServiceLocalNotificationSystem::ServiceLocalNotificationSystem(
    std::unique_ptr<INotificationService> service, std::string channelId)
    : m_service(std::move(service)), m_channelId(std::move(channelId)) {}

// The channel is registered when the service does not know it yet. The wait for a frame means
// onInitDone never runs inside the manager's own Init call.
Engine::Routine ServiceLocalNotificationSystem::Init(std::function<void()> onInitDone) {
    const std::optional<NotificationChannel> channel = m_service->GetChannel(m_channelId);
    if (!channel || channel->id != m_channelId) {
        m_service->RegisterChannel(
            {m_channelId, std::string(Engine::ProductName()), 3, "Generic notifications"});
    }
    co_await Engine::NextFrame{};
    onInitDone();
}

void ServiceLocalNotificationSystem::ScheduleNotification(const LocalNotification& notification) {
    // A key owns at most one notification. Sending first would overwrite the saved id, and the
    // older notification could no longer be cancelled by key.
    CancelNotification(notification.ID);
    // The leading 0 is a placeholder id; the one that counts is returned by Send and saved below,
    // where CancelNotification looks it up.
    const std::int32_t id = m_service->Send({0, m_channelId, notification.title,
                                             notification.content, std::string(SmallIcon),
                                             std::string(LargeIcon), notification.scheduledTime});
    if (HasDatas()) {
        ApplicationManager::datas().localNotifications().Set(notification.ID, id);
    }
}

void ServiceLocalNotificationSystem::CancelNotification(const std::string& ID) {
    if (!HasDatas()) {
        return;
    }
    LocalNotifications& saved = ApplicationManager::datas().localNotifications();
    // The id is read through a pointer obtained from the saved dictionary, so the service is told
    // before the entry is removed. A key with no entry reaches no Cancel call.
    if (const std::int32_t* id = saved.Find(ID)) {
        m_service->Cancel(*id);
    }
    saved.Remove(ID);
}

// ---- manager ----

const std::vector<LocalNotificationManager::Reminder>& LocalNotificationManager::Reminders() {
    // The order is fixed: PrepareH4Notif and CancelH4Notif use index 0, the D2 pair index 1 and
    // the D4 pair index 2. Delays are in seconds, so 4 * Hour is 14400.
    static const std::vector<Reminder> reminders = {
        {"H4Notif", 4 * Hour, "Come back!", "There's so much to do! 😀"},
        {"D2Notif", 2 * Day, "We miss you 🥺", "Come and play! 🎮"},
        {"D4Notif", 4 * Day, "Hey!", "Long time no see... 🧐"},
    };
    return reminders;
}

// Has to be called before Init runs; a factory set later does not replace the system already
// built.
void LocalNotificationManager::SetServiceFactory(ServiceFactory factory) {
    State().serviceFactory = std::move(factory);
}

void LocalNotificationManager::ResetClassState() {
    ClassState& state = State();
    ServiceFactory factory;
    state = ClassState{};
    state.serviceFactory = std::move(factory);
}

ALocalNotificationSystem* LocalNotificationManager::system() {
    return State().system.get();
}

std::size_t LocalNotificationManager::queuedCount() {
    return State().queue.size();
}

void LocalNotificationManager::Awake() {
    Singleton<LocalNotificationManager>::Awake();
    // A component that is not the singleton's instance must not connect, or one change of the
    // switch would be handled twice.
    if (!IsInstance()) {
        return;
    }
    m_settingChanged =
        GameDatas::onNotificationSettingChanged.Connect([] { OnNotificationSettingChanged(); });
}

void LocalNotificationManager::Start() {
    if (!IsInstance()) {
        return;
    }
    // The config may become ready after this component is destroyed, so the callback holds a
    // handle and does nothing once it resolves to null.
    GameConfig::RegisterOnInitializedCallback(
        [self = Engine::Handle<LocalNotificationManager>(this)] {
            if (LocalNotificationManager* manager = self.Get()) {
                manager->Init();
            }
        });
}

void LocalNotificationManager::OnDestroy() {
    m_settingChanged.Disconnect();
}

void LocalNotificationManager::Init() {
    // Leaving early, here or for a null service, keeps isInit false on a first start, so CanSend
    // refuses and new reminders stay in the queue.
    if (!ApplicationManager::config().application.enableNofications) {
        return;
    }
    ClassState& state = State();
    std::unique_ptr<INotificationService> service =
        state.serviceFactory ? state.serviceFactory()
                             : std::make_unique<FileNotificationService>(
                                   Engine::PlatformSystem::Of(GetEngine()).DataFolder());
    if (!service) {
        Engine::Log::Error("CHANGE PLATFORM");
        return;
    }
    // The system is stored before its routine starts because OnInitDone reaches it through
    // State().
    state.system = std::make_unique<ServiceLocalNotificationSystem>(
        std::move(service), ApplicationManager::config().application.notificationChannelID);
    StartRoutine(state.system->Init([] { OnInitDone(); }));
}

// isInit is set first, since CanSend tests it and the queue would otherwise not move. The queue
// goes before the come-back reminders, so a newly planned one replaces a queued one with the same
// key.
void LocalNotificationManager::OnInitDone() {
    State().isInit = true;
    CheckWasOpenFromNotification();
    RegisterQueuedNotification();
    PrepareConnectNotif();
}

bool LocalNotificationManager::CanSend() {
    const ClassState& state = State();
    // The order of the tests matters: the system pointer and the data are checked before they are
    // used.
    return state.isInit && state.system && HasDatas() &&
           ApplicationManager::datas().enableNotifications() &&
           state.system->AuthorizationGranted();
}

void LocalNotificationManager::ScheduleNotification(const std::string& ID, const std::string& title,
                                                    const std::string& /*iosSubtitle*/,
                                                    const std::string& content,
                                                    std::uint32_t scheduledTime) {
    ScheduleNotification(LocalNotification{ID, title, content, scheduledTime});
}

void LocalNotificationManager::ScheduleNotification(const LocalNotification& localNotification) {
    // A reminder due now or earlier is dropped, neither sent nor queued: at time 1000, one for
    // 1000 goes and one for 1001 stays. Queued reminders pass here again, so those that ran out
    // while waiting vanish.
    if (localNotification.scheduledTime <= ApplicationManager::utcTime()) {
        return;
    }
    ClassState& state = State();
    if (CanSend()) {
        // The comparison covers all four fields, so just an exact repeat is skipped.
        state.system->ScheduleNotification(localNotification);
    } else if (std::find(state.queue.begin(), state.queue.end(), localNotification) ==
               state.queue.end()) {
        state.queue.push_back(localNotification);
    }
}

void LocalNotificationManager::CancelNotification(const std::string& ID) {
    if (ALocalNotificationSystem* current = system()) {
        current->CancelNotification(ID);
    } else {
        RemoveSavedKey(ID);
    }
}

void LocalNotificationManager::RegisterQueuedNotification() {
    ClassState& state = State();
    while (CanSend() && !state.queue.empty()) {
        // Copied and popped before the call, because ScheduleNotification may itself add to this
        // queue. CanSend is asked again on each round.
        const LocalNotification next = state.queue.back();
        state.queue.pop_back();
        ScheduleNotification(next);
    }
}

void LocalNotificationManager::OnNotificationSettingChanged() {
    if (!HasDatas()) {
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    if (datas.enableNotifications()) {
        CheckWasOpenFromNotification();
        RegisterQueuedNotification();
        // Reminders cancelled by switching off come back, due from now.
        if (State().isInit) {
            PrepareConnectNotif();
        }
        return;
    }
    // Without a system the keys would stay, naming notifications nobody can cancel any more.
    while (datas.localNotifications().Count() > 0) {
        // The key is copied because CancelNotification removes the entry it comes from. The second
        // removal makes sure the entry is gone whatever the system did, since the loop ends when
        // the count reaches zero.
        const std::string key = datas.localNotifications().begin()->first;
        CancelNotification(key);
        datas.localNotifications().Remove(key);
    }
    // Prepare skips a reminder whose flag is set, so without this nothing would be planned when
    // the switch is turned on again.
    State().planned.fill(false);
}

std::optional<std::string> LocalNotificationManager::CheckWasOpenFromNotification() {
    ClassState& state = State();
    if (!state.openFromNotifWasChecked) {
        state.openFromNotifWasChecked = true;
        state.openFromNotifID =
            state.system ? state.system->CheckWasOpenFromNotification() : std::nullopt;
    }
    return state.openFromNotifID;
}

// Plans a reminder once and ignores repeats, so further calls do not push its due time back. At
// UTC second 1700000000 the first reminder is due at 1700014400. The index is not checked and must
// be 0 to 2.
void LocalNotificationManager::Prepare(std::size_t reminder) {
    ClassState& state = State();
    if (state.planned[reminder]) {
        return;
    }
    state.planned[reminder] = true;
    const Reminder& r = Reminders()[reminder];
    ScheduleNotification(r.key, r.title, "", r.content,
                         ApplicationManager::utcTime() + r.delaySeconds);
}

void LocalNotificationManager::CancelReminder(std::size_t reminder) {
    // Clearing the flag lets the next Prepare schedule it again, with a due time counted from that
    // call.
    State().planned[reminder] = false;
    CancelNotification(Reminders()[reminder].key);
}

void LocalNotificationManager::PrepareConnectNotif() {
    PrepareH4Notif();
    PrepareD2Notif();
    PrepareD4Notif();
}

void LocalNotificationManager::PrepareH4Notif() {
    Prepare(0);
}
void LocalNotificationManager::PrepareD2Notif() {
    Prepare(1);
}
void LocalNotificationManager::PrepareD4Notif() {
    Prepare(2);
}
void LocalNotificationManager::CancelH4Notif() {
    CancelReminder(0);
}
void LocalNotificationManager::CancelD2Notif() {
    CancelReminder(1);
}
void LocalNotificationManager::CancelD4Notif() {
    CancelReminder(2);
}

} // namespace Tovel

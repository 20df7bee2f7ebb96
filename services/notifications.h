// Reminder notifications. At each launch the scheduler withdraws everything it scheduled
// or showed before, registers its channel afresh and schedules eight reminders, 1, 2 and 3
// days, 1 to 4 weeks and 8 weeks ahead, so they always count from the last launch.
//
// The scheduler talks to a NotificationService: the platform's local notifications on a
// phone; on the desktop a FileNotificationService that keeps the channel and the reminders
// in a file of the data directory (the program installs one; `zestoria --list-notifications`
// prints it); in tests a FakeNotificationService. With no service installed nothing happens.
// Main thread only.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace notify {

using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::time_point<Clock, std::chrono::seconds>;

struct Channel {
    std::string id;
    std::string name;
    int importance = 0;            // Android's importance levels (4: high)
    std::string description;
    int lockScreenVisibility = 0;  // Android's lock-screen visibility (1: public)
    bool operator==(const Channel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;   // names of icons packaged with the app
    std::string largeIcon;
    eng::Color color;        // accent colour
    TimePoint fireTime;      // when it is delivered (an instant; shown in local time)
    bool operator==(const Notification&) const = default;
};

// The platform's local-notification service, as far as the scheduler uses it.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void cancelAllScheduled() = 0;   // every notification of the app not yet delivered
    virtual void cancelAllDisplayed() = 0;   // every delivered one still on display
    virtual void deleteChannel(const std::string& id) = 0;
    virtual void registerChannel(const Channel& channel) = 0;
    // Schedules one notification for delivery at its fire time.
    virtual void send(const Notification& n, const std::string& channelId) = 0;
    // The calls between these two make one change: a service that stores them may store
    // them once, at the end.
    virtual void beginChanges() {}
    virtual void endChanges() {}
};

// Records every call in order: "cancelAllScheduled", "cancelAllDisplayed",
// "deleteChannel:ID", "registerChannel:ID", "send:CHANNEL".
class FakeNotificationService : public NotificationService {
public:
    std::vector<std::string> calls;
    std::vector<Channel> channels;   // every registered channel, in order
    std::vector<Notification> sent;  // every sent notification, in order
    void cancelAllScheduled() override { calls.push_back("cancelAllScheduled"); }
    void cancelAllDisplayed() override { calls.push_back("cancelAllDisplayed"); }
    void deleteChannel(const std::string& id) override { calls.push_back("deleteChannel:" + id); }
    void registerChannel(const Channel& c) override {
        calls.push_back("registerChannel:" + c.id);
        channels.push_back(c);
    }
    void send(const Notification& n, const std::string& channelId) override {
        calls.push_back("send:" + channelId);
        sent.push_back(n);
    }
};

// The desktop's service: the channels and the reminders live in dir/notifications.txt,
// read when the service is made and rewritten atomically by every operation (or once for
// the operations between beginChanges and endChanges). A reminder
// whose fire time has passed (by notify::now()) counts as delivered and on display until
// cancelAllDisplayed. A send on a channel that is not registered is dropped, as on the
// phone. A damaged line of the file (a fire time outside 1970 to 2200 included) counts as
// absent; a missing file holds nothing, and so does something that is not a regular file (a
// FIFO, a device: never read, one line logged). With an empty dir, or once a write has
// failed (logged once), it keeps everything in memory only. The file is written on a thread
// of its own (platform::writeFileAtomicSoon: a launch's first frame does not wait for its
// fsyncs); a read of it waits for the write, and so does this service's end.
//
// The file (plain text, '\n' line ends, fields split by tabs; tabs and line breaks in
// texts are written as spaces):
//     zestoria-notifications 1
//     channel  ID  NAME  IMPORTANCE  DESCRIPTION  VISIBILITY
//     reminder FIRE-TIME(unix seconds)  CHANNEL  TITLE  TEXT  SMALL-ICON  LARGE-ICON  R G B A
class FileNotificationService : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.txt";
    struct Reminder {
        Notification notification;
        std::string channel;
    };
    struct Contents {
        std::vector<Channel> channels;
        std::vector<Reminder> reminders;  // in the order they were sent
    };

    explicit FileNotificationService(std::string dir);
    ~FileNotificationService() override;  // waits for the file to be written

    void cancelAllScheduled() override;
    void cancelAllDisplayed() override;
    void deleteChannel(const std::string& id) override;
    void registerChannel(const Channel& channel) override;
    void send(const Notification& n, const std::string& channelId) override;

    const std::string& path() const { return mPath; }  // empty when memory only
    const Contents& read() const { return mContents; }
    // Between these, operations change the contents only; the end writes the file once.
    void beginChanges() override;
    void endChanges() override;
    int writes() const { return mWrites; }  // writes of the file asked for so far

    // The file's text for contents, and back (damaged lines left out).
    static std::string format(const Contents& c);
    static Contents parse(const std::string& text);
    // What `--list-notifications` prints for the file in dir: the channels, then each
    // reminder with its fire time in local time and whether it is scheduled or shown.
    static std::string listing(const std::string& dir, TimePoint now);

private:
    void save();
    std::string mPath;
    Contents mContents;
    std::shared_ptr<std::atomic<bool>> mUnwritable = std::make_shared<std::atomic<bool>>(false);  // and said so
    int mChanging = 0;      // nesting of beginChanges
    bool mUnsaved = false;  // changed while changing
    int mWrites = 0;
};

// Where reminders cannot be delivered at all (a web page cannot notify a player who has
// closed it): every call is accepted and dropped, and the first one says so in one log line
// ("notifications: WHY; no reminders are scheduled").
class QuietNotificationService : public NotificationService {
public:
    explicit QuietNotificationService(std::string why) : mWhy(std::move(why)) {}
    void cancelAllScheduled() override { tell(); }
    void cancelAllDisplayed() override { tell(); }
    void deleteChannel(const std::string&) override { tell(); }
    void registerChannel(const Channel&) override { tell(); }
    void send(const Notification&, const std::string&) override { tell(); }

private:
    void tell();
    std::string mWhy;
    bool mTold = false;
};

// The local clock every fire time is counted from; tests replace it (an empty function
// restores the system clock).
TimePoint now();
void setClock(std::function<TimePoint()> clock);

// The service the scheduler uses; null (the default) means none. Not owned.
NotificationService* service();
void setService(NotificationService* s);

}  // namespace notify

class NotificationsManager : public eng::Component {
public:
    static NotificationsManager* instance;
    // Program-start values: no instance; also no service and the system clock, so that a
    // test's service and clock never outlive the test.
    static void resetStatics();

    static constexpr const char* kChannelId = "notify_1";
    static constexpr std::array<int, 8> kOffsetsHours{24, 48, 72, 168, 336, 504, 672, 1344};

    // A later copy removes itself at once; the first survives scene loads.
    void awake() override;
    // CreatNotifyChannel, then ShowNotifications.
    void start() override;

    // Withdraws every scheduled and every shown notification, deletes the channel
    // "notify_1" and registers it afresh.
    static void CreatNotifyChannel();
    // Sends the eight reminders, at now() + each offset, on "notify_1".
    static void ShowNotifications();

    // Builds the scheduler object (not yet woken).
    static eng::GameObject& create(eng::Engine& e);
};

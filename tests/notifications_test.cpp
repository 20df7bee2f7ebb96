// The reminder scheduler over a recording service and over the desktop's file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>

#include "engine/log.h"
#include "engine/platform.h"
#include "services/notifications.h"
#include "tests/harness/harness.h"

namespace {

using notify::TimePoint;
using std::chrono::hours;

const TimePoint kMonday{std::chrono::seconds(1767571200)};  // a fixed launch time

// One launch of the game: a run with only the scheduler, the clock at `at` and the
// service installed, through its start.
void launch(const std::string& dataDir, TimePoint at, notify::NotificationService* serviceOrFile = nullptr,
            int schedulers = 1) {
    // Keeps the run to the scheduler created below, with its data under dataDir, so two launches
    // on one directory share what the first left on disk.
    harness::RunOptions o;
    o.longLived = false;
    o.dataDir = dataDir;
    harness::Run run(o);
    notify::FileNotificationService file(dataDir);
    notify::setService(serviceOrFile ? serviceOrFile : &file);
    // The time is captured by value, so the clock stands still at that moment for the whole launch
    // and expected fire times can be compared exactly.
    notify::setClock([at] { return at; });
    for (int i = 0; i < schedulers; ++i) NotificationsManager::create(run.engine());
    run.load("SceneSandbox");
    run.frames(2);
}

// Reads through a new service object, so the result comes from what is in the directory, not from
// the memory of the service that wrote it. The order is kept, so comparing with eightFrom checks
// order as well as times.
std::vector<TimePoint> fireTimes(const std::string& dir) {
    std::vector<TimePoint> out;
    notify::FileNotificationService file(dir);
    for (auto& r : file.read().reminders) out.push_back(r.notification.fireTime);
    return out;
}

// Takes the offsets from the scheduler's own table, so a comparison with it checks the starting
// time and the count; the hours themselves are pinned as literals in the first test.
std::vector<TimePoint> eightFrom(TimePoint t) {
    std::vector<TimePoint> out;
    for (int h : NotificationsManager::kOffsetsHours) out.push_back(t + hours(h));
    return out;
}

// GoogleTest builds a new fixture for each test, so no test sees another's reminder file. The
// destructor also removes the directory when an ASSERT ends the test early.
struct NotificationsTest : ::testing::Test {
    std::string dir = harness::makeTempDir();
    ~NotificationsTest() override { harness::removeTree(dir); }
};

}  // namespace

TEST_F(NotificationsTest, ALaunchWithdrawsTheOldOnesAndSchedulesEightReminders) {
    notify::FakeNotificationService fake;
    launch(dir, kMonday, &fake, 2);  // a second scheduler removes itself and does nothing
    // The whole call list is compared, so the order is part of the check: old reminders are
    // withdrawn first, and the channel is registered before the first send, because the file
    // service drops a send on an unknown channel.
    std::vector<std::string> calls = {"cancelAllScheduled", "cancelAllDisplayed", "deleteChannel:notify_1",
                                      "registerChannel:notify_1"};
    calls.insert(calls.end(), 8, "send:notify_1");
    EXPECT_EQ(fake.calls, calls);
    EXPECT_EQ(fake.channels, (std::vector<notify::Channel>{{"notify_1", "Default Channel", 4,
                                                            "Generic notifications", 1}}));
    // Stops here on a wrong count, since the loop below indexes sent up to 7.
    ASSERT_EQ(fake.sent.size(), 8u);
    // Written out instead of read from kOffsetsHours, so a change to that table fails here. The
    // range runs from one day (24) to eight weeks (1344).
    std::vector<int> expectHours{24, 48, 72, 168, 336, 504, 672, 1344};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(fake.sent[i], (notify::Notification{"Zestoria", "Hey you, I NEED SOME HELP !", "icon_0", "icon_1",
                                                      {0.94f, 0.54f, 0.02f, 1}, kMonday + hours(expectHours[i])}))
            << i;
}

TEST_F(NotificationsTest, TheSchedulerIsOneObjectThatOutlivesSceneLoads) {
    harness::RunOptions o;
    o.longLived = false;
    harness::Run run(o);
    // Loading this scene creates another scheduler, as returning to a scene that holds one would.
    run.engine().registerScene("WithCopy", [](eng::Engine& e) { NotificationsManager::create(e); });
    NotificationsManager* first = NotificationsManager::create(run.engine()).get<NotificationsManager>();
    run.load("SceneSandbox");
    run.frames(1);
    run.load("WithCopy");
    run.frames(1);
    EXPECT_EQ(NotificationsManager::instance, first);
    // After the second load the list holds just the first object: it survived both loads, and the
    // copy made by WithCopy was gone within one frame.
    EXPECT_EQ(run.engine().findAll<NotificationsManager>(), std::vector<NotificationsManager*>{first});
}

TEST_F(NotificationsTest, TwoLaunchesAnHourApartLeaveEightCountedFromTheSecond) {
    launch(dir, kMonday);
    EXPECT_EQ(fireTimes(dir), eightFrom(kMonday));
    // Passed in, so its write count can still be read after launch returns.
    notify::FileNotificationService second(dir);
    launch(dir, kMonday + hours(1), &second);
    // The launch makes twelve calls on the service (two cancels, a channel delete, a register and
    // eight sends), and they must reach the disk as one write.
    EXPECT_EQ(second.writes(), 1) << "a launch writes the file once, not once per operation";
    // Reminders left over from the first launch would make sixteen here. The first one now fires
    // 25 hours after kMonday, not 24.
    EXPECT_EQ(fireTimes(dir), eightFrom(kMonday + hours(1)));
    EXPECT_EQ(notify::FileNotificationService(dir).read().channels.size(), 1u);
}

TEST_F(NotificationsTest, AReminderAlreadyShownIsGoneAtTheNextLaunch) {
    launch(dir, kMonday);
    // At 30 hours the 24-hour reminder is past and the next, at 48, is still to come, hence 7
    // scheduled and 1 shown.
    TimePoint later = kMonday + hours(30);  // the first reminder has been delivered
    std::string list = notify::FileNotificationService::listing(dir, later);
    EXPECT_NE(list.find("7 scheduled, 1 shown"), std::string::npos) << list;
    launch(dir, later);
    EXPECT_EQ(fireTimes(dir), eightFrom(later));
    EXPECT_NE(notify::FileNotificationService::listing(dir, later).find("8 scheduled, 0 shown"), std::string::npos);
}

TEST_F(NotificationsTest, TheFileKeepsWhatWasSentAndSkipsDamagedLines) {
    notify::FileNotificationService file(dir);
    file.send({"Lost", "no channel yet", "a", "b", {1, 1, 1, 1}, kMonday}, "notify_1");
    EXPECT_TRUE(file.read().reminders.empty()) << "a send on an unknown channel is dropped";
    // Fields are separated by tabs and records by line ends, so either character inside a text
    // would split the record if written as it is.
    notify::Channel ch{"notify_1", "Default\tChannel", 4, "two\nlines", 1};
    file.registerChannel(ch);
    notify::Notification n{"Zestoria", "Hey you, I NEED SOME HELP !", "icon_0", "icon_1", {0.94f, 0.54f, 0.02f, 1},
                           kMonday + hours(24)};
    file.send(n, "notify_1");
    auto c = notify::FileNotificationService(dir).read();  // as the next launch finds it
    ASSERT_EQ(c.channels.size(), 1u);
    EXPECT_EQ(c.channels[0].name, "Default Channel") << "a tab in a text is kept as a space";
    EXPECT_EQ(c.channels[0].description, "two lines");
    ASSERT_EQ(c.reminders.size(), 1u);
    EXPECT_EQ(c.reminders[0].notification, n);
    EXPECT_EQ(c.reminders[0].channel, "notify_1");

    std::string good = *eng::platform::readDataFile(file.path());
    // Everything from the reminder record to the end of the file; the damaged variants below are
    // built from it, so each differs from a valid record in one respect.
    std::string reminder = good.substr(good.find("reminder"));
    for (const std::string& damage : std::vector<std::string>{
             reminder.substr(0, reminder.size() - 1),                     // last line cut short
             "reminder\tsoon\t" + reminder.substr(reminder.find("notify_1")),  // bad time
             "reminder\t5\tnotify_1\tonly a few fields\n",
             // Far off either way: past what the clock's arithmetic holds, or before 1970.
             "reminder\t1000000000000\t" + reminder.substr(reminder.find("notify_1")),
             "reminder\t-86400\t" + reminder.substr(reminder.find("notify_1")),
             "channel\tx\ty\thigh\tz\t1\n",
         }) {
        // The damage is appended to a good file. A count of one for both kinds means that the bad
        // line added nothing and the good lines before it were kept.
        auto parsed = notify::FileNotificationService::parse(good + damage);
        EXPECT_EQ(parsed.reminders.size(), 1u) << damage;
        EXPECT_EQ(parsed.channels.size(), 1u) << damage;
    }
}

TEST_F(NotificationsTest, AnUnwritableDirectoryKeepsTheRemindersInMemoryAndSaysSoOnce) {
    std::vector<std::string> log;
    eng::setLogSink([&](const std::string& line) { log.push_back(line); });
    // With the directory itself gone, the path below has no parent to create a file in, so writes
    // cannot succeed.
    harness::removeTree(dir);
    notify::FileNotificationService file(dir + "/no/such/dir");
    notify::setService(&file);
    NotificationsManager::CreatNotifyChannel();
    NotificationsManager::ShowNotifications();
    // The service and the log sink both refer to locals of this test, so they are detached before
    // those go out of scope.
    notify::setService(nullptr);
    eng::setLogSink({});
    EXPECT_EQ(file.read().channels.size(), 1u);
    // No file exists, so these entries can only come from the service's memory.
    EXPECT_EQ(file.read().reminders.size(), 8u);
    EXPECT_EQ(log.size(), 1u) << testing::PrintToString(log);
}

// The file's neighbours in the data directory, seen as a hostile one would leave them: a
// link at the temporary name is never written through, and a FIFO in place of the file is
// neither read nor waited for.
TEST_F(NotificationsTest, TheFileIsWrittenOnlyAsAFileOfItsOwnAndReadOnlyWhenItIsOne) {
    const std::string path = dir + "/" + notify::FileNotificationService::kFileName;
    const std::string victim = dir + "/victim";
    std::ofstream(victim) << "not ours";
    // Both the plain temporary name and the one carrying this process's id are occupied by links
    // to the victim.
    for (std::string tmp : {path + ".tmp", path + ".tmp-" + std::to_string(::getpid())})
        ASSERT_EQ(::symlink(victim.c_str(), tmp.c_str()), 0);
    notify::FileNotificationService file(dir);
    file.registerChannel({"notify_1", "Default Channel", 4, "Generic notifications", 1});
    // A write that followed either link would have replaced this text; the next check shows that
    // the real file was still written.
    EXPECT_EQ(*eng::platform::readDataFile(victim), "not ours");
    EXPECT_EQ(notify::FileNotificationService(dir).read().channels.size(), 1u);

    std::vector<std::string> log;
    eng::setLogSink([&](const std::string& line) { log.push_back(line); });
    // mkfifo fails if the name is taken, so the regular file has to go first.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so the read runs under a
    // guard that turns a hang into a failure.
    EXPECT_TRUE(harness::finishesWithoutHanging(path, [&] {
        EXPECT_TRUE(notify::FileNotificationService(dir).read().channels.empty());
    }));
    eng::setLogSink({});
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_NE(log[0].find(path + " is not a regular file"), std::string::npos) << log[0];
}

// The browser's service: two launches' worth of scheduling leave nothing, and the only
// trace is one line.
TEST_F(NotificationsTest, AQuietServiceDropsEveryReminderAndSaysWhyOnce) {
    std::vector<std::string> log;
    eng::setLogSink([&](const std::string& line) { log.push_back(line); });
    notify::QuietNotificationService quiet("the browser cannot show reminders");
    notify::setService(&quiet);
    for (int launch = 0; launch < 2; ++launch) {
        NotificationsManager::CreatNotifyChannel();
        NotificationsManager::ShowNotifications();
    }
    notify::setService(nullptr);
    eng::setLogSink({});
    // Comparing the whole log shows that the second round of scheduling adds no line, and that the
    // reason given to the constructor is what gets reported.
    EXPECT_EQ(log, std::vector<std::string>{"notifications: the browser cannot show reminders; no reminders are scheduled"});
    EXPECT_TRUE(fireTimes(dir).empty());
}

TEST_F(NotificationsTest, TheFileIsWrittenInTheBackgroundAndReadAsWritten) {
    // Writes started one after the other land in order, and a read waits for them.
    std::atomic<int> done{0}, failed{0};
    // Captures the counters by reference while writes run in the background, so they are atomic
    // and must outlive the pending writes.
    auto count = [&](bool ok) { ++(ok ? done : failed); };
    const std::string path = dir + "/soon.txt";
    for (int i = 0; i < 20; ++i) eng::platform::writeFileAtomicSoon(path, "write " + std::to_string(i) + "\n", count);
    eng::platform::writeFileAtomicSoon(dir + "/no/such/dir/x.txt", "lost\n", count);
    // The last of the twenty writes is number 19; an older text would mean that writes were
    // reordered or that the read did not wait.
    EXPECT_EQ(eng::platform::readDataFile(path), std::optional<std::string>("write 19\n"));
    // Waits for the outstanding writes, so the totals are final: 20 succeeded, and the one into a
    // directory that does not exist reported failure through the same callback.
    eng::platform::finishFileWrites();
    EXPECT_EQ(done, 20);
    EXPECT_EQ(failed, 1);

    // The service's operations, each written on its own, end as the last one left the file.
    {
        notify::FileNotificationService file(dir);
        file.registerChannel({"notify_1", "Default Channel", 4, "Generic notifications", 1});
        for (int h : NotificationsManager::kOffsetsHours)
            file.send({"Zestoria", "text", "icon_0", "icon_1", {1, 1, 1, 1}, kMonday + hours(h)}, "notify_1");
        // One register and eight sends called directly make nine writes, unlike a launch, whose
        // calls are gathered into one.
        EXPECT_EQ(file.writes(), 9);
        EXPECT_EQ(fireTimes(dir), eightFrom(kMonday)) << "read while the service lives";
    }
    // Read again after the service is destroyed: its end must neither lose a pending write nor
    // change the file.
    EXPECT_EQ(fireTimes(dir), eightFrom(kMonday));
}

/*
 * Keeps reminders and their channels in a tab-separated text file and schedules a fresh set at
 * each launch. NotificationsManager talks only to the installed notify::service().
 * FileNotificationService reads the file when constructed; each change edits mContents in memory
 * and calls save(), which writes the whole text again. Changes made between beginChanges() and
 * endChanges() are gathered into one write. Whether a reminder is scheduled or shown is not stored
 * but worked out by comparing its fire time with a given moment, normally now(), whose clock
 * setClock() can replace.
 */
#include "services/notifications.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "engine/log.h"
#include "engine/platform.h"

namespace notify {

namespace {

// Holds no tab, so parse() sees a single field that matches neither record name and passes over
// it.
constexpr const char* kHeader = "zestoria-notifications 1";
// Fire times are unix seconds from 1970 to the start of 2200; anything else in the file is
// damage (and would overflow the clock's own arithmetic).
constexpr long long kLatestFireTime = 7258118400;

std::function<TimePoint()> gClock;
NotificationService* gService = nullptr;

// A tab separates fields and a newline ends a record, so either one inside a value would break the
// line apart. The change is one-way: a title "A\tB" is read back as "A B".
std::string clean(std::string s) {
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return s;
}

// Keeps empty fields, so that positions and counts stay fixed: "a\t\tb" gives three parts. Even an
// empty line gives one empty part, which is why parse() can read f[0] without a check.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return out;
        from = tab + 1;
    }
}

// Accepts only text that is a number from end to end: "12" passes, while "", "12x", " 12" and a
// value too large for T fail.
template <class T>
bool number(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Colour channels. strtof, not from_chars: the browser build's C++ library reads only
// integers with from_chars. No locale is ever set, so the point is '.'.
bool number(const std::string& s, float& out) {
    // strtof would skip leading blanks; refusing them here keeps this as strict as the integer
    // version.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size();
}

// Gives four fields, the last four of a reminder line: 0.94, 0.54, 0.02 and 1 become
// "0.94\t0.54\t0.02\t1".
std::string colourText(const eng::Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g\t%g\t%g\t%g", c.r, c.g, c.b, c.a);
    return buf;
}

std::string localTime(TimePoint t) {
    std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

}  // namespace

TimePoint now() {
    return gClock ? gClock() : std::chrono::time_point_cast<std::chrono::seconds>(Clock::now());
}
void setClock(std::function<TimePoint()> clock) { gClock = std::move(clock); }

NotificationService* service() { return gService; }
void setService(NotificationService* s) { gService = s; }

// ---------------------------------------------------------------- the desktop's file

FileNotificationService::FileNotificationService(std::string dir) {
    // mPath stays empty, which makes save() return at once: the service then works in memory only.
    if (dir.empty()) return;
    mPath = (dir.back() == '/' ? dir : dir + "/") + kFileName;
    std::string problem;
    if (auto text = eng::platform::readDataFile(mPath, &problem)) mContents = parse(*text);
    else if (!problem.empty()) eng::logLine("notifications: " + mPath + " " + problem + "; starting with no reminders");
}

// The field order here and the indices in parse() must change together, as must the counts it
// checks: 6 fields for a channel, 11 for a reminder.
std::string FileNotificationService::format(const Contents& c) {
    std::string out = std::string(kHeader) + "\n";
    for (const Channel& ch : c.channels)
        out += "channel\t" + clean(ch.id) + "\t" + clean(ch.name) + "\t" + std::to_string(ch.importance) + "\t" +
               clean(ch.description) + "\t" + std::to_string(ch.lockScreenVisibility) + "\n";
    for (const Reminder& r : c.reminders) {
        const Notification& n = r.notification;
        out += "reminder\t" + std::to_string(n.fireTime.time_since_epoch().count()) + "\t" + clean(r.channel) + "\t" +
               clean(n.title) + "\t" + clean(n.text) + "\t" + clean(n.smallIcon) + "\t" + clean(n.largeIcon) + "\t" +
               colourText(n.color) + "\n";
    }
    return out;
}

FileNotificationService::Contents FileNotificationService::parse(const std::string& text) {
    Contents c;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) break;  // a last line without its end may be cut short
        std::string line = text.substr(from, end - from);
        from = end + 1;
        // In a file with CRLF line ends the '\r' would stick to the last field, which is a number
        // in both records, and number() would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = split(line);
        // A line with another name, another field count or a bad number is skipped by itself; the
        // records around it are still read.
        if (f[0] == "channel" && f.size() == 6) {
            Channel ch{f[1], f[2], 0, f[4], 0};
            if (number(f[3], ch.importance) && number(f[5], ch.lockScreenVisibility) && !ch.id.empty())
                c.channels.push_back(ch);
        } else if (f[0] == "reminder" && f.size() == 11) {
            Reminder r;
            long long secs = 0;
            eng::Color& col = r.notification.color;
            if (!number(f[1], secs) || secs < 0 || secs > kLatestFireTime || !number(f[7], col.r) || !number(f[8], col.g) || !number(f[9], col.b) ||
                !number(f[10], col.a))
                continue;
            r.notification.fireTime = TimePoint(std::chrono::seconds(secs));
            r.channel = f[2];
            r.notification.title = f[3];
            r.notification.text = f[4];
            r.notification.smallIcon = f[5];
            r.notification.largeIcon = f[6];
            c.reminders.push_back(r);
        }
    }
    return c;
}

void FileNotificationService::beginChanges() { ++mChanging; }

void FileNotificationService::endChanges() {
    // Pairs may nest: after two begins the first end only lowers the count from 2 to 1, and the
    // second one writes. An end without a begin returns before the decrement, so the count does
    // not drop below 0.
    if (mChanging == 0 || --mChanging > 0 || !mUnsaved) return;
    mUnsaved = false;
    save();
}

void QuietNotificationService::tell() {
    if (mTold) return;
    mTold = true;
    eng::logLine("notifications: " + mWhy + "; no reminders are scheduled");
}

FileNotificationService::~FileNotificationService() { eng::platform::finishFileWrites(); }

void FileNotificationService::save() {
    if (mPath.empty() || *mUnwritable) return;
    // Inside a change group the write is only noted. endChanges() calls back here once the count
    // is 0, so that call gets past this check.
    if (mChanging > 0) {
        mUnsaved = true;
        return;
    }
    ++mWrites;
    // The callback holds its own copies of the path and the mUnwritable pointer instead of using
    // this object. exchange() returns the old value, so only the first failed write logs a line;
    // after it, save() stops at its first check.
    eng::platform::writeFileAtomicSoon(mPath, format(mContents), [path = mPath, unwritable = mUnwritable](bool ok) {
        if (ok || unwritable->exchange(true)) return;
        eng::logLine("notifications: cannot write " + path + "; reminders are kept in memory only");
    });
}

void FileNotificationService::cancelAllScheduled() {
    TimePoint t = now();
    // A reminder due exactly at t counts as displayed, not scheduled; cancelAllDisplayed() and
    // listing() draw the line at the same place.
    std::erase_if(mContents.reminders, [t](const Reminder& r) { return r.notification.fireTime > t; });
    save();
}

void FileNotificationService::cancelAllDisplayed() {
    TimePoint t = now();
    std::erase_if(mContents.reminders, [t](const Reminder& r) { return r.notification.fireTime <= t; });
    save();
}

void FileNotificationService::deleteChannel(const std::string& id) {
    std::erase_if(mContents.channels, [&](const Channel& ch) { return ch.id == id; });
    save();
}

void FileNotificationService::registerChannel(const Channel& channel) {
    // Removing the old entry first keeps a registered id from appearing twice; the new entry goes
    // to the end of the list.
    std::erase_if(mContents.channels, [&](const Channel& ch) { return ch.id == channel.id; });
    mContents.channels.push_back(channel);
    save();
}

void FileNotificationService::send(const Notification& n, const std::string& channelId) {
    auto& chs = mContents.channels;
    // The channel must be registered before anything is sent to it. A dropped reminder changes
    // nothing, so no save follows.
    if (std::none_of(chs.begin(), chs.end(), [&](const Channel& ch) { return ch.id == channelId; })) {
        eng::logLine("Notification dropped: no channel " + channelId);
        return;
    }
    mContents.reminders.push_back({n, channelId});
    save();
}

std::string FileNotificationService::listing(const std::string& dir, TimePoint t) {
    // Reads the file through a temporary service, so the listing shows what was saved, not what
    // the installed service holds in memory. Of three reminders with one due by t, the last line
    // counts 2 scheduled and 1 shown.
    FileNotificationService file(dir);
    const Contents& c = file.read();
    std::string out;
    for (const Channel& ch : c.channels)
        out += "channel " + ch.id + " \"" + ch.name + "\" importance " + std::to_string(ch.importance) +
               " visibility " + std::to_string(ch.lockScreenVisibility) + " \"" + ch.description + "\"\n";
    int scheduled = 0;
    for (const Reminder& r : c.reminders) {
        bool shown = r.notification.fireTime <= t;
        scheduled += shown ? 0 : 1;
        out += localTime(r.notification.fireTime) + (shown ? " shown     " : " scheduled ") + r.channel + " \"" +
               r.notification.title + "\" \"" + r.notification.text + "\"\n";
    }
    out += std::to_string(scheduled) + " scheduled, " + std::to_string(c.reminders.size() - scheduled) + " shown (" +
           file.path() + ")\n";
    return out;
}

}  // namespace notify

// ---------------------------------------------------------------- the scheduler

NotificationsManager* NotificationsManager::instance = nullptr;

void NotificationsManager::resetStatics() {
    instance = nullptr;
    notify::setService(nullptr);
    // An empty function makes now() use the system clock again.
    notify::setClock({});
}

void NotificationsManager::awake() {
    if (instance && instance != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
    gameObject().surviveSceneLoads();
}

void NotificationsManager::start() {
    notify::NotificationService* s = notify::service();
    if (s) s->beginChanges();  // one write of the reminders' file for the whole launch
    // Must come before ShowNotifications(): it clears every reminder, and it registers the channel
    // without which send() would drop the new ones.
    CreatNotifyChannel();
    ShowNotifications();
    if (s) s->endChanges();
}

void NotificationsManager::CreatNotifyChannel() {
    notify::NotificationService* s = notify::service();
    if (!s) return;
    // With the file service this order empties the list even if the clock ticks between the calls.
    // The other way round, with now() at 100 and then 101, a reminder due at 101 would survive
    // both.
    s->cancelAllScheduled();
    s->cancelAllDisplayed();
    s->deleteChannel(kChannelId);
    s->registerChannel({.id = kChannelId,
                        .name = "Default Channel",
                        .importance = 4,
                        .description = "Generic notifications",
                        .lockScreenVisibility = 1});
}

void NotificationsManager::ShowNotifications() {
    notify::NotificationService* s = notify::service();
    if (!s) return;
    notify::Notification n{.title = "Zestoria",
                           .text = "Hey you, I NEED SOME HELP !",
                           .smallIcon = "icon_0",
                           .largeIcon = "icon_1",
                           .color = {0.94f, 0.54f, 0.02f, 1},
                           .fireTime = {}};
    for (int hours : kOffsetsHours) {
        // One object serves for all the sends, with only its fire time changed. An offset of 24
        // would set it 86400 seconds after the current moment.
        n.fireTime = notify::now() + std::chrono::hours(hours);
        s->send(n, kChannelId);
    }
}

eng::GameObject& NotificationsManager::create(eng::Engine& e) {
    eng::GameObject& o = e.create("NotificationsManager");
    o.add<NotificationsManager>();
    return o;
}

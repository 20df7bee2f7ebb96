// The one place that talks to the OS file layer directly (POSIX: Linux desktop and
// Android's bionic alike): files in the player's data directory, the check that an asset
// path names a plain file before SDL opens it, the standard error of libraries that print
// there, and the allocator's freed memory handed back.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform.h"

namespace eng::platform {

namespace {

bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool syncFd(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Makes a rename or link in the directory of path durable. Filesystems that cannot sync a
// directory say EINVAL; there is nothing more to do on those.
bool syncParentDir(const std::string& path) {
    int fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = syncFd(fd) || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Temporary files are "<name>.tmp-<pid>", so two processes never share one. Before one is
// made, the ones of the same file whose process is gone (killed mid-save) are removed, and
// so is a plain "<name>.tmp" from older builds. The same file is the name itself or one of
// its numbered copies ("<name>.<word>-<n>": settings.txt.damaged-3); nothing else in the
// directory is touched, whatever it is called. A directory is never removed.
std::string tempNameFor(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<word>-<n>" (damaged-3), the part a numbered copy adds to a file's name.
bool isCopyMark(std::string_view s) {
    std::size_t dash = s.find('-');
    return dash != std::string_view::npos && dash > 0 &&
           std::all_of(s.begin(), s.begin() + long(dash), [](char c) { return c >= 'a' && c <= 'z'; }) &&
           allDigits(s.substr(dash + 1));
}

// The file a numbered copy is of (settings.txt for settings.txt.damaged-3), else name.
std::string_view stemOf(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && isCopyMark(name.substr(dot + 1)) ? name.substr(0, dot) : name;
}

// The process id in "<stem>[.<word>-<n>].tmp-<pid>", 0 when name is not such a temporary.
int tempOwner(std::string_view name, std::string_view stem) {
    if (name.substr(0, stem.size()) != stem) return 0;
    std::string_view rest = name.substr(stem.size());
    std::size_t mark = rest.rfind(".tmp-");
    if (mark == std::string_view::npos || !allDigits(rest.substr(mark + 5))) return 0;
    std::string_view copy = rest.substr(0, mark);
    if (!copy.empty() && (copy[0] != '.' || !isCopyMark(copy.substr(1)))) return 0;
    int pid = 0;
    auto digits = rest.substr(mark + 5);
    auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return ec == std::errc() && stop == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

void removeStaleTemps(const std::string& path) {
    const std::string dir = parentOf(path);
    const std::string stem(stemOf(baseName(path)));
    for (const std::string& name : listDir(dir)) {
        if (name != stem + ".tmp") {
            int pid = tempOwner(name, stem);
            if (pid == 0) continue;
            if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;  // still running
        }
        ::unlink((dir + "/" + name).c_str());
    }
}

// Writes contents to a temporary file beside path, created new (never through a link or
// over anything), and flushes it to disk. Returns its name, or "" on failure.
std::string writeTemp(const std::string& path, const std::string& contents) {
    removeStaleTemps(path);
    std::string tmp = tempNameFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "";
    bool ok = writeAll(fd, contents) && syncFd(fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return "";
    }
    return tmp;
}

}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& contents) {
    std::string tmp = writeTemp(path, contents);
    if (tmp.empty()) return false;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    bool ok = syncParentDir(path);
    persistDataDir();
    return ok;
}

namespace {
// The writes under way on their own threads (writeFileAtomicSoon).
struct FileWrites {
    std::mutex mutex;
    std::condition_variable idle;
    int underWay = 0;
};
FileWrites& fileWrites() {
    static FileWrites w;
    return w;
}
}  // namespace

void finishFileWrites() {
    FileWrites& w = fileWrites();
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return w.underWay == 0; });
}

void writeFileAtomicSoon(std::string path, std::string contents, std::function<void(bool)> done) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool ok = writeFileAtomic(path, contents);
    if (done) done(ok);
#else
    FileWrites& w = fileWrites();
    {
        // One at a time: a later write of the same file never lands before an earlier one.
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&] { return w.underWay == 0; });
        ++w.underWay;
    }
    runDetached([path = std::move(path), contents = std::move(contents), done = std::move(done)] {
        bool ok = writeFileAtomic(path, contents);
        if (done) done(ok);
        FileWrites& w = fileWrites();
        std::lock_guard lock(w.mutex);
        --w.underWay;
        w.idle.notify_all();
    });
#endif
}

bool writeFileNew(const std::string& path, const std::string& contents) {
    std::string tmp = writeTemp(path, contents);
    if (tmp.empty()) return false;
#if defined(__EMSCRIPTEN__)
    // The browser's file system has no links. Its one process and one thread make the
    // check and the rename below one step: nothing can come between them.
    struct stat st;
    bool linked = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!linked) ::unlink(tmp.c_str());
#else
    // A link fails when path exists, whatever it is, so nothing is ever replaced.
    bool linked = ::link(tmp.c_str(), path.c_str()) == 0;
    ::unlink(tmp.c_str());
#endif
    bool ok = linked && syncParentDir(path);
    if (linked) persistDataDir();
    return ok;
}

std::optional<std::string> readDataFile(const std::string& path, std::string* problem) {
    finishFileWrites();  // a file being written is read as written
    if (problem) problem->clear();
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    std::string out;
    char buf[16384];
    while (out.size() <= kMaxDataFileBytes) {
        std::size_t want = std::min(sizeof buf, kMaxDataFileBytes + 1 - out.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail(std::string("cannot be read (") + std::strerror(err) + ")");
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return out;
}

std::string plainFileProblem(const std::string& path, std::size_t maxBytes) {
    struct stat st;  // stat never blocks, whatever the path names
    if (::stat(path.c_str(), &st) != 0) return "does not exist";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (std::uintmax_t(st.st_size) > maxBytes) return "is larger than " + std::to_string(maxBytes) + " bytes";
    return "";
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

bool removeFile(const std::string& path) {
    bool removed = ::unlink(path.c_str()) == 0;
    if (removed) persistDataDir();
    return removed;
}

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    if (isDir(dir)) return true;
    for (std::size_t i = dir.find('/', 1); i != std::string::npos; i = dir.find('/', i + 1))
        ::mkdir(dir.substr(0, i).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    return isDir(dir);
}

void withStderrSilenced(const std::function<void()>& fn) {
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool redirected = saved >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0;
    if (null >= 0) ::close(null);
    fn();
    if (redirected) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
    }
    if (saved >= 0) ::close(saved);
}

FileReader::FileReader(const std::string& path) {
    mFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (mFd < 0) return;
    struct stat st;
    if (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(mFd);
        mFd = -1;
        return;
    }
    mSize = std::size_t(st.st_size);
}

FileReader::~FileReader() {
    if (mFd >= 0) ::close(mFd);
}

bool FileReader::read(void* into, std::size_t n) {
    auto* at = static_cast<char*>(into);
    while (mFd >= 0 && n > 0) {
        ssize_t got = ::read(mFd, at, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(mFd);
            mFd = -1;
            break;
        }
        at += got, n -= std::size_t(got);
    }
    return mFd >= 0;
}

bool FileReader::readAt(void* into, std::size_t n, std::size_t offset) const {
    auto* at = static_cast<char*>(into);
    while (mFd >= 0 && n > 0) {
        ssize_t got = ::pread(mFd, at, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got, n -= std::size_t(got), offset += std::size_t(got);
    }
    return mFd >= 0;
}

bool writeCacheFile(const std::string& path, const std::vector<FilePart>& parts) {
    if (!makeDirs(parentOf(path))) return false;
    const std::string tmp = tempNameFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (const FilePart& p : parts) ok = ok && writeAll(fd, std::string_view(static_cast<const char*>(p.data), p.size));
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

void trimDir(const std::string& dir, std::size_t maxBytes, const std::function<bool(const std::string&)>& ours) {
    struct File {
        std::string path;
        std::size_t bytes;
        struct timespec changed;
    };
    std::vector<File> files;
    std::size_t total = 0;
    for (const std::string& name : listDir(dir)) {
        if (!ours(name)) continue;
        struct stat st;
        std::string path = dir + "/" + name;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({path, std::size_t(st.st_size), st.st_mtim});
        total += std::size_t(st.st_size);
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.changed.tv_sec != b.changed.tv_sec ? a.changed.tv_sec < b.changed.tv_sec
                                                    : a.changed.tv_nsec < b.changed.tv_nsec;
    });
    for (const File& f : files) {
        if (total <= maxBytes) break;
        if (::unlink(f.path.c_str()) == 0) total -= f.bytes;
    }
}

DataDirLock::DataDirLock(const std::string& lockPath) {
#if defined(__EMSCRIPTEN__)
    (void)lockPath;
    mHeld = true;  // one page, one thread: no one to take turns with (web/ keeps it to one tab)
#else
    mFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mFd < 0) return;
    // Another copy holds it only while it reads, merges and writes a small file: a try
    // every millisecond or so, for a while, rather than a wait that a stopped copy could
    // make endless.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLockWaitSeconds);
    for (;;) {
        if (::flock(mFd, LOCK_EX | LOCK_NB) == 0) {
            mHeld = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= giveUp) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::close(mFd);
    mFd = -1;
#endif
}

DataDirLock::~DataDirLock() {
    if (mFd >= 0) ::close(mFd);  // closing the last descriptor lets the lock go
}

void persistDataDir() {
#if defined(__EMSCRIPTEN__)
    // web/pre.js: one copy of the data directory to IndexedDB at a time, the last change
    // always included.
    EM_ASM({
        if (Module['zestoriaPersist']) Module['zestoriaPersist']();
    });
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);  // bionic returns freed pages by itself
#endif
}


}  // namespace eng::platform

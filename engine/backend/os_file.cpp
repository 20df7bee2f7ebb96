// The one place that talks to the OS file layer directly (POSIX: Linux desktop and
// Android's bionic alike), for files in the player's data directory, and for the standard
// error of libraries that print there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/platform.h"

namespace eng::platform {

namespace {

// The data directory holds only small files. Reads stop one byte past this, so a caller
// can tell a file that ran past it.
constexpr std::size_t kMaxDataFileBytes = 1 << 20;

bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& data) {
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

// Makes a rename in the directory of path durable. Filesystems that cannot sync a
// directory say EINVAL; there is nothing more to do on those.
bool syncParentDir(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = syncFd(fd) || errno == EINVAL;
    ::close(fd);
    return ok;
}

}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& contents) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, contents) && syncFd(fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return syncParentDir(path);
}

std::optional<std::string> readDataFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[16384];
    while (out.size() <= kMaxDataFileBytes) {
        std::size_t want = std::min(sizeof buf, kMaxDataFileBytes + 1 - out.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return out;
}

bool renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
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

}  // namespace eng::platform

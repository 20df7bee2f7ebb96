// Kills a process in the middle of saving settings, over and over, and checks that the file
// it leaves always loads whole: every key from one and the same save, never older than the
// last save the process reported done. Random kill moments are seeded; rerun a failure
// with ZESTORIA_KILL_SEED=<seed>.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/settings.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 200;
constexpr int kKeys = 50;                // k0..k49, as settings_writer writes them
constexpr auto kTimeBudget = std::chrono::seconds(12);

// The writer as a child process whose stdout we read: one completed iteration per line.
class Writer {
public:
    explicit Writer(const std::string& dir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string tool = ZESTORIA_TOOL_DIR "/settings_writer";
        char* argv[] = {tool.data(), const_cast<char*>(dir.c_str()), nullptr};
        if (posix_spawn(&mPid, tool.c_str(), &actions, nullptr, argv, environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        mOut = fds[0];
    }
    ~Writer() {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
        if (mOut >= 0) ::close(mOut);
    }
    bool started() const { return mPid > 0 && mOut >= 0; }
    // False once its output has ended (it died or closed stdout).
    bool running() const { return !mEnded; }

    // Reads what has arrived, waiting up to timeoutMs for something.
    void pump(int timeoutMs) {
        pollfd p{mOut, POLLIN, 0};
        if (mEnded || ::poll(&p, 1, timeoutMs) <= 0) return;
        char buf[4096];
        ssize_t n = ::read(mOut, buf, sizeof buf);
        if (n <= 0) {
            mEnded = true;
            return;
        }
        mText.append(buf, size_t(n));
        for (size_t nl; (nl = mText.find('\n')) != std::string::npos; mText.erase(0, nl + 1))
            mLastDone = std::max(mLastDone, std::atoi(mText.substr(0, nl).c_str()));
    }
    // Kills the child and collects every line it printed before dying. Returns the wait
    // status.
    int killAndDrain() {
        ::kill(mPid, SIGKILL);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
        for (int i = 0; i < 50 && !mEnded; ++i) pump(100);
        return status;
    }
    // The highest iteration reported done so far, 0 for none.
    int lastDone() const { return mLastDone; }

private:
    pid_t mPid = -1;
    int mOut = -1;
    std::string mText;
    int mLastDone = 0;
    bool mEnded = false;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsKillTest, KilledWriterLeavesWholeSettingsFromOneSave) {
    unsigned seed = std::random_device()();
    if (const char* env = std::getenv("ZESTORIA_KILL_SEED")) seed = unsigned(std::strtoul(env, nullptr, 10));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with ZESTORIA_KILL_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rnd(seed);

    fs::path dir = fs::path(::testing::TempDir()) / ("zestoria_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / eng::Settings::kFileName;

    auto begin = Clock::now();
    int atLeast = 0;  // the iteration the file is known to hold at least
    int rounds = 0, killedMidSave = 0;
    for (; rounds < kRounds && Clock::now() - begin < kTimeBudget; ++rounds) {
        Writer w(dir.string());
        ASSERT_TRUE(w.started()) << "could not start " ZESTORIA_TOOL_DIR "/settings_writer";
        // Mostly kill while it is saving; one round in four at any moment from its start.
        if (rnd() % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rnd() % 20000));
        } else {
            auto waitUntil = Clock::now() + std::chrono::seconds(5);
            while (w.lastDone() == 0 && Clock::now() < waitUntil && w.running()) w.pump(10);
            ASSERT_GT(w.lastDone(), 0) << "round " << rounds << ": the writer never finished a save";
            auto killAt = Clock::now() + std::chrono::microseconds(rnd() % 3000);
            while (Clock::now() < killAt) w.pump(0);
        }
        int status = w.killAndDrain();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << rounds << ": the writer stopped by itself, status " << status;
        if (fs::exists(dir / "settings.txt.tmp")) ++killedMidSave;

        int reported = std::max(atLeast, w.lastDone());
        if (!fs::exists(file)) {
            ASSERT_EQ(reported, 0) << "round " << rounds << ": the file vanished";
            continue;
        }
        std::string text = readAll(file);
        std::map<std::string, int> values;
        ASSERT_TRUE(eng::parseSettings(text, values)) << "round " << rounds << ": damaged file:\n" << text;
        ASSERT_EQ(values.size(), size_t(kKeys + 1)) << "round " << rounds;
        int iter = values["iter"];
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(values["k" + std::to_string(k)], iter) << "round " << rounds << ": keys from two saves";
        ASSERT_GE(iter, reported) << "round " << rounds << ": a reported save was lost";
        ASSERT_LE(iter, reported + 1) << "round " << rounds << ": more saves on disk than were made";
        atLeast = iter;
    }
    EXPECT_FALSE(fs::exists(dir / "settings.txt.damaged"));
    std::printf("%d rounds in %.1f s, %d killed between writing and renaming, last iteration %d\n", rounds,
                std::chrono::duration<double>(Clock::now() - begin).count(), killedMidSave, atLeast);
    fs::remove_all(dir);
}

}  // namespace

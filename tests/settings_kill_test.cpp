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
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// Random unless ZESTORIA_KILL_SEED says which.
unsigned killSeed() {
    if (const char* env = std::getenv("ZESTORIA_KILL_SEED")) return unsigned(std::strtoul(env, nullptr, 10));
    return std::random_device()();
}

// An empty directory of this process's own.
fs::path freshDir(const std::string& prefix) {
    fs::path dir = fs::path(::testing::TempDir()) / (prefix + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Temporary files the saves left in dir.
std::vector<std::string> tempFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().filename());
    return out;
}

TEST(SettingsKillTest, KilledWriterLeavesWholeSettingsFromOneSave) {
    const unsigned seed = killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with ZESTORIA_KILL_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rnd(seed);
    const fs::path dir = freshDir("zestoria_kill_");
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
        if (!tempFiles(dir).empty()) ++killedMidSave;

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

// Kills the program while it recovers from a damaged settings file, at random moments from
// the start of the recovery to a little past its usual end, hundreds of times. Whenever it
// dies, settings.txt holds either the damaged file as it was or the clean file of its
// readable values, and every copy kept aside is a whole copy of the damaged file.
TEST(SettingsKillTest, KilledDuringRecoveryLeavesTheOldValuesOrTheRecoveredOnes) {
    const unsigned seed = killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with ZESTORIA_KILL_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rnd(seed);
    const fs::path dir = freshDir("zestoria_recovery_kill_");
    const fs::path file = dir / eng::Settings::kFileName;
    const std::string damaged = std::string(eng::Settings::kHeader) + "\nmua=7\npbh1=6\npbd=0\n\xff\xfe not an entry\n";
    const std::map<std::string, int> readable{{"mua", 7}, {"pbh1", 6}, {"pbd", 0}};
    const std::string tool = ZESTORIA_TOOL_DIR "/settings_writer";
    // One start of the tool over the damaged file ("" for no kill); its wait status, and
    // what it printed.
    std::string printed;
    auto start = [&](const std::string& killAfterUs) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        std::string cmd = tool + " " + dir.string() + " 0 " + killAfterUs + " 2>/dev/null";
        printed.clear();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) printed += buf;
        return ::pclose(p);
    };
    auto copies = [&] {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (std::regex_match(e.path().filename().string(), std::regex("settings\\.txt\\.damaged-[0-9]+")))
                out.push_back(e.path());
        return out;
    };

    // How long a recovery usually takes here: the median of the last few that ran to their
    // end (flushes to disk now and then take far longer, and the machine's load changes).
    std::vector<long> took;
    auto noteTime = [&] {
        if (printed.find("opened in ") == std::string::npos) return;
        took.push_back(std::atol(printed.c_str() + printed.find_first_of("0123456789")));
        if (took.size() > 9) took.erase(took.begin());
    };
    auto usual = [&] {
        std::vector<long> sorted = took;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    };
    for (int i = 0; i < 5; ++i) {
        int status = start("");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the tool did not recover: " << status;
        noteTime();
    }

    constexpr int kKills = 300;
    const auto budget = std::chrono::seconds(40);
    auto begin = Clock::now();
    int kills = 0, rounds = 0, untouched = 0, recovered = 0;
    for (; kills < kKills && Clock::now() - begin < budget; ++rounds) {
        size_t copiesBefore = copies().size();
        int status = start(std::to_string(rnd() % (usual() * 3 / 2 + 1)));
        noteTime();
        kills += WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "round " << rounds << ": settings.txt is gone";
        std::string text = readAll(file);
        std::map<std::string, int> values;
        if (text == damaged) {
            ++untouched;
        } else {
            ASSERT_TRUE(eng::parseSettings(text, values)) << "round " << rounds << ": neither old nor recovered:\n" << text;
            ASSERT_EQ(values, readable) << "round " << rounds;
            ++recovered;
        }
        auto kept = copies();
        ASSERT_LE(kept.size(), size_t(eng::Settings::kDamagedCopiesKept)) << "round " << rounds;
        // (The oldest goes just before the new one is written, to make room.)
        ASSERT_GE(kept.size(), std::min(copiesBefore, size_t(eng::Settings::kDamagedCopiesKept - 1))) << "round " << rounds;
        for (auto& c : kept) ASSERT_EQ(readAll(c), damaged) << "round " << rounds << ": " << c;
    }
    EXPECT_GE(kills, 200) << "too few kills in the time: " << rounds << " rounds";
    // A start that runs to its end clears what the killed ones left behind.
    start("");
    EXPECT_TRUE(tempFiles(dir).empty()) << testing::PrintToString(tempFiles(dir));
    std::printf("%d rounds, %d kills in %.1f s (a recovery takes about %ld us): %d left the damaged file, %d the "
                "recovered one\n",
                rounds, kills, std::chrono::duration<double>(Clock::now() - begin).count(), usual(), untouched, recovered);
    fs::remove_all(dir);
}

}  // namespace

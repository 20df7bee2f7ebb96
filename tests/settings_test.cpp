// Stored settings: the file round trip, what a damaged file yields, and a data directory
// that cannot be written.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

namespace {

// Bytes come back unchanged, since the stream is binary. A file that cannot be opened reads as an
// empty string, so an empty result alone does not prove the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is flushed and closed as it goes out of scope, so the bytes
// can be read back as soon as this returns.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The end line as the file format documents it, written here independently of the code so
// that the format cannot drift unnoticed: files written by older builds must stay readable.
std::string withEnd(const std::string& before, int entryLines) {
    // 32-bit FNV-1a over every byte before the end line, the header included. The bytes are taken
    // as unsigned char so that those above 0x7f are not sign-extended, and the product wraps at 32
    // bits. The line count is taken from the caller unchecked, which lets a case state a wrong
    // one. It counts lines, not distinct keys: a=1, b=2, a=3 counts as 3.
    uint32_t h = 2166136261u;
    for (unsigned char c : before) h = (h ^ c) * 16777619u;
    char buf[48];
    std::snprintf(buf, sizeof buf, "end %d %08x\n", entryLines, unsigned(h));
    return before + buf;
}

// Gives each test an empty directory of its own and collects every log line in log, so that tests
// can check both what is on disk and how often something was reported.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name tells whose directory it is, and the random number keeps apart runs of
        // the same test that share a temporary directory.
        dir = fs::path(::testing::TempDir()) /
              ("zestoria_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(std::random_device()()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be taken out before the fixture
        // is destroyed.
        eng::setLogSink({});
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / eng::Settings::kFileName; }
    fs::path damaged(int n) const { return dir / ("settings.txt.damaged-" + std::to_string(n)); }
    // What the directory holds besides settings.txt (and the lock its saves take), sorted.
    std::vector<std::string> others() const {
        // Directory order is unspecified, hence the sorting. It is by text, so damaged-10 comes
        // before damaged-2, and an expected list must be sorted the same way.
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != eng::Settings::kFileName && e.path().filename() != eng::Settings::kLockName)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::vector<std::string> log;
};

TEST_F(SettingsTest, SavedValuesComeBackExactlyAfterReopening) {
    // Covers zero, a negative number and both ends of the int range. The loop below adds pbh1 to
    // pbh52 with i % 8, so pbh52 holds 52 % 8 = 4, which is looked up again after reopening.
    Values want{{"pbd", 0}, {"pbf", 1}, {"pbk", 1}, {"mua", 12}, {"mus", -3}, {"big", INT_MAX}, {"small", INT_MIN}};
    for (int i = 1; i <= 52; ++i) want["pbh" + std::to_string(i)] = i % 8;
    {
        // This object is gone before the file is opened again, so the values compared later can
        // only have come from disk.
        eng::Settings s;
        s.open(dir.string());
        EXPECT_FALSE(s.damagedOnLoad());
        EXPECT_TRUE(s.values().empty());
        for (auto& [k, v] : want) s.setInt(k, v);
        s.setInt("mua", 99);  // overwritten before the save
        s.setInt("mua", 12);
        ASSERT_TRUE(s.save());
    }
    EXPECT_TRUE(others().empty()) << "no temporary file is left";
    // rfind with position 0 matches only at the very start, so this checks that the header is the
    // first line.
    EXPECT_EQ(readAll(file()).rfind(std::string(eng::Settings::kHeader) + "\n", 0), 0u);

    eng::Settings s;
    s.open(dir.string());
    EXPECT_EQ(s.values(), want);
    EXPECT_FALSE(s.damagedOnLoad());
    EXPECT_EQ(s.getInt("pbh52", -1), 4);
    EXPECT_EQ(s.getInt("absent", 7), 7);
    EXPECT_TRUE(s.hasKey("pbd"));
    EXPECT_FALSE(s.hasKey("pbh53"));
    EXPECT_TRUE(others().empty()) << testing::PrintToString(others());
    EXPECT_TRUE(log.empty());

    // Opening another place forgets what the first one held.
    s.open((dir / "other").string());
    EXPECT_TRUE(s.values().empty());
    s.reset();
    EXPECT_TRUE(s.path().empty());
}

TEST_F(SettingsTest, FileFormatIsStable) {
    const std::string text = withEnd("zestoria-settings 1\nmua=3\npbh1=6\npbh10=-2\n", 3);
    // The entries go in as pbh1, mua, pbh10 and come out in key order: mua first, then pbh1 before
    // pbh10, because a prefix sorts before the longer key.
    EXPECT_EQ(eng::formatSettings({{"pbh1", 6}, {"mua", 3}, {"pbh10", -2}}), text);
    Values got;
    EXPECT_TRUE(eng::parseSettings(text, got));
    EXPECT_EQ(got, (Values{{"pbh1", 6}, {"mua", 3}, {"pbh10", -2}}));
    // got still holds the three entries from above, so this also checks that parsing replaces
    // earlier contents instead of adding to them.
    EXPECT_TRUE(eng::parseSettings(eng::formatSettings({}), got));
    EXPECT_TRUE(got.empty());
}

TEST_F(SettingsTest, BadKeysAreIgnored) {
    eng::Settings s;
    s.open(dir.string());
    // A key with a line break or an equals sign would change how its line reads back. The NUL case
    // gives its length, 5, because a plain literal would end at the NUL and become the valid key
    // "nul".
    for (const std::string& bad : std::vector<std::string>{"", "a=b", "=", "two\nlines", "with space", "tab\t", "del\x7f", "\xc3\xa9t\xc3\xa9",
                            std::string("nul\0x", 5), std::string(eng::Settings::kMaxKeyLength + 1, 'k')})
        s.setInt(bad, 1);
    // The longest key allowed is accepted, while the one above, a single character longer, is not.
    // With "ok" that makes two stored values.
    s.setInt(std::string(eng::Settings::kMaxKeyLength, 'k'), 2);
    s.setInt("ok", 3);
    EXPECT_EQ(s.values().size(), 2u);
    ASSERT_TRUE(s.save());

    eng::Settings again;
    again.open(dir.string());
    EXPECT_FALSE(again.damagedOnLoad());
    EXPECT_EQ(again.values(), s.values());
}

// One damaged file: bytes is its whole content, and readable is what must still be recovered from
// it. Parsing has to report failure for each case, even when every entry can be read.
struct DamageCase {
    const char* name;
    std::string bytes;
    Values readable;
};

std::vector<DamageCase> damageCases() {
    const std::string h = std::string(eng::Settings::kHeader) + "\n";
    const std::string good = eng::formatSettings({{"a", 1}, {"b", 22}, {"c", 333}});
    std::string flipped = good;
    // The line is still a well-formed entry, and the line count still fits, so only the hash gives
    // the change away. The value is recovered under the altered key B.
    flipped[flipped.find("b=22")] = 'B';
    // The first cut leaves "c=33" with no line break: it looks like a valid entry but holds the
    // wrong number, so an unfinished last line must be dropped. Numbers out of range are dropped
    // too, not clamped: 2147483648 is one above INT_MAX and disappears, while 2147483647 stays. In
    // the huge file b=2 lies beyond the size limit, so only a=1 is found. Where withEnd is used,
    // the hash is right, so the fault is the one the case names, not a wrong hash.
    return {
        {"empty file", "", {}},
        {"cut inside the last entry", good.substr(0, good.find("333") + 2), {{"a", 1}, {"b", 22}}},
        {"cut at a line end", good.substr(0, good.find("c=")), {{"a", 1}, {"b", 22}}},
        {"cut inside the end line", good.substr(0, good.size() - 3), {{"a", 1}, {"b", 22}, {"c", 333}}},
        {"garbage bytes", h + "a=1\n\x01\xff\xfe=\x80\n" + std::string("b=2\0\0", 5) + "\nc=3\n\xde\xad\xbe\xef", {{"a", 1}, {"c", 3}}},
        {"altered entry, hash no longer matches", flipped, {{"a", 1}, {"B", 22}, {"c", 333}}},
        {"huge file", h + "a=1\n" + std::string(eng::Settings::kMaxFileBytes + (1 << 20), 'z') + "\nb=2\n" + "end 3 00000000\n", {{"a", 1}}},
        {"repeated key, last wins", withEnd(h + "a=1\nb=2\na=3\n", 3), {{"a", 3}, {"b", 2}}},
        {"values out of 32-bit range",
         withEnd(h + "a=2147483648\nb=-2147483649\nc=2147483647\nd=-2147483648\ne=99999999999999999999\n", 5),
         {{"c", INT_MAX}, {"d", INT_MIN}}},
        {"values that are not numbers",
         withEnd(h + "a=abc\nb=12x\nc=\nd= 5\ne=+5\nf=0x10\ng=1.5\nh=7\ni=-\nj=0\n", 10), {{"h", 7}, {"j", 0}}},
        {"lines that are not entries", withEnd(h + "=5\na b=1\nnoequals\n\nok=1\n", 5), {{"ok", 1}}},
        {"missing header", withEnd("a=1\nb=2\n", 2), {{"a", 1}, {"b", 2}}},
        {"unknown version", withEnd("zestoria-settings 2\na=1\n", 1), {{"a", 1}}},
        {"count does not match", withEnd(h + "a=1\nb=2\n", 3), {{"a", 1}, {"b", 2}}},
        {"lines after the end line", good + "d=4\n", {{"a", 1}, {"b", 22}, {"c", 333}}},
    };
}

TEST_F(SettingsTest, DamagedFileKeepsReadableEntriesIsSetAsideAndLoggedOnce) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // Starting from an empty directory keeps the copy numbers the same for every case: the
        // older copy planted as number 1 makes the new one number 2.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeAll(damaged(1), "an older damaged file");
        writeAll(file(), c.bytes);
        log.clear();

        Values parsed;
        // The parser is checked by itself first, then through open, and both must recover the same
        // entries.
        EXPECT_FALSE(eng::parseSettings(c.bytes, parsed));
        EXPECT_EQ(parsed, c.readable);

        eng::Settings s;
        s.open(dir.string());
        EXPECT_TRUE(s.damagedOnLoad());
        EXPECT_EQ(s.values(), c.readable);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file().string()), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
        // Kept as it was read (a file past the size limit only as far as that, and the log
        // says so), beside the older copy.
        std::string copy = readAll(damaged(2));
        // Together these two checks say that the copy is a prefix of the damaged bytes, and a
        // whole copy when the file is within the limit, since the minimum is then the file's own
        // size. Only a larger file may be cut, and the log must mention the cut exactly when there
        // is one.
        EXPECT_EQ(copy, c.bytes.substr(0, copy.size()));
        EXPECT_GE(copy.size(), std::min(c.bytes.size(), eng::Settings::kMaxFileBytes));
        EXPECT_EQ(copy.size() < c.bytes.size(), log[0].find("the rest is cut") != std::string::npos) << log[0];
        EXPECT_EQ(readAll(damaged(1)), "an older damaged file");
        // Also proves that the copy of the empty file exists, which reading it could not show.
        EXPECT_EQ(others(), (std::vector<std::string>{"settings.txt.damaged-1", "settings.txt.damaged-2"}));

        // A clean file with the readable entries is already in place.
        Values onDisk;
        EXPECT_TRUE(eng::parseSettings(readAll(file()), onDisk));
        EXPECT_EQ(onDisk, c.readable);
        eng::Settings again;
        again.open(dir.string());
        EXPECT_FALSE(again.damagedOnLoad());
        // Still the one line from the first open: the clean file is loaded without another report.
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(SettingsTest, ADamagedFileStaysUntilItsReadableValuesAreSaved) {
    const std::string bytes = std::string(eng::Settings::kHeader) + "\nmua=4\npbh1=6\nnot an entry\n";
    writeAll(file(), bytes);
    // The save fails, as on a full disk: this process's temporary name is taken by a folder.
    fs::path blocker = dir / ("settings.txt.tmp-" + std::to_string(::getpid()));
    fs::create_directory(blocker);
    {
        eng::Settings s;
        s.open(dir.string());
        EXPECT_TRUE(s.damagedOnLoad());
        // The readable values can be used in memory even though writing them back failed.
        EXPECT_EQ(s.values(), (Values{{"mua", 4}, {"pbh1", 6}}));
    }
    EXPECT_EQ(readAll(file()), bytes) << "nothing is moved before the readable values are on disk";
    // No damaged copy was set aside either. Only the folder in the way is there.
    EXPECT_EQ(others(), (std::vector<std::string>{blocker.filename().string()}));

    fs::remove(blocker);
    eng::Settings s;
    s.open(dir.string());
    Values onDisk;
    EXPECT_TRUE(eng::parseSettings(readAll(file()), onDisk));
    EXPECT_EQ(onDisk, (Values{{"mua", 4}, {"pbh1", 6}}));
    EXPECT_EQ(readAll(damaged(1)), bytes);
}

TEST_F(SettingsTest, DamagedCopiesNeverReplaceEachOtherAndOnlyTheNewestAreKept) {
    // Three more than are kept, so copies 1 to 3 must be gone by the end. Numbers go on rising and
    // are not reused, so the first one left is rounds - kDamagedCopiesKept + 1 = 4.
    const int rounds = eng::Settings::kDamagedCopiesKept + 3;
    for (int i = 1; i <= rounds; ++i) {
        // Each open puts a clean file in place, so the damage has to be written anew every round.
        writeAll(file(), "damage number " + std::to_string(i));
        eng::Settings s;
        s.open(dir.string());
        EXPECT_TRUE(s.damagedOnLoad());
    }
    std::vector<std::string> want;
    for (int i = rounds - eng::Settings::kDamagedCopiesKept + 1; i <= rounds; ++i) {
        want.push_back("settings.txt.damaged-" + std::to_string(i));
        EXPECT_EQ(readAll(damaged(i)), "damage number " + std::to_string(i));
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(others(), want);
}

// A link planted at a temporary name, pointing out of the data directory, is never written
// through, and settings.txt stays a file of its own.
TEST_F(SettingsTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
    // Outside the data directory but inside the test's own, so TearDown removes it as well.
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    for (std::string tmp : {std::string("settings.txt.tmp"), "settings.txt.tmp-" + std::to_string(::getpid())}) {
        SCOPED_TRACE(tmp);
        fs::path victim = outside / "victim";
        writeAll(victim, "not ours");
        fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directory(data);
        fs::create_symlink(victim, data / tmp);
        eng::Settings s;
        s.open(data.string());
        s.setInt("mua", 2);
        EXPECT_TRUE(s.save());
        EXPECT_EQ(readAll(victim), "not ours");
        EXPECT_FALSE(fs::is_symlink(data / eng::Settings::kFileName));
        EXPECT_EQ(s.getInt("mua", 0), 2);
        eng::Settings again;
        again.open(data.string());
        EXPECT_EQ(again.getInt("mua", 0), 2);
        // symlink_status looks at the link itself. Following it would find the victim, which does
        // exist, and say nothing about whether the link was removed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / tmp))) << "the stale link is gone";
    }
}

// A save clears what killed saves of settings.txt (and of its damaged copies) left behind,
// and no other file, however much its name looks like a temporary one.
TEST_F(SettingsTest, ASaveRemovesOnlyTheTemporaryFilesOfDeadSavesOfItsOwn) {
    const std::string dead = "4194305";  // above the largest process id Linux hands out
    // Near misses: other base names, something before or after settings.txt, the name without its
    // .txt, and a suffix that is not purely a number. All must survive the save.
    const std::vector<std::string> theirs = {"thesis.tmp-" + dead,           "backup.tmp-31999x",
                                             "backup.tmp-" + dead,           "notes.txt.tmp-" + dead,
                                             "settings.txt.old.tmp-" + dead, "settings.txtx.tmp-" + dead,
                                             "my-settings.txt.tmp-" + dead,  "settings.tmp-" + dead};
    // Three forms of leftover: settings.txt with a process id, a damaged copy with one, and the
    // plain .tmp name without any.
    const std::vector<std::string> ours = {"settings.txt.tmp-" + dead, "settings.txt.damaged-2.tmp-" + dead,
                                           "settings.txt.tmp"};
    for (const auto& name : theirs) writeAll(dir / name, "the player's");
    for (const auto& name : ours) writeAll(dir / name, "a dead save's");
    eng::Settings s;
    s.open(dir.string());
    s.setInt("mua", 1);
    ASSERT_TRUE(s.save());
    std::vector<std::string> want = theirs;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(others(), want);
    for (const auto& name : theirs) EXPECT_EQ(readAll(dir / name), "the player's") << name;
}

// Something other than a regular file at settings.txt is never read (a FIFO would wait for
// a writer for ever, a device never ends): it counts as absent, says so in one line, and a
// fresh file takes its place.
TEST_F(SettingsTest, NotARegularFileIsNeitherReadNorWaitedFor) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        c.make(file());
        eng::Settings s;
        EXPECT_TRUE(harness::finishesWithoutHanging(file().string(), [&] { s.open(dir.string()); }));
        EXPECT_TRUE(s.values().empty());
        EXPECT_FALSE(s.damagedOnLoad());
        ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
        EXPECT_NE(log[0].find(file().string() + " is not a regular file"), std::string::npos) << log[0];
        // symlink_status does not follow links, so a link left in place would fail here even if it
        // pointed to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        s.setInt("mua", 1);
        EXPECT_TRUE(s.save());
    }
}

TEST_F(SettingsTest, UnwritableDirectoryKeepsValuesInMemoryAndLogsOnce) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
    };
    // Neither case depends on permission bits, which would not stop a test run as root. In the
    // first, no directory can be created below a regular file; in the second, a directory occupies
    // the name the saved file needs.
    Case cases[] = {
        {"parent is a regular file",
         [](const fs::path& root) {
             writeAll(root / "blocker", "x");
             return root / "blocker" / "data";
         }},
        {"settings file is a directory",
         [](const fs::path& root) {
             fs::create_directories(root / "data" / eng::Settings::kFileName);
             return root / "data";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        fs::path data = c.make(dir);

        eng::Settings s;
        s.open(data.string());
        // Every save fails, but the values go on changing in memory: mua ends at 3, the last i,
        // and pbh1 to pbh4 are all present. The open and the four failed saves together may log
        // only one line.
        for (int i = 0; i < 4; ++i) {
            s.setInt("pbh" + std::to_string(i + 1), 6);
            s.setInt("mua", i);
            EXPECT_FALSE(s.save());
        }
        EXPECT_FALSE(s.writable());
        EXPECT_FALSE(s.damagedOnLoad());
        EXPECT_EQ(s.values(), (Values{{"mua", 3}, {"pbh1", 6}, {"pbh2", 6}, {"pbh3", 6}, {"pbh4", 6}}));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(data.string()), std::string::npos) << log[0];
        // In the first case the data directory does not exist. With an error code the iterator is
        // then simply at its end, where the plain constructor would throw.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(data, ec))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(SettingsTest, EmptyDirectoryMeansMemoryOnly) {
    fs::path cwd = fs::current_path();
    // With the test's empty directory as the current one, a file written to a relative path by
    // mistake would show up in it. The check at the root covers an empty directory name joined
    // with a slash.
    fs::current_path(dir);
    eng::Settings s;
    s.open("");
    s.setInt("pbd", 0);
    // Saving counts as a success here although nothing is written, and it logs nothing.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(s.getInt("pbd", 1), 0);
    EXPECT_TRUE(s.path().empty());
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(fs::exists(fs::path("/") / eng::Settings::kFileName));
    EXPECT_TRUE(log.empty());
    // TearDown removes dir, so the process must have left it by then. The checks above are all
    // EXPECT, which do not return early, so a failed one cannot skip this line.
    fs::current_path(cwd);
}

}  // namespace

// Stored settings: the file round trip, what a damaged file yields, and a data directory
// that cannot be written.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "engine/settings.h"

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The end line as the file format documents it, written here independently of the code so
// that the format cannot drift unnoticed: files written by older builds must stay readable.
std::string withEnd(const std::string& before, int entryLines) {
    uint32_t h = 2166136261u;
    for (unsigned char c : before) h = (h ^ c) * 16777619u;
    char buf[48];
    std::snprintf(buf, sizeof buf, "end %d %08x\n", entryLines, unsigned(h));
    return before + buf;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("zestoria_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(std::random_device()()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / eng::Settings::kFileName; }
    fs::path damaged() const { return dir / "settings.txt.damaged"; }

    fs::path dir;
    std::vector<std::string> log;
};

TEST_F(SettingsTest, SavedValuesComeBackExactlyAfterReopening) {
    Values want{{"pbd", 0}, {"pbf", 1}, {"pbk", 1}, {"mua", 12}, {"mus", -3}, {"big", INT_MAX}, {"small", INT_MIN}};
    for (int i = 1; i <= 52; ++i) want["pbh" + std::to_string(i)] = i % 8;
    {
        eng::Settings s;
        s.open(dir.string());
        EXPECT_FALSE(s.damagedOnLoad());
        EXPECT_TRUE(s.values().empty());
        for (auto& [k, v] : want) s.setInt(k, v);
        s.setInt("mua", 99);  // overwritten before the save
        s.setInt("mua", 12);
        ASSERT_TRUE(s.save());
    }
    EXPECT_FALSE(fs::exists(dir / "settings.txt.tmp"));
    EXPECT_EQ(readAll(file()).rfind(std::string(eng::Settings::kHeader) + "\n", 0), 0u);

    eng::Settings s;
    s.open(dir.string());
    EXPECT_EQ(s.values(), want);
    EXPECT_FALSE(s.damagedOnLoad());
    EXPECT_EQ(s.getInt("pbh52", -1), 4);
    EXPECT_EQ(s.getInt("absent", 7), 7);
    EXPECT_TRUE(s.hasKey("pbd"));
    EXPECT_FALSE(s.hasKey("pbh53"));
    EXPECT_FALSE(fs::exists(damaged()));
    EXPECT_TRUE(log.empty());

    // Opening another place forgets what the first one held.
    s.open((dir / "other").string());
    EXPECT_TRUE(s.values().empty());
    s.reset();
    EXPECT_TRUE(s.path().empty());
}

TEST_F(SettingsTest, FileFormatIsStable) {
    const std::string text = withEnd("zestoria-settings 1\nmua=3\npbh1=6\npbh10=-2\n", 3);
    EXPECT_EQ(eng::formatSettings({{"pbh1", 6}, {"mua", 3}, {"pbh10", -2}}), text);
    Values got;
    EXPECT_TRUE(eng::parseSettings(text, got));
    EXPECT_EQ(got, (Values{{"pbh1", 6}, {"mua", 3}, {"pbh10", -2}}));
    EXPECT_TRUE(eng::parseSettings(eng::formatSettings({}), got));
    EXPECT_TRUE(got.empty());
}

TEST_F(SettingsTest, BadKeysAreIgnored) {
    eng::Settings s;
    s.open(dir.string());
    for (const std::string& bad : std::vector<std::string>{"", "a=b", "=", "two\nlines", "with space", "tab\t", "del\x7f", "\xc3\xa9t\xc3\xa9",
                            std::string("nul\0x", 5), std::string(eng::Settings::kMaxKeyLength + 1, 'k')})
        s.setInt(bad, 1);
    s.setInt(std::string(eng::Settings::kMaxKeyLength, 'k'), 2);
    s.setInt("ok", 3);
    EXPECT_EQ(s.values().size(), 2u);
    ASSERT_TRUE(s.save());

    eng::Settings again;
    again.open(dir.string());
    EXPECT_FALSE(again.damagedOnLoad());
    EXPECT_EQ(again.values(), s.values());
}

struct DamageCase {
    const char* name;
    std::string bytes;
    Values readable;
};

std::vector<DamageCase> damageCases() {
    const std::string h = std::string(eng::Settings::kHeader) + "\n";
    const std::string good = eng::formatSettings({{"a", 1}, {"b", 22}, {"c", 333}});
    std::string flipped = good;
    flipped[flipped.find("b=22")] = 'B';
    return {
        {"empty file", "", {}},
        {"cut inside the last entry", good.substr(0, good.find("333") + 2), {{"a", 1}, {"b", 22}}},
        {"cut at a line end", good.substr(0, good.find("c=")), {{"a", 1}, {"b", 22}}},
        {"cut inside the end line", good.substr(0, good.size() - 3), {{"a", 1}, {"b", 22}, {"c", 333}}},
        {"garbage bytes", h + "a=1\n\x01\xff\xfe=\x80\n" + std::string("b=2\0\0", 5) + "\nc=3\n\xde\xad\xbe\xef", {{"a", 1}, {"c", 3}}},
        {"altered entry, hash no longer matches", flipped, {{"a", 1}, {"B", 22}, {"c", 333}}},
        {"huge file", h + "a=1\n" + std::string(2 << 20, 'z') + "\nb=2\n" + "end 3 00000000\n", {{"a", 1}}},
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
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeAll(damaged(), "an older damaged file");
        writeAll(file(), c.bytes);
        log.clear();

        Values parsed;
        EXPECT_FALSE(eng::parseSettings(c.bytes, parsed));
        EXPECT_EQ(parsed, c.readable);

        eng::Settings s;
        s.open(dir.string());
        EXPECT_TRUE(s.damagedOnLoad());
        EXPECT_EQ(s.values(), c.readable);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file().string()), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
        EXPECT_EQ(readAll(damaged()), c.bytes);

        // A clean file with the readable entries is already in place.
        Values onDisk;
        EXPECT_TRUE(eng::parseSettings(readAll(file()), onDisk));
        EXPECT_EQ(onDisk, c.readable);
        eng::Settings again;
        again.open(dir.string());
        EXPECT_FALSE(again.damagedOnLoad());
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(SettingsTest, UnwritableDirectoryKeepsValuesInMemoryAndLogsOnce) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
    };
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
        EXPECT_FALSE(fs::exists(data / "settings.txt.tmp"));
    }
}

TEST_F(SettingsTest, EmptyDirectoryMeansMemoryOnly) {
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    eng::Settings s;
    s.open("");
    s.setInt("pbd", 0);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(s.getInt("pbd", 1), 0);
    EXPECT_TRUE(s.path().empty());
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(fs::exists(fs::path("/") / eng::Settings::kFileName));
    EXPECT_TRUE(log.empty());
    fs::current_path(cwd);
}

}  // namespace

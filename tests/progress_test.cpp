// The progress store: defaults, the status transition table, unlocking, the level-to-scene
// table, and what it makes of a file another copy of the game shares, or odd values in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "levels/game.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own harness run. The
// helpers below use the raw "pbh" keys, going past ControlData and its transition rules.
struct ProgressTest : ::testing::Test {
    harness::Run run;
    void setStatus(int level, int s) { eng::settings().setInt("pbh" + std::to_string(level), s); }
    // What a fresh process reading the same data directory sees.
    int storedStatus(int level) {
        // A separate Settings object sees only what is in the file, so a value that was changed in
        // memory but not saved shows up as a difference. The default -99 is no status and marks an
        // absent key.
        eng::Settings fresh;
        fresh.open(run.dataDir());
        return fresh.getInt("pbh" + std::to_string(level), -99);
    }
};

}  // namespace

TEST_F(ProgressTest, AFreshInstallOpensLevelOneOnly) {
    EXPECT_EQ(ControlData::getLevelStatus(1), 1);
    for (int l = 2; l <= ControlGames::LEVEL_AMOUNT; ++l) EXPECT_EQ(ControlData::getLevelStatus(l), 0) << l;
    EXPECT_EQ(ControlData::getLevelStatus(0), 1);  // below 2 reads as open
    ControlData::getHintAmount();
    ControlData::getSkipAmount();
    EXPECT_EQ(ControlData::mHintAmount, 0);
    EXPECT_EQ(ControlData::mSkipAmount, 0);
    ControlData::loadAudio();
    EXPECT_EQ(ControlAudio::inMusic, 1);
    EXPECT_EQ(ControlAudio::inSound, 1);
    EXPECT_EQ(ControlData::GetRate(), 0);
}

TEST_F(ProgressTest, StatusTransitionsFollowTheTableAndAreSavedAtOnce) {
    constexpr int kNone = -1;  // nothing written
    struct Row { int from, win, skip, hint, unlock; };
    const Row table[] = {
        {0, 6, 2, 3, 1},
        {1, 6, 2, 3, kNone},
        {2, 6, kNone, 4, kNone},
        {3, 7, kNone, kNone, kNone},
        {4, 7, kNone, kNone, kNone},
        {5, kNone, kNone, 7, kNone},
        {6, kNone, kNone, 7, kNone},
        {7, kNone, kNone, kNone, kNone},
    };
    for (const Row& r : table) {
        SCOPED_TRACE("from status " + std::to_string(r.from));
        auto check = [&](int expected, auto op) {
            // A store that starts from this status (a save never lowers one on disk).
            std::filesystem::remove(run.dataDir() + "/" + eng::Settings::kFileName);
            eng::settings().open(run.dataDir());
            setStatus(10, r.from);
            eng::settings().save();
            op();
            int now = ControlData::getLevelStatus(10);
            EXPECT_EQ(now, expected == kNone ? r.from : expected);
            EXPECT_EQ(storedStatus(10), now) << "every write is saved at once";
        };
        check(r.win, [&] { EXPECT_EQ(ControlData::setLevelStatusWin(10), r.win != kNone); });
        check(r.skip, [] { ControlData::setLevelStatusSkip(10); });
        check(r.hint, [] { ControlData::setLevelStatusHint(10); });
        check(r.unlock, [] { ControlData::setLevelUnlock(10); });
    }
}

TEST_F(ProgressTest, AnAbsentStatusCountsAsOpenForLevelOneAndLockedForTheRest) {
    // No key is stored yet, so level 1 moves from an assumed 1 to 6.
    EXPECT_TRUE(ControlData::setLevelStatusWin(1));
    EXPECT_EQ(ControlData::getLevelStatus(1), 6);
    // Level 2 starts from an assumed 0: the skip gives 2, and the hint on top of it gives 4. Level
    // 3 below takes the same steps in the other order and ends at 3.
    ControlData::setLevelStatusSkip(2);
    EXPECT_EQ(ControlData::getLevelStatus(2), 2);
    ControlData::setLevelStatusHint(2);
    EXPECT_EQ(ControlData::getLevelStatus(2), 4);
    ControlData::setLevelStatusHint(3);
    ControlData::setLevelStatusSkip(3);
    EXPECT_EQ(ControlData::getLevelStatus(3), 3) << "a hinted level that is then skipped stays hinted";
}

TEST_F(ProgressTest, UnlockingRaisesTheHighestLevelAndCapsTheCurrentLevelAtTheLast) {
    const int last = ControlGames::LEVEL_AMOUNT;
    ControlGames::mLevel = last;
    ControlData::setLevelUnlock(last + 1);
    EXPECT_EQ(ControlGames::mLevel, last);
    EXPECT_EQ(ControlData::mLvMax, 1);
    EXPECT_FALSE(eng::settings().hasKey("pbh" + std::to_string(last + 1)));

    setStatus(5, 6);
    ControlData::setLevelUnlock(5);
    EXPECT_EQ(ControlData::getLevelStatus(5), 6);
    EXPECT_EQ(ControlData::mLvMax, 5) << "an open level still raises the highest unlocked level";
    ControlData::setLevelUnlock(3);
    EXPECT_EQ(ControlData::mLvMax, 5);
    EXPECT_EQ(ControlData::getLevelStatus(3), 1);
}

// The key is the only link to stored progress: padded to "pbh09", level 9 would no longer find its
// status.
TEST_F(ProgressTest, KeysAreTheLevelNumberInPlainDecimal) {
    ControlData::setLevelUnlock(9);
    ControlData::setLevelUnlock(52);
    EXPECT_TRUE(eng::settings().hasKey("pbh9"));
    EXPECT_TRUE(eng::settings().hasKey("pbh52"));
    EXPECT_FALSE(eng::settings().hasKey("pbh09"));
}

TEST_F(ProgressTest, AllowancesSwitchesAndTheRateFlagPersist) {
    ControlData::mHintAmount = 3;
    ControlData::setHintAmount();
    ControlData::mSkipAmount = 2;
    ControlData::setSkipAmount();
    ControlAudio::inMusic = 0;
    ControlData::setAudio();
    ControlData::SetRate();
    // Cleared in memory so that the 3 and 2 expected below can only come from the file that is
    // opened again.
    ControlData::mHintAmount = ControlData::mSkipAmount = 0;
    eng::settings().reset();
    eng::settings().open(run.dataDir());
    ControlData::getHintAmount();
    ControlData::getSkipAmount();
    ControlData::loadAudio();
    EXPECT_EQ(ControlData::mHintAmount, 3);
    EXPECT_EQ(ControlData::mSkipAmount, 2);
    EXPECT_EQ(ControlAudio::inMusic, 0);
    EXPECT_EQ(ControlAudio::inSound, 1);
    EXPECT_EQ(ControlData::GetRate(), 1);
}

TEST_F(ProgressTest, TheLevelToSceneTableSwapsTheMiddleLevels) {
    struct Case { int level, scene; };
    for (auto c : std::vector<Case>{{1, 1}, {26, 26}, {27, 29}, {28, 30}, {29, 27}, {30, 31}, {46, 47},
                                    {47, 100}, {48, 48}, {52, 52}, {0, 0}, {ControlGames::LEVEL_AMOUNT + 1, 0}})
        EXPECT_EQ(ControlData::sceneOfLevel(c.level), c.scene) << "level " << c.level;
    // A scene appears once at most, and 28 not at all.
    std::set<int> scenes(ControlData::arrLevelScene.begin(), ControlData::arrLevelScene.end());
    EXPECT_EQ(scenes.size(), size_t(ControlGames::LEVEL_AMOUNT));
    EXPECT_FALSE(scenes.count(28));
}

TEST_F(ProgressTest, SendSceneGamesLoadsTheSceneOfTheCurrentLevel) {
    std::vector<std::string> loaded;
    for (int s : {27, 29, 100}) {
        std::string name = "GS" + std::to_string(s);
        // These scenes only record that they were loaded. The name is captured by value because it
        // ends with each pass of the loop, while the list outlives the calls.
        run.engine().registerScene(name, [&loaded, name](eng::Engine&) { loaded.push_back(name); });
    }
    for (int level : {27, 29, 47}) {
        ControlGames::mLevel = level;
        ControlData::sendSceneGames();
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"GS29", "GS27", "GS100"}));
    ControlGames::mLevel = 0;
    ControlData::sendSceneGames();  // out of range: nothing happens
    EXPECT_EQ(loaded.size(), 3u);
}

// The reverse of sceneOfLevel: GS29 gives 27 because level 27 plays scene 29. Zero means no level,
// which covers the unused scene 28, names without a proper number and a number too large for a
// 32-bit int.
TEST(SceneNames, NameTheLevelTheyPlay) {
    struct Case { const char* name; int level; };
    for (auto c : std::vector<Case>{{"GS1", 1}, {"GS29", 27}, {"GS27", 29}, {"GS100", 47}, {"GS28", 0},
                                    {"GS", 0}, {"GSx", 0}, {"GS-1", 0}, {"SceneMenu", 0}, {"GS99999999999", 0}})
        EXPECT_EQ(game::levelOfScene(c.name), c.level) << c.name;
}

// Two statuses of one level, from two copies of the game, join so that nothing either
// recorded is lost: not the larger number (a hint revealed in one copy and a perfect win in
// the other is a win with a hint, 7).
TEST(LevelStatusJoin, KeepsEveryFactEitherCopyRecorded) {
    struct Case { int a, b, joined; };
    for (const Case& c : std::vector<Case>{{0, 1, 1}, {1, 2, 2}, {1, 3, 3}, {0, 4, 4}, {2, 3, 4}, {3, 4, 4},
                                           {2, 6, 6}, {1, 5, 5}, {5, 6, 6}, {3, 6, 7}, {3, 5, 7}, {4, 6, 7},
                                           {4, 5, 7}, {6, 7, 7}, {0, 7, 7}, {6, 6, 6}}) {
        EXPECT_EQ(ControlData::joinLevelStatus(c.a, c.b), c.joined) << c.a << " and " << c.b;
        EXPECT_EQ(ControlData::joinLevelStatus(c.b, c.a), c.joined) << c.b << " and " << c.a;
    }
}

// A second copy of the game on the same data directory (a second window), opened at the
// same time, saving between this copy's saves: each keeps the other's wins and unlocks,
// statuses join, and an allowance or switch takes the last change a copy made itself, while
// one it did not change keeps the other's.
TEST_F(ProgressTest, TwoCopiesOnOneDirectoryKeepEachOthersProgress) {
    ControlData::mHintAmount = 3;
    ControlData::setHintAmount();
    eng::Settings other;
    other.setRules(ControlData::storeRules());
    other.open(run.dataDir());

    EXPECT_TRUE(ControlData::setLevelStatusWin(39));
    ControlData::setLevelUnlock(40);
    other.setInt("pbh17", 6);  // the other copy wins 17 ...
    other.setInt("pbh18", 1);
    other.setInt("pbh39", 3);  // ... and had revealed 39's hint
    other.setInt("mua", 2);
    ASSERT_TRUE(other.save());
    EXPECT_EQ(other.getInt("pbh40", 0), 1) << "a save takes in what is on disk";

    ControlAudio::inMusic = 0;
    ControlData::setAudio();  // this copy's save: mua is the other's, this one never changed it
    EXPECT_EQ(ControlData::getLevelStatus(17), 6);
    other.setInt("pbf", 0);
    ASSERT_TRUE(other.save());
    ControlData::mHintAmount = 1;
    ControlData::setHintAmount();

    eng::Settings fresh;
    fresh.open(run.dataDir());
    EXPECT_EQ(fresh.values(), (std::map<std::string, int>{{"mua", 1}, {"pbd", 0}, {"pbf", 0}, {"pbh17", 6}, {"pbh18", 1},
                                                          {"pbh39", 7}, {"pbh40", 1}}));
}

namespace {

std::string writeSettingsFile(const std::map<std::string, int>& values) {
    std::string dir = harness::makeTempDir();
    std::ofstream(dir + "/" + eng::Settings::kFileName, std::ios::binary) << eng::formatSettings(values);
    return dir;
}

std::map<std::string, int> onDisk(const std::string& dir) {
    eng::Settings s;
    s.open(dir);
    EXPECT_FALSE(s.damagedOnLoad());
    return s.values();
}

bool anyDamagedCopy(const std::string& dir) {
    for (const std::string& name : eng::platform::listDir(dir))
        if (name.find(eng::Settings::kDamagedSuffix) != std::string::npos) return true;
    return false;
}

int linesWith(const std::vector<std::string>& log, const std::string& part) {
    return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

}  // namespace

// Values out of their range (a file edited by hand, or written by a build with a fault)
// are brought to the nearest sound value as they are read, in one line of the log, and
// saved so. Keys the game does not use are left as they are.
TEST(ProgressStore, OutOfRangeValuesAreBroughtIntoRangeOnLoadLoggedOnceAndSaved) {
    const std::string beyond = "pbh" + std::to_string(ControlGames::LEVEL_AMOUNT + 1);   // no level's key
    const std::string dir = writeSettingsFile({{"mua", -5}, {"mus", INT_MIN}, {"pbh1", 0}, {"pbh3", 9}, {"pbh4", -1},
                                               {"pbh5", INT_MAX}, {"pbd", 7}, {"pbf", -2}, {"pbk", 2}, {"pbc", 3}, {beyond, 99},
                                               {"theirs", -5}});
    const std::map<std::string, int> sound{{"mua", 0}, {"mus", 0}, {"pbh1", 1}, {"pbh3", 7}, {"pbh4", 0},
                                           {"pbh5", 7}, {"pbd", 1}, {"pbf", 0}, {"pbk", 1}, {"pbc", 1}, {beyond, 99},
                                           {"theirs", -5}};
    {
        harness::Run run{harness::RunOptions{.dataDir = dir}};
        EXPECT_EQ(eng::settings().values(), sound);
        EXPECT_EQ(linesWith(run.log(), "out of range"), 1) << testing::PrintToString(run.log());
        EXPECT_NE(run.log()[0].find("mua -5 to 0"), std::string::npos) << run.log()[0];
        ControlData::getHintAmount();
        EXPECT_EQ(ControlData::mHintAmount, 0);
    }
    EXPECT_EQ(onDisk(dir), sound);
    harness::Run again{harness::RunOptions{.dataDir = dir}};
    EXPECT_TRUE(again.log().empty()) << testing::PrintToString(again.log());
    harness::removeTree(dir);
}

// A valid file of 100,000 keys (1.3 MB) loads whole: no damaged copy, and a win saved
// over it is there at the next start, with every other key.
TEST(ProgressStore, AHundredThousandKeyFileRoundTripsWithItsWins) {
    std::map<std::string, int> values{{"pbh1", 6}};
    char key[32];
    for (int i = 1; i < 100000; ++i) {
        std::snprintf(key, sizeof key, "k%06d", i);
        values[key] = i;
    }
    const std::string dir = writeSettingsFile(values);
    {
        harness::Run run{harness::RunOptions{.dataDir = dir}};
        EXPECT_FALSE(eng::settings().damagedOnLoad());
        EXPECT_TRUE(ControlData::setLevelStatusWin(2));
        ControlData::setLevelUnlock(3);
        EXPECT_TRUE(run.log().empty()) << testing::PrintToString(run.log());
    }
    harness::Run again{harness::RunOptions{.dataDir = dir}};
    EXPECT_FALSE(eng::settings().damagedOnLoad());
    EXPECT_EQ(ControlData::getLevelStatus(2), 6);
    EXPECT_EQ(ControlData::getLevelStatus(3), 1);
    values["pbh2"] = 6;
    values["pbh3"] = 1;
    EXPECT_EQ(eng::settings().values(), values);
    EXPECT_FALSE(anyDamagedCopy(dir));
    harness::removeTree(dir);
}

// A file at the size bound that one more win would push past it: the save leaves out keys
// the game does not use (never a status, an allowance or a switch), so that what it wrote
// is read back whole at the next start.
TEST(ProgressStore, ASaveThatWouldPassTheBoundLeavesOutOnlyKeysTheGameDoesNotUse) {
    std::map<std::string, int> values{{"mua", 3}, {"mus", 1}, {"pbd", 0}, {"pbf", 1}, {"pbk", 1}};
    for (int l = 1; l <= 30; ++l) values["pbh" + std::to_string(l)] = l < 30 ? 6 : 1;
    // Unknown keys that sort before the game's, to within 4 to 14 bytes of the bound: the
    // second level unlocked below passes it.
    char key[32];
    std::size_t size = eng::formatSettings(values).size();
    for (std::size_t i = 0; size + 11 + 4 <= eng::Settings::kMaxFileBytes; ++i, size += 11) {  // "a0000000=0\n"
        std::snprintf(key, sizeof key, "a%07zu", i);
        values[key] = 0;
    }
    ASSERT_LE(eng::formatSettings(values).size(), eng::Settings::kMaxFileBytes);
    const std::string dir = writeSettingsFile(values);
    {
        harness::Run run{harness::RunOptions{.dataDir = dir}};
        EXPECT_FALSE(eng::settings().damagedOnLoad());
        for (int l = 30; l < 32; ++l) {
            EXPECT_TRUE(ControlData::setLevelStatusWin(l));
            ControlData::setLevelUnlock(l + 1);
        }
        EXPECT_EQ(linesWith(run.log(), "keys the game does not use"), 1) << testing::PrintToString(run.log());
    }
    std::map<std::string, int> kept = onDisk(dir);
    EXPECT_FALSE(anyDamagedCopy(dir));
    // Two statuses more, and two to four unknown keys fewer.
    EXPECT_LT(kept.size(), values.size() + 2);
    EXPECT_GE(kept.size(), values.size() - 2) << "only as many as it takes";
    for (int l = 1; l <= 32; ++l) EXPECT_EQ(kept["pbh" + std::to_string(l)], l < 32 ? 6 : 1) << l;
    for (const char* k : {"mua", "mus", "pbd", "pbf", "pbk"}) EXPECT_EQ(kept[k], values[k]) << k;
    harness::removeTree(dir);
}

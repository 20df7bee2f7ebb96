// The progress store: defaults, the status transition table, unlocking and the
// level-to-scene table.
#include <gtest/gtest.h>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "levels/game.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"

namespace {

struct ProgressTest : ::testing::Test {
    harness::Run run;
    void setStatus(int level, int s) { eng::settings().setInt("pbh" + std::to_string(level), s); }
    // What a fresh process reading the same data directory sees.
    int storedStatus(int level) {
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
    EXPECT_TRUE(ControlData::setLevelStatusWin(1));
    EXPECT_EQ(ControlData::getLevelStatus(1), 6);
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

TEST(SceneNames, NameTheLevelTheyPlay) {
    struct Case { const char* name; int level; };
    for (auto c : std::vector<Case>{{"GS1", 1}, {"GS29", 27}, {"GS27", 29}, {"GS100", 47}, {"GS28", 0},
                                    {"GS", 0}, {"GSx", 0}, {"GS-1", 0}, {"SceneMenu", 0}, {"GS99999999999", 0}})
        EXPECT_EQ(game::levelOfScene(c.name), c.level) << c.name;
}

// Level 34 (scene GS35), the arrow lights: which lamps may come next, the resets after a
// dead end or an early press on the flag, and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs35 {
    harness::LevelRun run{levels::gs35};
    void press(const std::vector<int>& tags) {
        for (int t : tags) run.tap("lamp." + std::to_string(t));
    }
    // The lamps as drawn, row by row: '*' lit, '.' dark.
    std::string lamps() {
        std::string s;
        for (int t = 0; t < 16; ++t) s += run.comp<eng::Image>("lamp." + std::to_string(t)).sprite == "i/35_on" ? '*' : '.';
        return s;
    }
    float arrowAlpha(int tag) { return run.comp<eng::Image>("top." + std::to_string(tag)).color.a; }
    int clicks() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "click"));
    }
};

std::string litAt(const std::vector<int>& tags) {
    std::string s(16, '.');
    for (int t : tags) s[size_t(t)] = '*';
    return s;
}

// The chain over all fifteen lamps (tag 10 first), as authored.
const std::vector<int> kChain{10, 14, 13, 9, 12, 8, 2, 0, 4, 5, 1, 6, 11, 7, 15};

}  // namespace

TEST(Gs35, OnlyLampsUpToThreeAlongTheLastArrowLight) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        std::vector<int> lit;
    };
    const std::vector<Case> cases = {
        {"any lamp may start", {5}, {5}},
        {"three along the arrow", {0, 12}, {0, 12}},                // 0 points down: 4, 8, 12
        {"not beside, but off the arrow", {0, 1}, {0}},
        {"past a dark lamp", {12, 0, 8, 2}, {12, 0, 8, 2}},        // 8 points up-right over 5 to 2
        {"across a lit lamp", {11, 7, 15}, {11, 7, 15}},           // 7 points down over lit 11 to 15
        {"a lit lamp again does nothing", {10, 14, 10}, {10, 14}},
    };
    for (const Case& c : cases) {
        Gs35 g;
        g.run.audio().clear();
        g.press(c.presses);
        EXPECT_EQ(g.lamps(), litAt(c.lit)) << c.name;
        EXPECT_EQ(g.clicks(), int(c.presses.size())) << c.name << ": every lamp press clicks";
    }
}

TEST(Gs35, TheArrowOfTheLastLampShowsTheOthersFadeAndTheFlagStays) {
    Gs35 g;
    EXPECT_FLOAT_EQ(g.arrowAlpha(10), 0.3f);
    EXPECT_FLOAT_EQ(g.arrowAlpha(3), 1) << "the flag is plain from the start";
    g.press({10, 14});
    EXPECT_FLOAT_EQ(g.arrowAlpha(10), 0);
    EXPECT_FLOAT_EQ(g.arrowAlpha(14), 1);
    EXPECT_FLOAT_EQ(g.arrowAlpha(13), 0.3f);
}

TEST(Gs35, ADeadEndOrTheFlagTooSoonPutsEveryLampOut) {
    {
        Gs35 g;
        g.press({15, 11, 7});   // 7 points down at two lit lamps
        EXPECT_EQ(g.lamps(), litAt({15, 11, 7}));
        g.run.seconds(0.9f);
        EXPECT_EQ(g.lamps(), litAt({15, 11, 7}));
        g.run.seconds(0.2f);
        EXPECT_EQ(g.lamps(), litAt({}));
    }
    {
        Gs35 g;
        g.press({10, 14});
        g.run.audio().clear();
        g.press({3});
        EXPECT_EQ(g.clicks(), 0) << "the flag makes no sound";
        g.run.seconds(0.25f);
        EXPECT_EQ(g.lamps(), litAt({}));
        g.press({3});
        g.run.seconds(0.25f);
        EXPECT_EQ(g.lamps(), litAt({})) << "the flag first resets too";
    }
}

TEST(Gs35, AnOldDeadEndNeverPutsOutAChainBegunAfterAReset) {
    Gs35 g;
    g.press({15, 11, 7});     // dead end: a reset 1 s on
    g.run.seconds(0.1f);
    g.press({3});             // the flag: a reset 0.2 s on instead
    g.run.seconds(0.3f);
    ASSERT_EQ(g.lamps(), litAt({}));
    g.press({10, 14});
    g.run.seconds(1.0f);      // past when the dead end's reset was due
    EXPECT_EQ(g.lamps(), litAt({10, 14}));
}

TEST(Gs35, FifteenLampsUnlockTheFlagWhichLightsThenWins) {
    Gs35 g;
    g.press(std::vector<int>(kChain.begin(), kChain.end() - 1));
    EXPECT_TRUE(g.run.obj("lock").activeSelf());
    g.press({kChain.back()});
    EXPECT_FALSE(g.run.obj("lock").activeSelf());
    EXPECT_FALSE(g.run.obj("win").activeSelf());
    g.press({3});
    EXPECT_EQ(g.lamps(), std::string(16, '*'));
    EXPECT_TRUE(g.run.obj("win").activeSelf());
    g.press({6});
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "another lamp only clicks";
    g.run.seconds(1.5f);
    EXPECT_EQ(g.lamps(), std::string(16, '*')) << "no reset is due";
    g.press({3});
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

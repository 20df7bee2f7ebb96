// Level 46 (scene GS47), the turning tiles: which tiles a press turns, the start scramble,
// and the win once every tile is upright.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs47 {
    harness::LevelRun run{levels::gs47};
    // Each tile's quarter turns as drawn, 0 to 3, in tag order.
    std::vector<int> turns() {
        std::vector<int> out;
        for (int tag = 0; tag < 9; ++tag)
            out.push_back(int((std::lround(run.obj("tile." + std::to_string(tag)).rotation() / 90) % 4 + 4) % 4));
        return out;
    }
    void press(int tag) { run.tap("tile." + std::to_string(tag)); }
};

}  // namespace

TEST(Gs47, TheStartHasTheCornersAndTheMiddleUpsideDown) {
    Gs47 g;
    EXPECT_EQ(g.turns(), (std::vector<int>{2, 0, 2, 0, 2, 0, 2, 0, 2}));
    EXPECT_FALSE(g.run.obj(level::kWin).activeSelf());
}

TEST(Gs47, APressTurnsTheTileAndItsNeighboursOnTheBoard) {
    struct Case {
        int tag;
        std::vector<int> after;   // from the start, one press
    };
    const std::vector<Case> cases = {
        {0, {0, 1, 2, 1, 2, 0, 2, 0, 2}},   // a corner: itself (180 -> 0) and two neighbours
        {1, {0, 1, 0, 0, 0, 0, 2, 0, 2}},   // an edge: three neighbours, the fourth is off the board
        {4, {2, 1, 2, 1, 0, 1, 2, 1, 2}},   // the middle: all four
    };
    for (const Case& c : cases) {
        Gs47 g;
        g.press(c.tag);
        EXPECT_EQ(g.turns(), c.after) << "tag " << c.tag;
        EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "the board turns silently";
    }
}

TEST(Gs47, TheCornersAndTheMiddleOnceEachShowTheStarAndAnyPressThenWins) {
    for (const char* winBy : {"btn.win", "tile.7"}) {
        Gs47 g;
        for (int tag : {4, 8, 0, 6, 2}) g.press(tag);   // any order
        EXPECT_EQ(g.turns(), std::vector<int>(9, 0));
        EXPECT_TRUE(g.run.obj(level::kWin).activeSelf());
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
        g.run.tap(winBy);
        EXPECT_EQ(g.turns(), std::vector<int>(9, 0)) << winBy << " turns nothing once solved";
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << winBy;
    }
}

// Level 52 (scene GS52), the sliding bricks: the slide rule (forward first, as far as it
// goes; never round into another row), presses queued during a slide, the delayed win, and
// the walkthrough's search from arrangements reached by random taps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/grid/brick_slide.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// A board drawn row by row: '#' a taken cell, '.' free.
std::vector<int> board(const std::vector<std::string>& rows) {
    std::vector<int> taken;
    for (const std::string& r : rows)
        for (char c : r) taken.push_back(c == '#');
    return taken;
}

struct Gs52 {
    harness::LevelRun run{levels::gs52};
    eng::Vec2 at(int brick) { return run.obj("brick." + std::to_string(brick)).anchoredPosition(); }
    void tap(int brick) { run.tap("brick." + std::to_string(brick)); }
    void settle() { run.seconds(0.6f); }
};

// The shortest way out of the authored tray.
const std::vector<int> kWayOut{1, 5, 3, 1, 7, 2, 5, 0, 9, 3, 4, 0, 5, 2, 7, 0};

}  // namespace

TEST(BrickSlide, ABrickGoesForwardAsFarAsItCanAndBackOnlyWhenItCannot) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> offsets;
        int start, dir, rest;
    };
    const std::vector<Case> cases = {
        {"right to the wall", {"......", "......"}, {0, 1}, 0, 1, 4},
        {"right up to a brick", {"....#.", "......"}, {0, 1}, 0, 1, 2},
        {"at the wall: all the way back", {"......", "......"}, {0, 1}, 4, 1, 0},
        {"blocked both ways stays", {"#..#..", "......"}, {0, 1}, 1, 1, 1},
        {"down to the bottom", {"......", "......", "......"}, {0, 6}, 0, 6, 6},
        {"down blocked: up", {"......", "......", "#....."}, {0, 6}, 6, 6, 0},
        {"one square at the row's end goes back, not on into the next row", {"......", "......"}, {0}, 5, 1, 0},
        {"one square at the row's start, blocked, stays out of the row above", {"......", ".#....", "......"}, {0}, 6, 1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brick_slide::slideFrom(board(c.rows), 6, int(c.rows.size()), c.offsets, c.start, c.dir), c.rest) << c.name;
    // On a board taller than wide, a brick lying along a column still slides its whole length.
    EXPECT_EQ(brick_slide::slideFrom(board({"...", "...", "...", "...", "...", "..."}), 3, 6, {0, 3}, 0, 3), 12);
}

TEST(Gs52, PressesDuringASlideWaitAndGoLowestBrickFirst) {
    // Short frames, so that a slide of one square lasts long enough to press twice.
    harness::LevelRun run{levels::gs52, {.frameSeconds = 1.f / 600}};
    auto at = [&](int b) { return run.obj("brick." + std::to_string(b)).anchoredPosition(); };
    const eng::Vec2 four = at(4), eight = at(8), seven = at(7);
    run.tap("brick.7");       // the floor stops it going down: up one square
    run.tap("brick.8");
    run.tap("brick.4");
    EXPECT_EQ(at(8), eight) << "8 waits while 7 slides";
    EXPECT_NE(at(7), seven);
    run.seconds(1);
    // Served first, 4 found 8 still under it and up blocked: it stayed. Then 8, blocked on
    // the right by 7, went all the way left.
    EXPECT_EQ(at(4), four);
    EXPECT_NEAR(at(8).x, eight.x - 3 * 80, 0.01f);

    Gs52 h;
    const eng::Vec2 zero = h.at(0);
    h.tap(0);                 // 5 on its right, the wall on its left
    h.settle();
    EXPECT_EQ(h.at(0), zero) << "a brick that cannot move stays";
}

TEST(Gs52, TheWinIsDueASecondAfterTheRedBrickIsSentOut) {
    Gs52 g;
    for (size_t i = 0; i + 1 < kWayOut.size(); ++i) {
        g.tap(kWayOut[i]);
        g.settle();
    }
    EXPECT_FALSE(g.run.obj(level::kWin).activeSelf());
    g.tap(0);
    g.run.frames(3);
    g.tap(0);       // back out of the opening before the second is up
    g.run.seconds(0.7f);
    EXPECT_FALSE(g.run.obj(level::kWin).activeSelf());
    g.run.seconds(0.4f);
    ASSERT_TRUE(g.run.obj(level::kWin).activeSelf()) << "sending it out was enough";
    const eng::Vec2 zero = g.at(0);
    g.tap(0);
    g.settle();
    EXPECT_EQ(g.at(0), zero) << "no press is served once solved";
    g.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs52, TheWalkthroughFindsTheWayOutFromWhereverRandomTapsLeaveTheTray) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Gs52 g;
        std::mt19937 pick(seed);
        for (int k = 0; k < 12; ++k) {
            g.tap(int(pick() % 10));
            g.settle();
        }
        levels::gs52.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << "seed " << seed;
    }
}

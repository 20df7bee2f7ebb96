// Level 27, the piece swap: the shuffle leaves no piece at home, a tap picks and a second
// tap swaps (the same piece twice only drops the pick), and the swap that completes the
// painting shows the win button, after which any piece wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs29 {
    harness::LevelRun run;
    explicit Gs29(uint64_t seed = 1) : run(levels::gs29, {.seed = seed}) {}
    static std::string place(int i) { return "piece." + std::to_string(i); }
    eng::Image& img(int i) { return *run.obj(place(i)).get<eng::Image>(); }
    // Reads the piece number after the last underscore of the sprite name. Places keep their
    // object names while the sprites move between them, so piece i is home when shows(i) == i.
    int shows(int i) { return std::stoi(img(i).sprite.substr(img(i).sprite.rfind('_') + 1)); }
    std::vector<int> showing() {
        std::vector<int> out;
        for (int i = 0; i < 9; ++i) out.push_back(shows(i));
        return out;
    }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
    // Counts on no piece being picked beforehand; otherwise the first tap would already swap.
    void swap(int a, int b) {
        run.tap(place(a));
        run.tap(place(b));
    }
    std::vector<int> out() {
        std::vector<int> o;
        for (int i = 0; i < 9; ++i)
            if (shows(i) != i) o.push_back(i);
        return o;
    }
};

}  // namespace

TEST(Gs29, TheShuffleLeavesNoPieceAtHome) {
    std::vector<std::vector<int>> seen;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Gs29 g(seed);
        std::vector<int> s = g.showing();
        std::vector<int> sorted = s;
        std::sort(sorted.begin(), sorted.end());
        // Sorted to exactly 0 to 8, the shuffle has neither lost nor doubled a piece.
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        for (int i = 0; i < 9; ++i) EXPECT_NE(s[size_t(i)], i) << "place " << i;
        EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
        if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
    }
    EXPECT_GT(seen.size(), 5u) << "a new shuffle at every start";
}

TEST(Gs29, ATapPicksTheSecondSwapsAndTheSamePieceTwiceOnlyDropsThePick) {
    Gs29 g;
    std::vector<int> start = g.showing();
    g.run.tap(Gs29::place(4));
    // Half transparency marks the picked piece; full alpha means the pick is gone.
    EXPECT_EQ(g.img(4).color.a, 0.5f);
    g.run.tap(Gs29::place(4));
    EXPECT_EQ(g.img(4).color.a, 1.f);
    EXPECT_EQ(g.showing(), start);
    EXPECT_EQ(g.clicks(), 2);

    g.swap(2, 7);
    // Makes the same trade in the expected list, so the comparison also shows that the other seven
    // places did not change.
    std::swap(start[2], start[7]);
    EXPECT_EQ(g.showing(), start) << "the two places trade pieces";
    EXPECT_EQ(g.img(2).color.a, 1.f);
    EXPECT_EQ(g.img(7).color.a, 1.f);
}

TEST(Gs29, TheCompletingSwapShowsTheWinButtonAndThenAnyPieceWins) {
    for (const char* press : {"btn.win", "piece.3"}) {
        SCOPED_TRACE(press);
        Gs29 g;
        // Bring pieces home until just two places are out, each holding the other's piece.
        while (g.out().size() > 2) {
            // Place i is out and j is the place holding piece i, so each swap brings at least one
            // piece home. With places 0, 1, 2 showing 1, 2, 0, i is 0 and j is 2; after the swap
            // they show 0, 2, 1. Three pieces out always form such a ring, so the loop cannot skip
            // past two.
            int i = g.out()[0], j = 0;
            while (g.shows(j) != i) ++j;
            g.swap(i, j);
        }
        std::vector<int> last = g.out();
        ASSERT_EQ(last.size(), 2u);
        EXPECT_FALSE(g.run.obj("btn.win").activeSelf()) << "a painting with two pieces out is not whole";
        g.swap(last[0], last[1]);
        EXPECT_TRUE(g.run.obj("btn.win").activeSelf());
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
        // Taken after the completing swap, whose own taps click, so that only the winning press is
        // measured.
        int clicks = g.clicks();
        g.run.tap(press);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
        EXPECT_EQ(g.clicks(), clicks) << "the win press plays the pass sound, not a click";
    }
}

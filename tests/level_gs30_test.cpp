// Level 28 (scene GS30), the sliding picture: the shuffle, presses that move nothing, and the
// solved picture; the walkthrough's solver from many shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Starts the level from a seed and reads the board back from what the sixteen tile images show.
// Tags are fixed places, row by row from the top left, so a move changes which piece a tag shows
// and never the tag itself. The tests take such a reading, press tiles or run the walkthrough, and
// compare.
struct Gs30 {
    harness::LevelRun run;
    explicit Gs30(uint64_t seed = 7) : run(levels::gs30, {.seed = seed}) {}
    eng::Image& tile(int tag) { return run.comp<eng::Image>("tile." + std::to_string(tag)); }
    // The piece each tag shows, as on screen; -1 for the transparent gap.
    std::vector<int> pieces() {
        std::vector<int> out;
        // The piece number follows the five characters of "i/28_", so "i/28_12" gives 12. The gap
        // has a sprite too, so only its zero alpha tells it apart.
        for (int tag = 0; tag < 16; ++tag)
            out.push_back(tile(tag).color.a == 0 ? -1 : std::stoi(tile(tag).sprite.substr(5)));
        return out;
    }
    int clicks() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "click"));
    }
};

}  // namespace

TEST(Gs30, EveryShuffleLeavesTheGapBottomRightAndIsSolvedByTheWalkthrough) {
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Gs30 g{seed};
        std::vector<int> start = g.pieces();
        EXPECT_EQ(start[15], -1) << "seed " << seed;
        EXPECT_EQ(g.tile(15).sprite, "i/28_0") << "the gap holds the missing top-left piece";
        std::vector<int> sorted = start;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.front(), -1);
        // Equal values would be neighbours after sorting, so this also rules out a second -1, that
        // is, a second gap.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each piece once";
        EXPECT_FALSE(g.run.obj(level::kWin).activeSelf());
        levels::gs30.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << "seed " << seed;
    }
}

TEST(Gs30, APressAwayFromTheGapOnlyClicks) {
    Gs30 g;
    const std::vector<int> start = g.pieces();
    for (int tag : {13, 7, 3, 15, 0}) {  // same row and column as the gap but not beside it, the gap itself
        // Without clearing, clicks from earlier presses would add up and the count of 1 would fail
        // from the second tag on.
        g.run.audio().clear();
        g.run.tap("tile." + std::to_string(tag));
        EXPECT_EQ(g.pieces(), start) << "tag " << tag;
        EXPECT_EQ(g.clicks(), 1) << "tag " << tag;
    }
    g.run.tap("tile.14");
    std::vector<int> moved = start;
    std::swap(moved[14], moved[15]);
    EXPECT_EQ(g.pieces(), moved) << "the left neighbour slides into the gap";
}

TEST(Gs30, TheSolvingMoveShowsTheMissingPieceThenAnyTileWinsWithoutASound) {
    Gs30 g;
    // Holds back the walkthrough's winning press, so the finished picture can be examined while
    // still in play.
    harness::UpToTheWinPress upTo{g.run};
    levels::gs30.solve(upTo);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "solving does not win by itself";
    EXPECT_EQ(g.tile(0).color.a, 1.f) << "the top-left piece is shown";
    EXPECT_EQ(g.tile(0).sprite, "i/28_0");
    EXPECT_TRUE(g.run.obj(level::kWin).activeSelf());
    // Drops the clicks made while solving, so the zero below speaks for the winning press alone.
    g.run.audio().clear();
    g.run.tap("tile.9");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    EXPECT_EQ(g.clicks(), 0);
}

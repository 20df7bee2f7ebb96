// Level 44, folding the paper: every right corner shows the next picture, a wrong one
// unfolds the sheet with a click, and once folded only corner 0 takes the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Presses corners of the sheet and reads the fold reached from the paper's sprite, which goes from
// i/45_paper_0 to i/45_paper_3 along the order 2, 1, 3. Each case and test starts with its own
// unfolded sheet and a fresh click count.
struct Paper {
    harness::LevelRun run{levels::gs45};
    std::string picture() { return run.comp<eng::Image>("paper").sprite; }
    void corner(int i) { run.tap("corner." + std::to_string(i)); }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
};

}  // namespace

TEST(Paper, PressesFoldOrUnfoldTheSheet) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        const char* picture;   // what the sheet shows after them
    };
    // A wrong press only unfolds and is not taken as a new first fold: 2, 2 ends at picture 0, not
    // 1. In 2, 3, 2, 1 the pictures go 1, 0, 1, 2.
    const std::vector<Case> cases = {
        {"the corner the arrow marks folds", {2}, "i/45_paper_1"},
        {"then the next", {2, 1}, "i/45_paper_2"},
        {"a wrong corner in the middle unfolds it all", {2, 1, 0}, "i/45_paper_0"},
        {"pressing a folded corner again unfolds it", {2, 2}, "i/45_paper_0"},
        {"after a wrong press the order starts over", {2, 3, 2, 1}, "i/45_paper_2"},
        {"the whole order leaves the star", {2, 1, 3}, "i/45_paper_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paper p;
        for (int i : c.presses) p.corner(i);
        EXPECT_EQ(p.picture(), c.picture);
        EXPECT_EQ(p.clicks(), int(c.presses.size())) << "every press clicks, right or wrong";
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    }
}

TEST(Paper, OnceFoldedOnlyTheStarredCornerWins) {
    Paper p;
    // Pressed on the unfolded sheet, this must neither win nor disturb the order that follows.
    p.corner(0);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "corner 0 is only a wrong press before";
    for (int i : {2, 1, 3}) p.corner(i);
    int clicks = p.clicks();
    // These are the corners that folded the sheet. Before the last fold a wrong one would click
    // and unfold it, so both the count and the picture are compared afterwards.
    for (int i : {1, 2, 3}) p.corner(i);
    // Gives a late reaction time to show before the checks that nothing happened.
    p.run.seconds(0.2f);
    EXPECT_EQ(p.clicks(), clicks) << "the other corners do nothing now";
    EXPECT_EQ(p.picture(), "i/45_paper_3");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    p.corner(0);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// Level 48 (scene GS48), the shifting rows: the start jumble, what the arrows do, and the
// seven presses that undo the jumble.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Taps the arrow buttons of the shifting-rows level and reads the picture back from its twelve
// cell sprites, three rows of four. The tests compare the whole board with the starting jumble,
// with the result of a few presses, or with the finished picture. Once the picture is whole the
// arrows go dead, and the win still needs a tap on the star.
struct Gs48 {
    harness::LevelRun run{levels::gs48};
    // The piece in each cell, as drawn, row by row.
    std::vector<int> pieces() {
        std::vector<int> out;
        // Dropping the first five characters of the sprite name leaves the piece number, which can
        // have two digits.
        for (int i = 0; i < 12; ++i) out.push_back(std::stoi(run.comp<eng::Image>("cell." + std::to_string(i)).sprite.substr(5)));
        return out;
    }
    void press(const std::vector<std::string>& buttons) {
        for (const std::string& b : buttons) run.tap("btn." + b);
    }
};

const std::vector<int> kJumble{7, 10, 5, 8, 9, 2, 11, 0, 1, 4, 3, 6};

}  // namespace

TEST(Gs48, TheStartIsTheSevenShiftJumbleWithSevenClicks) {
    harness::LevelRun run{levels::gs48, {}, 0};
    run.frames(2);
    auto heard = run.audio().audiblePlays();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "click"), 7);
    Gs48 g;
    EXPECT_EQ(g.pieces(), kJumble);
    EXPECT_FALSE(g.run.obj(level::kWin).activeSelf());
}

TEST(Gs48, ArrowsShiftTheirRowOrColumnRound) {
    struct Case {
        std::vector<std::string> presses;
        std::vector<int> after;
    };
    // A row has four cells and a column three, so four lefts or three ups lead back to the jumble.
    // down.3 turns the last column from 8, 0, 6 into 6, 8, 0.
    const std::vector<Case> cases = {
        {{"left.0"}, {10, 5, 8, 7, 9, 2, 11, 0, 1, 4, 3, 6}},
        {{"right.2"}, {7, 10, 5, 8, 9, 2, 11, 0, 6, 1, 4, 3}},
        {{"up.1"}, {7, 2, 5, 8, 9, 4, 11, 0, 1, 10, 3, 6}},
        {{"down.3"}, {7, 10, 5, 6, 9, 2, 11, 8, 1, 4, 3, 0}},
        {{"left.1", "left.1", "left.1", "left.1"}, kJumble},
        {{"up.2", "up.2", "up.2"}, kJumble},
        {{"right.0", "left.0", "down.0", "up.0"}, kJumble},
    };
    for (const Case& c : cases) {
        Gs48 g;
        g.press(c.presses);
        EXPECT_EQ(g.pieces(), c.after) << c.presses.front() << " x" << c.presses.size();
    }
}

TEST(Gs48, SevenPressesUndoTheJumbleThenOnlyTheStarActs) {
    Gs48 g;
    // These six leave 1 2 3 0 in the top row with the other two rows right, so right.0 alone
    // finishes the picture.
    g.press({"up.3", "down.2", "up.1", "down.0", "right.2", "left.1"});
    EXPECT_FALSE(g.run.obj(level::kWin).activeSelf()) << "six presses are not enough";
    g.press({"right.0"});
    std::vector<int> home(12);
    for (int i = 0; i < 12; ++i) home[size_t(i)] = i;
    EXPECT_EQ(g.pieces(), home);
    ASSERT_TRUE(g.run.obj(level::kWin).activeSelf());
    // Forgets the sounds so far, so that the silence checked below is that of the two dead presses
    // alone.
    g.run.audio().clear();
    g.press({"left.0", "up.2"});
    EXPECT_EQ(g.pieces(), home) << "the arrows do nothing once the picture is whole";
    EXPECT_TRUE(g.run.audio().audiblePlays().empty());
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// Level 14 (scene GS14), the knight's tour with revisits: what a press does in each state
// of a cell, how a revisited square is wiped, and what a finished tour still allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kCols = 5;
constexpr int kRows = 4;

// An open tour of the 5×4 board from the top-left corner; it ends on tag 17, (2, 3).
const std::vector<int> kTour{0, 11, 18, 9, 2, 5, 16, 13, 4, 7, 14, 3, 6, 15, 12, 19, 8, 1, 10, 17};

struct Gs14Test : ::testing::Test {
    harness::LevelRun run{levels::gs14};
    void press(int tag) { run.tap("cell." + std::to_string(tag)); }
    int clicks() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "click"));
    }
    // The board as the player sees it, one string per row: '.' a plain square (empty, or
    // an open move, which this level does not show), 'K' the knight, 'v' visited, 'F' final.
    std::vector<std::string> picture() {
        std::vector<std::string> rows(kRows, std::string(kCols, '?'));
        for (int tag = 0; tag < kCols * kRows; ++tag) {
            const std::string& s = run.comp<eng::Image>("cell." + std::to_string(tag)).sprite;
            char c = s == "i/14_light" || s == "i/14_dark" ? '.'
                   : s == "i/14_knight"                    ? 'K'
                   : s == "i/14_visited"                   ? 'v'
                   : s == "i/14_final"                     ? 'F'
                                                           : '?';
            rows[tag / kCols][tag % kCols] = c;
        }
        return rows;
    }
    using Picture = std::vector<std::string>;
    // The squares whose no-move flash is showing.
    std::vector<int> flashing() {
        std::vector<int> out;
        for (int tag = 0; tag < kCols * kRows; ++tag)
            if (run.find("mark." + std::to_string(tag))->activeSelf()) out.push_back(tag);
        return out;
    }
};

}  // namespace

TEST_F(Gs14Test, TheKnightStartsInTheCornerWithOneClick) {
    EXPECT_EQ(picture(), (Picture{"K....", ".....", ".....", "....."}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Gs14Test, APressThatIsNoMoveOnlyClicks) {
    press(7);   // (2, 1)
    press(14);  // (4, 2): tag 0 is now visited but out of reach
    const Picture afterTwoMoves{"v....", "..v..", "....K", "....."};
    ASSERT_EQ(picture(), afterTwoMoves);
    struct Case { const char* what; int tag; std::vector<int> flash; };
    for (const Case& c : {Case{"empty square", 1, {1}}, Case{"visited square out of reach", 0, {0}},
                          Case{"the knight", 14, {}}}) {
        run.audio().clear();
        press(c.tag);
        EXPECT_EQ(picture(), afterTwoMoves) << c.what;
        EXPECT_EQ(clicks(), 1) << c.what << ": the click alone, the flash is silent";
        EXPECT_EQ(flashing(), c.flash) << c.what;
        run.seconds(0.4f);
        EXPECT_TRUE(flashing().empty()) << c.what << ": the flash is brief";
    }
    press(7);  // back onto a visited square: the knight now revisits it
    const Picture revisiting{"v....", "..K..", "....v", "....."};
    ASSERT_EQ(picture(), revisiting);
    run.audio().clear();
    press(7);
    EXPECT_EQ(picture(), revisiting) << "the revisited square";
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Gs14Test, LeavingARevisitedSquareWipesIt) {
    press(7);   // (2, 1)
    press(0);   // back to the corner
    press(11);  // (1, 2): the corner is plain again and must be visited anew
    EXPECT_EQ(picture(), (Picture{".....", "..v..", ".K...", "....."}));
}

TEST_F(Gs14Test, AFinishedTourWaitsForThePressAndAnyFinalSquareWins) {
    for (size_t i = 1; i < kTour.size(); ++i) press(kTour[i]);
    EXPECT_EQ(picture(), (Picture{"vvvvv", "vvvvv", "vvvvv", "vvFvv"}));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "finishing does not win by itself";

    press(10);  // (0, 2), a visited square within reach of the final one
    EXPECT_EQ(picture(), (Picture{"vvvvv", "vvvvv", "Fvvvv", "vvFvv"}));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    press(17);  // the first final square
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// Level 47 (scene GS100), the strict knight's tour: presses that are no move, the reset
// after a dead end, and the final press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kSize = 5;

struct Gs100Test : ::testing::Test {
    harness::LevelRun run{levels::gs100};
    void press(int tag) { run.tap("cell." + std::to_string(tag)); }
    // The board as the player sees it, one string per row: '.' a plain square, 'o' a
    // marked move, 'K' the knight, 'v' visited, 'F' final.
    std::vector<std::string> picture() {
        std::vector<std::string> rows(kSize, std::string(kSize, '?'));
        for (int tag = 0; tag < kSize * kSize; ++tag) {
            const std::string& s = run.comp<eng::Image>("cell." + std::to_string(tag)).sprite;
            char c = s == "i/100_light" || s == "i/100_dark" ? '.'
                   : s == "i/100_move"                     ? 'o'
                   : s == "i/100_knight"                   ? 'K'
                   : s == "i/100_visited"                  ? 'v'
                   : s == "i/100_final"                    ? 'F'
                                                           : '?';
            rows[tag / kSize][tag % kSize] = c;
        }
        return rows;
    }
    using Picture = std::vector<std::string>;
    // The squares whose red mark (a no-move flash, or a square left over at a dead end) shows.
    std::vector<int> marked() {
        std::vector<int> out;
        for (int tag = 0; tag < kSize * kSize; ++tag)
            if (run.find("mark." + std::to_string(tag))->activeSelf()) out.push_back(tag);
        return out;
    }
    bool deadEndShown() { return run.find("board.deadEnd")->activeInHierarchy(); }
};

const Gs100Test::Picture kStart{"o....", ".....", ".....", ".....", "....."};

}  // namespace

TEST_F(Gs100Test, APressThatIsNoMoveDoesNothingButLog) {
    EXPECT_EQ(picture(), kStart);
    run.audio().clear();
    press(6);
    EXPECT_TRUE(run.logged("AAAA 6 (1.0, 1.0)"));
    EXPECT_EQ(picture(), kStart);
    EXPECT_EQ(marked(), std::vector<int>{6}) << "the square flashes";
    run.seconds(0.4f);
    EXPECT_TRUE(marked().empty());

    press(0);
    const Picture firstMove{"K....", "..o..", ".o...", ".....", "....."};
    ASSERT_EQ(picture(), firstMove);
    for (int tag : {0, 1, 24}) {  // the knight, an empty square, the far corner
        press(tag);
        EXPECT_EQ(picture(), firstMove) << "tag " << tag;
    }
    EXPECT_TRUE(run.logged("AAAA 24 (4.0, 4.0)"));
    EXPECT_TRUE(run.audio().audiblePlays().empty()) << "this board makes no sound";
}

TEST_F(Gs100Test, ADeadEndShowsTheKnightForASecondThenResets) {
    for (int tag : {0, 11, 8, 17, 20}) press(tag);  // (0, 4) reaches only visited squares
    const Picture deadEnd{"v....", "...v.", ".v...", "..v..", "K...."};
    ASSERT_EQ(picture(), deadEnd);
    // Why: the squares never reached glow, and a line says no move is left.
    std::vector<int> leftOver;
    for (int tag = 0; tag < kSize * kSize; ++tag)
        if (picture()[tag / kSize][tag % kSize] == '.') leftOver.push_back(tag);
    EXPECT_TRUE(deadEndShown());
    EXPECT_EQ(marked(), leftOver);
    press(20);
    press(0);
    EXPECT_EQ(picture(), deadEnd) << "nothing is open while the reset is pending";
    run.seconds(0.8f);
    EXPECT_EQ(picture(), deadEnd);
    EXPECT_TRUE(deadEndShown());
    run.seconds(0.2f);
    EXPECT_EQ(picture(), kStart);
    EXPECT_FALSE(deadEndShown());
    EXPECT_TRUE(marked().empty());
    press(0);
    EXPECT_EQ(picture(), (Picture{"K....", "..o..", ".o...", ".....", "....."})) << "a new tour starts";
}

TEST_F(Gs100Test, AFinishedTourWaitsForTheFinalPress) {
    for (int tag : {0, 11, 20, 17, 24, 13, 4, 7, 18, 9, 2, 5, 16, 23, 14, 3, 6, 15, 22, 19, 8, 1, 12, 21, 10})
        press(tag);
    EXPECT_EQ(picture(), (Picture{"vvvvv", "vvvvv", "Fvvvv", "vvvvv", "vvvvv"}));
    run.seconds(1.5f);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "finishing does not win by itself";
    press(10);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

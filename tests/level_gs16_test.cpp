// Level 16, the screw board: the board hangs on whatever screws are left and drops below
// the line once none are (its sound once), uncovering the lock's own code; the lock turns
// its digits round and opens the shutters over the star on the right code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr float kLine = -140;

std::string screw(int i) { return "screw." + std::to_string(i); }
std::string digit(int i) { return "digit." + std::to_string(i); }
int plays(harness::Run& run, const std::string& clip) {
    auto p = run.audio().audiblePlays();
    return int(std::count(p.begin(), p.end(), clip));
}
std::string shown(harness::Run& run, int i) { return run.comp<eng::Text>(digit(i) + "/label").text; }

struct Gs16 : ::testing::Test {
    harness::LevelRun run{levels::gs16};
    eng::GameObject& board() { return run.obj("board"); }
    float boardY() { return board().anchoredPosition().y; }
    void dial(const std::string& code) {
        for (int i = 0; i < 4; ++i)
            while (shown(run, i) != std::string(1, code[size_t(2 * i)])) run.tap(digit(i));
    }
};

}  // namespace

TEST_F(Gs16, TheBoardHangsOnAnyScrewLeftAndDropsOnceAllAreOut) {
    const float start = boardY();
    run.seconds(1);
    EXPECT_NEAR(boardY(), start, 1) << "four screws hold it";
    for (int left : {3, 2, 1}) {
        run.tap(screw(3 - left));
        run.seconds(2);
        SCOPED_TRACE(std::to_string(left) + " screws left");
        EXPECT_GT(boardY(), kLine + 60) << "still hangs";
        EXPECT_EQ(plays(run, "gs16.drop"), 0);
    }
    EXPECT_GT(std::fabs(board().rotation()), 20) << "on one screw it swings round it";
    EXPECT_EQ(run.topAt("note"), "") << "the note takes no presses";

    run.tap(screw(3));
    ASSERT_TRUE(run.until([&] { return boardY() < kLine; }, 2)) << "drops below the line";
    run.frames(2);
    EXPECT_EQ(plays(run, "gs16.drop"), 1);
    run.seconds(4);
    EXPECT_LT(board().anchoredPosition().y + 660, -540) << "out of sight, however it lies";

    board().setAnchoredPosition({-540, 110});   // as if it bounced back up: it drops again, silently
    run.seconds(2);
    EXPECT_LT(boardY(), kLine);
    EXPECT_EQ(plays(run, "gs16.drop"), 1) << "the drop sound plays once";
}

TEST_F(Gs16, TheNoteUnderTheBoardIsTheLocksCode) {
    for (int i = 0; i < 4; ++i) run.tap(screw(i));
    run.seconds(2);
    const std::string code = run.comp<eng::Text>("note/code").text;
    ASSERT_EQ(code.size(), 7u);
    EXPECT_EQ(run.topAt(level::kWin).rfind("door.", 0), 0u) << "the shutters cover the star";
    dial(code);
    EXPECT_EQ(plays(run, "gs16.lock"), 1) << "the right code opens the lock";
}

TEST_F(Gs16, TheDigitsTurnRoundAndTheRightCodeOpensTheShuttersOverTheStar) {
    for (int k = 0; k < 10; ++k) run.tap(digit(0));
    EXPECT_EQ(shown(run, 0), "0") << "9 turns round to 0";
    EXPECT_EQ(plays(run, "click"), 10);

    EXPECT_NE(run.topAt(level::kWin), level::kWin) << "the shutters cover the star";
    run.tapAt(run.screenOf(level::kWin));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    // The lock can be set while the board still hangs, if its code is known.
    dial(run.comp<eng::Text>("note/code").text);
    EXPECT_EQ(plays(run, "gs16.lock"), 1);
    const int clicks = plays(run, "click");
    const std::string before = shown(run, 2);
    run.tap(digit(2));
    EXPECT_EQ(shown(run, 2), before) << "the open lock takes no more digits";
    EXPECT_EQ(plays(run, "click"), clicks);

    run.seconds(0.5f);
    EXPECT_NE(run.find("door.0"), nullptr) << "half open";
    run.seconds(0.6f);
    EXPECT_EQ(run.find("door.0"), nullptr);
    EXPECT_EQ(run.find("door.1"), nullptr);
    run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

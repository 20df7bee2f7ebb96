// Level 51, the turning sixths: the pieces turn a degree a frame towards their steps, the
// right press counts solve it in any order, and the press after that takes the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Presses the four buttons of the turning-pieces level and checks the angles frame by frame. A
// press adds steps of 60 degrees to what a piece still has to turn, so presses may come faster
// than the pieces move. The level is solved when all four pieces stand at 0, which shows nothing
// on screen; the next press of a button then wins.
std::string button(int b) { return "button." + std::to_string(b); }

struct Gs51 {
    // With 0 as the last argument the tests count the frames themselves: the pieces are at 1
    // degree after the first two.
    harness::LevelRun run{levels::gs51, {}, 0};
    float angle(int i) { return run.obj("piece." + std::to_string(i)).localRotation(); }
    std::vector<float> angles() {
        std::vector<float> a;
        for (int i = 0; i < 4; ++i) a.push_back(angle(i));
        return a;
    }
};

}  // namespace

TEST(Gs51, ThePiecesTurnAwayADegreeAFrameFromTheFirstFrame) {
    Gs51 g;
    g.run.frames(2);
    EXPECT_EQ(g.angles(), (std::vector<float>{1, 1, 1, 1}));
    g.run.frames(59);
    EXPECT_EQ(g.angles(), (std::vector<float>{60, 60, 60, 60}));
    // Piece 3 has the longest way to go, 300 degrees, and gets there in frame 301, as the first
    // two frames give only one degree.
    g.run.frames(240);
    EXPECT_EQ(g.angles(), (std::vector<float>{60, 120, 240, 300}));
    g.run.frames(30);
    EXPECT_EQ(g.angles(), (std::vector<float>{60, 120, 240, 300})) << "and rest there";

    g.run.tap(button(3));  // piece 3 steps on from 300, through 359, to 0
    const float at = g.angle(3);
    // The tap may already have turned the piece a little, so the frames left to 359 are counted
    // from the angle read after it.
    g.run.frames(int(359 - at));
    EXPECT_EQ(g.angle(3), 359);
    g.run.frames(1);
    EXPECT_EQ(g.angle(3), 0);
    g.run.frames(10);
    EXPECT_EQ(g.angle(3), 0);
    // Button 3 moves piece 2 as well, one step from 240 to 300.
    EXPECT_EQ(g.angle(2), 300);
    EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "the level is silent";
}

TEST(Gs51, TheRightCountsInAnyOrderStandEveryPieceUpright) {
    // Both lists hold the same counts: button 0 four times, button 1 once, button 2 five times and
    // button 3 twice.
    const std::vector<std::vector<int>> orders = {
        {0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 3, 3},
        {3, 2, 1, 0, 2, 0, 2, 3, 0, 2, 0, 2},
    };
    for (const auto& presses : orders) {
        SCOPED_TRACE(::testing::PrintToString(presses));
        Gs51 g;
        g.run.frames(2);
        for (size_t k = 0; k < presses.size(); ++k) {
            g.run.tap(button(presses[k]));
            EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "no press wins before the solve";
        }
        EXPECT_TRUE(g.run.until([&] { return g.angles() == std::vector<float>{0, 0, 0, 0}; }, 12));
        EXPECT_FALSE(g.run.obj("btn.win").activeSelf()) << "nothing is shown";
        // Both lists have twelve presses, so this is button 0.
        g.run.tap(button(presses.size() % 4));
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
        for (const std::string& clip : g.run.audio().audiblePlays()) EXPECT_EQ(clip, "pass") << "no press makes a sound";
    }
}

TEST(Gs51, OneStepTooManyLeavesItUnsolved) {
    Gs51 g;
    g.run.frames(2);
    // Button 3 is pressed once more than in the solving counts, which carries pieces 2 and 3 one
    // step past upright, to 60.
    for (int b : {3, 3, 3, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2}) g.run.tap(button(b));
    g.run.seconds(12);
    EXPECT_EQ(g.angles(), (std::vector<float>{0, 0, 60, 60}));
    g.run.tap(button(0));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}

TEST(Gs51, TheWalkthroughWinsFromWhereverThePiecesStand) {
    const std::vector<std::vector<int>> detours = {{0}, {3, 3, 1}, {2, 0, 2, 1, 3}};
    for (const auto& presses : detours) {
        SCOPED_TRACE(::testing::PrintToString(presses));
        Gs51 g;
        g.run.frames(2);
        for (int b : presses) g.run.tap(button(b));
        levels::gs51.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

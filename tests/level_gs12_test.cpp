// Level 12, the eggs: what each press flips and lifts, and that only the button that opened
// the last egg takes the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

std::string button(int b) { return "button." + std::to_string(b); }

// Each case builds a new one of these, so the eggs start shut and the click count starts at
// nothing. The constructor body runs after the level has been set up, which lets it read the caps.
struct Gs12 {
    harness::LevelRun run{levels::gs12};
    // Resting positions of the caps, taken before any press. open() measures lift against them, so
    // they must not be refreshed after a cap has moved.
    std::vector<eng::Vec2> closed;
    Gs12() {
        for (int i = 0; i < 4; ++i) closed.push_back(cap(i).anchoredPosition());
    }
    eng::GameObject& cap(int i) { return run.obj("egg." + std::to_string(i)); }
    // Which caps stand lifted, as a string of 0 and 1, egg 0 first.
    std::string open() {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            // Only a difference of exactly 0 or 60 units up passes, so a cap caught partway or
            // shifted sideways fails here even though a digit is still added.
            eng::Vec2 d = cap(i).anchoredPosition() - closed[size_t(i)];
            EXPECT_TRUE(d == eng::Vec2(0, 0) || d == eng::Vec2(0, 60)) << "egg " << i << " is shut or 60 units up";
            s += d.y > 0 ? '1' : '0';
        }
        return s;
    }
    int clicks() {
        int n = 0;
        for (auto& c : run.audio().audiblePlays()) n += c == "click";
        return n;
    }
};

}  // namespace

TEST(Gs12, EachButtonFlipsItsOwnEggs) {
    struct Case {
        std::vector<int> presses;
        const char* open;
        int winButton;  // -1: not solved
    };
    // Pressing a button again undoes it, so a result is the exclusive or of the presses. Button 0
    // flips 0110, 1 flips 1101, 2 flips 0011 and 3 flips 1001. For {2, 3}, 0011 with 1001 gives
    // 1010; for {0, 3}, 0110 with 1001 gives 1111.
    const std::vector<Case> cases = {
        {{1}, "1101", -1},
        {{0}, "0110", -1},
        {{0, 0}, "0000", -1},
        {{2, 3}, "1010", -1},
        {{0, 1, 2, 3}, "0001", -1},
        {{0, 3}, "1111", 3},
        {{3, 0}, "1111", 0},
        {{1, 2, 2, 0, 1, 3}, "1111", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        Gs12 g;
        for (int b : c.presses) g.run.tap(button(b));
        EXPECT_EQ(g.open(), c.open);
        EXPECT_EQ(g.clicks(), int(c.presses.size())) << "a click for every press";
        // The sprite must be on the expected button and on no other. With winButton at -1 no index
        // matches, so none may carry it.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(g.run.obj(button(b)).get<eng::Image>()->sprite == "i/12_win", b == c.winButton) << button(b);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    }
}

TEST(Gs12, OnlyTheButtonThatOpenedTheLastEggTakesTheWin) {
    Gs12 g;
    g.run.tap(button(3));
    g.run.tap(button(0));
    // Button 3 is among these although it took part in the solve: 1001 came first, and button 0
    // then completed 1111. The opener is pressed last because its win ends the play state.
    for (int b : {1, 2, 3}) {
        g.run.tap(button(b));
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << button(b);
    }
    EXPECT_EQ(g.open(), "1111") << "the eggs stay open once all are";
    EXPECT_EQ(g.clicks(), 2) << "presses after the solve make no click";
    g.run.tap(button(0));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

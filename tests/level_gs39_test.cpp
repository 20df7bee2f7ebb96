// Level 38, four lights as directed: the order is judged once all four are on, a wrong one
// puts them all out, the right one swaps the arrows for the star, and then any light wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Taps the lamps in chosen orders and reads the outcome from lamp sprites, click sounds and which
// of the star and the hint is active. Each case gets its own Gs39, so lamps and click counts do
// not carry over from one to the next.
struct Gs39 {
    harness::LevelRun run{levels::gs39};
    static std::string lamp(int i) { return "lamp." + std::to_string(i); }
    // The result is indexed by lamp, not by order of pressing: presses 1, 0, 2 give true, true,
    // true, false.
    std::vector<bool> lit() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(run.obj(lamp(i)).get<eng::Image>()->sprite == "i/39_lamp_on");
        return out;
    }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
};

}  // namespace

TEST(Gs39, TheOrderIsJudgedWhenAllFourAreOn) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        std::vector<bool> lit;
        bool solved;
    };
    const std::vector<Case> cases = {
        {"three on, wrong so far: nothing judged yet", {1, 0, 2}, {true, true, true, false}, false},
        {"a wrong order puts all four out", {1, 0, 2, 3}, {false, false, false, false}, false},
        {"a lit lamp again only clicks", {0, 0, 1}, {true, true, false, false}, false},
        {"the arrows' order", {0, 1, 2, 3}, {true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs39 g;
        EXPECT_FALSE(g.run.obj("btn.win").activeSelf());
        for (int i : c.presses) g.run.tap(Gs39::lamp(i));
        EXPECT_EQ(g.lit(), c.lit);
        // A press that changes no lamp still counts: 0, 0, 1 lights two lamps but must give three
        // clicks.
        EXPECT_EQ(g.clicks(), int(c.presses.size()));
        EXPECT_EQ(g.run.obj("btn.win").activeSelf(), c.solved);
        EXPECT_EQ(g.run.obj("hint").activeSelf(), !c.solved);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    }
}

TEST(Gs39, AWrongOrderCanBeFollowedByTheRightOne) {
    Gs39 g;
    // The first four presses light every lamp in the wrong order, which puts them all out. The
    // last four then start from dark lamps and must be judged on their own, with nothing kept from
    // the failed try.
    for (int i : {3, 2, 1, 0, 0, 1, 2, 3}) g.run.tap(Gs39::lamp(i));
    EXPECT_TRUE(g.run.obj("btn.win").activeSelf());
}

TEST(Gs39, OnceSolvedTheStarOrAnyLightWins) {
    // Lamp 2 is already lit when it is pressed again, so this also shows that a lit lamp stops
    // being a mere click once the order is solved.
    for (const char* press : {"btn.win", "lamp.2"}) {
        SCOPED_TRACE(press);
        Gs39 g;
        for (int i : {0, 1, 2, 3}) g.run.tap(Gs39::lamp(i));
        g.run.tap(press);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

// Level 35 (scene 36), the wheel: where each button's turn stops and which lamp it flips, a
// press during a turn, and the closing turn home once every lamp is lit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Drives the wheel through its two buttons and reads back its angle, its six lamps and the ratchet
// sounds. A forward turn adds 180 degrees and a back turn takes off 120; the slot where the wheel
// stops decides which lamp flips. Turns have to finish before the next press counts, so the tests
// let time run between presses.
struct Gs36 {
    harness::LevelRun run{levels::gs36};
    float angle() { return run.obj("wheel").localRotation(); }
    std::string lamps() {
        std::string s;
        for (int i = 0; i < 6; ++i) s += run.obj("lamp." + std::to_string(i)).activeSelf() ? '1' : '0';
        return s;
    }
    int ratchets() {
        int n = 0;
        for (auto& c : run.audio().audiblePlays()) n += c == "gs36.ratchet";
        return n;
    }
    // Waits slightly longer than a turn lasts; a shorter wait would get the next press ignored.
    void turn(const std::string& button) {
        run.tap(button);
        run.seconds(1.05f);
    }
};

}  // namespace

// The lamp flipped is 1 + angle / 60, mod 6. Two back turns stop at 240 and then 120, flipping
// lamp 5 on and lamp 3 off: 001100, 001101, 001001.
TEST(Gs36, EachTurnStopsOnItsSlotAndFlipsThatLamp) {
    struct Case {
        std::vector<std::string> turns;
        float angle;       // degrees, mod 360
        const char* lamps; // the start lights lamps 2 and 3
    };
    const std::vector<Case> cases = {
        {{}, 0, "001100"},
        {{"btn.forward"}, 180, "001110"},
        {{"btn.back"}, 240, "001101"},
        {{"btn.back", "btn.back"}, 120, "001001"},
        {{"btn.forward", "btn.forward"}, 0, "011110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.turns));
        Gs36 g;
        for (const std::string& b : c.turns) g.turn(b);
        // fmod keeps the sign of its argument, so 720 is added first: -120 becomes 600, then 240.
        EXPECT_NEAR(std::fmod(g.angle() + 720, 360.f), c.angle, 1e-3f);
        EXPECT_EQ(g.lamps(), c.lamps);
        EXPECT_EQ(g.ratchets(), int(c.turns.size()));
    }
}

TEST(Gs36, APressDuringATurnRatchetsButChangesNothing) {
    Gs36 g;
    g.run.tap("btn.forward");
    g.run.seconds(0.4f);
    g.run.tap("btn.back");
    EXPECT_EQ(g.ratchets(), 2);
    g.run.seconds(0.7f);
    EXPECT_NEAR(g.angle(), 180, 1e-3f) << "the first turn ends where it was going";
    EXPECT_EQ(g.lamps(), "001110");
    // Another second would expose a back turn that had been queued rather than dropped.
    g.run.seconds(1);
    EXPECT_NEAR(g.angle(), 180, 1e-3f);
}

TEST(Gs36, TheLastLampSendsTheWheelHomeAndThenOnlyTheStarCounts) {
    Gs36 g;
    auto starAlpha = [&] { return g.run.obj("btn.win").get<eng::Image>()->color.a; };
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the star waits for the lamps";
    EXPECT_LT(starAlpha(), 1) << "and looks it, faded";
    // The stops are 240, 120, 300, 120 and 0, flipping lamps 5, 3, 0, 3 and 1. Lamp 3 goes off and
    // on again, which leaves only lamp 4 dark.
    for (const char* b : {"btn.back", "btn.back", "btn.forward", "btn.forward", "btn.back"}) g.turn(b);
    ASSERT_EQ(g.lamps(), "111101");
    ASSERT_NEAR(std::fmod(g.angle() + 720, 360.f), 0, 1e-3f) << "at slot 1";
    g.run.tap("btn.forward");  // ends at slot 4 and lights lamp 4
    ASSERT_TRUE(g.run.until([&] { return g.lamps() == "111111"; }, 1.5f));
    float atEnd = g.angle();
    // Half a second at 180 degrees a second is 90 degrees; the tolerance of 3 is what the wheel
    // covers in a sixtieth of a second.
    g.run.seconds(0.5f);
    EXPECT_NEAR(g.angle(), atEnd - 90, 3) << "home at -180 degrees a second";
    g.run.seconds(0.6f);
    EXPECT_EQ(g.angle(), 0) << "ends exactly at angle 0";
    int before = g.ratchets();
    g.run.tap("btn.back");
    g.run.tap("btn.forward");
    // Long enough for a whole turn, so one wrongly started would show in the angle or the lamps.
    g.run.seconds(1.1f);
    EXPECT_EQ(g.ratchets(), before) << "the buttons are dead and silent";
    EXPECT_EQ(g.angle(), 0);
    EXPECT_EQ(g.lamps(), "111111");
    EXPECT_EQ(starAlpha(), 1) << "lit up once solved";
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs36, TheWalkthroughWinsFromWhereverTheWheelWasLeft) {
    const std::vector<std::vector<std::string>> detours = {
        {"btn.forward"},
        {"btn.back", "btn.back", "btn.back"},
        {"btn.forward", "btn.back", "btn.forward", "btn.forward"},
    };
    // The detours leave the wheel at 180, 0 and 60 degrees with lamps 001110, 011001 and 001111,
    // so the walkthrough cannot rely on a fixed list of presses.
    for (const auto& turns : detours) {
        SCOPED_TRACE(::testing::PrintToString(turns));
        Gs36 g;
        for (const std::string& b : turns) g.turn(b);
        levels::gs36.solve(g.run);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

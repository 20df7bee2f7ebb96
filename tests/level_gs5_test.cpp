// Level 5, the cups: where the ball goes, what covers it, and a cup's lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Checks the three cups and the ball hidden under one of them, which doubles as the win button.
// The covering cup is found by comparing positions exactly, so it has to be looked up while the
// cups are at rest. The tests then follow a cup's height frame by frame and ask which object a tap
// on the ball would reach.
struct CupsTest : ::testing::Test {
    harness::LevelRun run{levels::gs5};
    std::string cupOverBall() {
        for (int i = 0; i < 3; ++i) {
            std::string cup = "cup." + std::to_string(i);
            if (run.obj(cup).localPosition() == run.obj("btn.win").localPosition()) return cup;
        }
        return "";
    }
    float lift(const std::string& cup) { return run.obj(cup).anchoredPosition().y; }  // 0 at rest
    int plays() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "cupLift"));
    }
};

}  // namespace

TEST_F(CupsTest, TheBallGoesUnderEachCupAlikeAndStaysCovered) {
    std::map<std::string, int> count;
    const int kLoads = 300;
    for (int i = 0; i < kLoads; ++i) {
        run.load("GS5");
        run.frames(1);
        std::string cup = cupOverBall();
        ASSERT_FALSE(cup.empty()) << "load " << i;
        ++count[cup];
        ASSERT_EQ(run.topAt("btn.win"), cup) << "load " << i;
    }
    // An even choice gives each cup about 100 of the 300 loads, with a standard deviation near 8,
    // so the limits of 71 to 129 leave room for chance. A cup that was never chosen counts as 0
    // and fails.
    for (int i = 0; i < 3; ++i) {
        int n = count["cup." + std::to_string(i)];
        EXPECT_TRUE(n > 70 && n < 130) << "cup." << i << " chosen " << n << " times of " << kLoads;
    }
}

TEST_F(CupsTest, ACupInTheAirIgnoresPressesAndLiftsAgainOnceDown) {
    const std::string cup = "cup.1";
    run.tap(cup);
    EXPECT_EQ(plays(), 1);
    float top = 0;
    // Keeps the greatest height seen and stops at the first frame below it, which is when the cup
    // has turned back down.
    ASSERT_TRUE(run.until([&] { top = std::max(top, lift(cup)); return lift(cup) < top; }, 1));
    EXPECT_GT(top, 200);
    // 700 / 60 is one frame's travel at 700 units a second, the most the cup can overshoot 200.
    EXPECT_LT(top, 200 + 700 / 60.f + 0.01f) << "goes just past 200 and straight back";
    run.tap(cup);  // on the way down
    EXPECT_EQ(plays(), 1);
    // Falling some 200 units at that speed takes about 0.3 s, so 0.35 s leaves no time for a
    // second rise.
    EXPECT_TRUE(run.until([&] { return lift(cup) == 0; }, 0.35f)) << "comes down without going up again";
    run.tap(cup);
    EXPECT_EQ(plays(), 2);
    run.frames(3);
    EXPECT_GT(lift(cup), 0);
}

TEST_F(CupsTest, TheBallCanBePressedOnlyWhileItsCupIsUp) {
    std::string cup = cupOverBall();
    for (int i = 0; i < 3; ++i) {
        std::string other = "cup." + std::to_string(i);
        if (other != cup) run.tap(other);
    }
    // The other two cups are in the air by now, and the ball must still be covered by its own.
    run.seconds(0.2f);
    EXPECT_EQ(run.topAt("btn.win"), cup);
    run.tap(cup);
    ASSERT_TRUE(run.until([&] { return run.topAt("btn.win") == "btn.win"; }, 0.3f));
    ASSERT_TRUE(run.until([&] { return run.topAt("btn.win") == cup; }, 0.6f)) << "covered again once it is down";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}

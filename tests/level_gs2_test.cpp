// Level 2, the chains: a chain follows the finger upwards only and sinks back to rest once
// let go; the crown hangs under a different chain from visit to visit and can only be
// pressed once pulled out of the water.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr float kRest = 80;   // the chains' resting centre, canvas units

struct Gs2 {
    harness::LevelRun run;
    explicit Gs2(uint64_t seed = 7) : run(levels::gs2, {.seed = seed}) {}
    float y(int i) { return run.obj("chain." + std::to_string(i)).anchoredPosition().y; }
    // Moves the held pointer to a canvas height over chain i.
    void pointerTo(int i, float canvasY) {
        float x = run.obj("chain." + std::to_string(i)).anchoredPosition().x;
        run.pointerMove(run.screenOfWorld(eng::Vec2{x, canvasY} / 100));
    }
    int chainOfCrown() {
        for (int i = 0; i < 4; ++i)
            if (run.obj("btn.win").parent() == &run.obj("chain." + std::to_string(i))) return i;
        return -1;
    }
};

}  // namespace

TEST(Gs2, AChainRisesWithTheFingerOnlyAndSinksBackToRest) {
    Gs2 g;
    g.run.press("chain.1");
    g.pointerTo(1, kRest + 200);
    EXPECT_NEAR(g.y(1), kRest + 200, 1) << "follows the finger up";
    g.pointerTo(1, kRest + 80);
    g.run.seconds(0.5f);
    EXPECT_NEAR(g.y(1), kRest + 200, 1) << "dragging back down, or holding, leaves it there";
    g.run.release();
    g.run.frames(1);
    EXPECT_LT(g.y(1), kRest + 200);
    EXPECT_GT(g.y(1), kRest + 199) << "sinks slowly at first";
    g.run.seconds(0.6f);
    // From 200 up: 10 t + 150 t^2 = 200 takes about 1.12 s.
    EXPECT_GT(g.y(1), kRest + 20);
    ASSERT_TRUE(g.run.until([&] { return std::fabs(g.y(1) - kRest) < 1e-3f; }, 1)) << "and stops at rest";
    g.run.seconds(0.3f);
    EXPECT_NEAR(g.y(1), kRest, 1e-3f) << "not below it";
}

TEST(Gs2, TheCrownIsUnderWaterUntilItsChainIsPulled) {
    Gs2 g;
    int k = g.chainOfCrown();
    ASSERT_GE(k, 0);
    EXPECT_EQ(g.run.topAt("btn.win"), "sea") << "the sea takes the press";
    g.run.tapAt(g.run.screenOf("btn.win"));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    g.run.press("chain." + std::to_string(k));
    g.pointerTo(k, 520);
    g.run.release();
    EXPECT_EQ(g.run.topAt("btn.win"), "btn.win");
    ControlGames::inStatus = ControlGames::GAMES_PAUSE;
    g.run.obj("btn.win").get<eng::Button>()->click();
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE) << "no win outside play";
    ControlGames::inStatus = ControlGames::GAMES_PLAY;
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Gs2, TheCrownHangsUnderEachChainOnSomeVisit) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 24 && seen.size() < 4; ++seed) {
        Gs2 g(seed);
        int k = g.chainOfCrown();
        ASSERT_GE(k, 0);
        EXPECT_EQ(g.run.obj("btn.win").anchoredPosition(), (eng::Vec2{0, -360})) << "same place below the hook";
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 4u);
}

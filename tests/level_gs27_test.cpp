// Level 29 (scene GS27), pumping the balloon: what counts as a stroke, the balloon's stages,
// and the present that the tenth stroke sets flying.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs27 {
    harness::LevelRun run{levels::gs27};
    eng::Vec2 grip;
    Gs27() {
        run.press("handle");
        grip = run.engine().screenToWorld(run.screenOf("handle"));
    }
    // Moves the held finger by dy world units from where the grip was pressed.
    void finger(float dy) {
        run.pointerMove(run.screenOfWorld(grip + eng::Vec2{0, dy}));
        run.frames(3);
    }
    void stroke() {
        finger(-2.4f);
        finger(0.4f);
    }
    int puffs() { return run.plays("gs27.puff"); }
    int shownStage() {
        int shown = -1;
        for (int k = 0; k < 5; ++k)
            if (run.obj("balloon." + std::to_string(k)).activeSelf()) shown = shown == -1 ? k : 99;
        return shown;
    }
};

}  // namespace

// The handle starts up, so the first push counts. A push that stops short of the bottom, a
// handle held at the bottom, or one worked at the bottom without going back to the top
// counts nothing more; every second stroke shows the next stage.
TEST(Gs27Level, OnlyFullStrokesCountAndEverySecondOneGrowsTheBalloon) {
    Gs27 level;
    EXPECT_EQ(level.shownStage(), 0);
    level.finger(-1.5f);
    EXPECT_EQ(level.puffs(), 0) << "short of the bottom";
    level.finger(-2.4f);
    level.run.seconds(0.5f);
    level.finger(-1.5f);
    level.finger(-2.4f);
    EXPECT_EQ(level.puffs(), 1) << "held, and worked at the bottom only";
    EXPECT_NEAR(level.run.obj("handle").position().y, -0.3f, 1e-4f) << "clamped at yMin";
    EXPECT_EQ(level.shownStage(), 0);

    level.finger(0.4f);
    EXPECT_NEAR(level.run.obj("handle").position().y, 1.7f, 1e-4f) << "clamped at yMax";
    for (int n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        level.stroke();
        EXPECT_EQ(level.puffs(), n);
        EXPECT_EQ(level.shownStage(), n / 2);
    }
    EXPECT_FALSE(level.run.obj("btn.win").activeSelf());
}

// The tenth stroke bursts the balloon and launches the present once; it can be caught in
// flight. Before the burst, a press where it waits does nothing.
TEST(Gs27Level, TheTenthStrokeBurstsTheBalloonAndThePresentFliesOut) {
    Gs27 level;
    level.run.release();
    level.run.tapAt(level.run.screenOfWorld(level.run.obj("btn.win").position().xy()));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "an early press on the hidden present";
    level.run.press("handle");
    for (int n = 1; n <= 9; ++n) level.stroke();
    level.finger(-2.4f);
    EXPECT_EQ(level.shownStage(), -1) << "burst";
    EXPECT_NE(level.run.find("explosion"), nullptr);
    eng::GameObject& present = level.run.obj("btn.win");
    ASSERT_TRUE(present.activeSelf());
    eng::Vec2 v = present.get<eng::Body>()->velocity();
    EXPECT_NEAR(v.x, -1.5f, 0.1f);
    EXPECT_GT(v.y, 6);
    level.run.seconds(0.3f);
    EXPECT_LT(present.get<eng::Body>()->velocity().y, v.y - 2) << "launched once, then it falls";
    level.run.release();
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

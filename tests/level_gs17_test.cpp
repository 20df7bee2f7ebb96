// Level 17, the traffic light: no lamp starts right, a lamp cycles red, yellow, green and
// round again, and the ball, out of reach until the light is right, rolls in and stops
// exactly at its place.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

const std::string kColours[3] = {"i/17_red", "i/17_yellow", "i/17_green"};
constexpr float kStopX = 560;

std::string lamp(int i) { return "lamp." + std::to_string(i); }
int colour(harness::Run& run, int i) {
    const std::string& s = run.comp<eng::Image>(lamp(i)).sprite;
    for (int c = 0; c < 3; ++c)
        if (s == kColours[c]) return c;
    return -1;
}
void setRight(harness::Run& run) {
    for (int i = 0; i < 3; ++i)
        while (colour(run, i) != i) run.tap(lamp(i));
}

}  // namespace

TEST(Gs17, NoLampStartsRightAndEachCyclesThroughTheThreeColours) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::LevelRun run{levels::gs17, {.seed = seed}};
        for (int i = 0; i < 3; ++i) EXPECT_NE(colour(run, i), i) << lamp(i);
        const int c = colour(run, 0);
        ASSERT_GE(c, 0);
        run.tap(lamp(0));
        EXPECT_EQ(colour(run, 0), (c + 1) % 3) << "from green back to red";
    }
}

TEST(Gs17, TheBallIsOutOfReachUntilTheLightIsRight) {
    harness::LevelRun run{levels::gs17};
    eng::GameObject& ball = run.obj(level::kWin);
    // Beyond the left edge of the canvas and of the pillarbox of any window up to 3 : 1.
    EXPECT_LT(ball.anchoredPosition().x + ball.rectSize().x / 2, -1620);
    const eng::Vec2 edge{0, run.screenOf(level::kWin).y};   // the screen's left edge, at its height
    EXPECT_NE(run.engine().hitTest(edge), &ball);
    run.tapAt(edge);
    run.seconds(1);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    EXPECT_LT(ball.anchoredPosition().x, -1620) << "it waits off-screen";
}

TEST(Gs17, TheBallRollsInSpinningFasterAndStopsExactlyAtItsPlace) {
    harness::LevelRun run{levels::gs17};
    setRight(run);
    eng::GameObject& ball = run.obj(level::kWin);
    float lastX = ball.anchoredPosition().x, lastTurn = 0, rot = ball.localRotation();
    int frames = 0;
    while (ball.anchoredPosition().x < kStopX && frames < 600) {
        run.frames(1);
        ++frames;
        const float x = ball.anchoredPosition().x;
        ASSERT_LE(x, kStopX) << "never past its place";
        EXPECT_GT(x, lastX) << "never rolls back";
        const float turn = ball.localRotation() - rot;
        EXPECT_LE(turn, lastTurn) << "turns clockwise, ever faster";
        lastX = x, lastTurn = turn, rot = ball.localRotation();
    }
    EXPECT_EQ(ball.anchoredPosition().x, kStopX);
    EXPECT_LT(frames, 4 * 60) << "arrives within about three seconds";
    run.seconds(1);
    EXPECT_EQ(ball.anchoredPosition().x, kStopX) << "and stays";

    run.tap(lamp(0));
    EXPECT_EQ(colour(run, 0), 0) << "the lamps are locked";
    run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// Level 8, the path to the elevator: the doors follow the distance dragged, a wall or a
// let-go sends the dot home (a fast drag cannot jump a wall), and only the end opens the
// doors and the win.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

const eng::Vec2 kStart{-762, -215};
const eng::Vec2 kAbove{0, 140};

struct Gs8 {
    harness::LevelRun run{levels::gs8};
    eng::Vec2 dot() { return run.obj("point").anchoredPosition(); }
    bool dotAt(eng::Vec2 canvas) { return eng::distance(dot(), canvas) < 0.01f; }
    float fill() { return run.obj("door.left").get<eng::Image>()->fillAmount; }
    // Moves the held finger so that the dot would be at this canvas point.
    void dotTo(eng::Vec2 canvas) { run.pointerMove(run.screenOfWorld((canvas - kAbove) / 100)); }
};

}  // namespace

TEST(Gs8, TheDoorsOpenWithTheDistanceDraggedAndCloseOnLetGo) {
    Gs8 g;
    g.run.press("point");
    g.run.seconds(0.5f);
    // The press opens them to 0.9, and the dot's hop to 140 above the finger a little more.
    EXPECT_NEAR(g.fill(), 0.9f - 0.8f * 140 / 1500, 1e-3f);
    // Up and down the first stretch of the path, 400 units each way, three times: 2400.
    for (int i = 0; i < 3; ++i) {
        for (int k = 1; k <= 20; ++k) g.dotTo(kStart + eng::Vec2{0, 20.f * k});
        for (int k = 19; k >= 0; --k) g.dotTo(kStart + eng::Vec2{0, 20.f * k});
    }
    g.run.seconds(1);
    EXPECT_NEAR(g.fill(), 0.1f, 1e-4f) << "zigzags count; no further than 0.1";
    EXPECT_TRUE(g.run.obj("door.left").activeSelf());
    EXPECT_NE(g.run.topAt("btn.win"), "btn.win");
    g.run.tapAt(g.run.screenOf("btn.win"));
    g.run.obj("btn.win").get<eng::Button>()->click();   // as if a press got through the doors
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the star before the end";
    g.run.release();
    EXPECT_TRUE(g.dotAt(kStart)) << g.dot().x << ", " << g.dot().y;
    g.run.seconds(1);
    EXPECT_NEAR(g.fill(), 1, 1e-4f);
}

TEST(Gs8, AWallSendsTheDotHomeEvenFromAJumpOverIt) {
    struct Case { const char* name; eng::Vec2 to; int steps; };
    const Case cases[] = {
        {"slowly into the first bend's wall", {-667, -215}, 12},
        {"in one frame across the wall to the next corridor", {-572, -215}, 1},
        {"in one frame across the whole board", {-192, -20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs8 g;
        g.run.press("point");
        for (int k = 1; k <= c.steps; ++k) g.dotTo(kStart + (c.to - kStart) * (float(k) / float(c.steps)));
        g.run.frames(2);
        EXPECT_TRUE(g.dotAt(kStart)) << g.dot().x << ", " << g.dot().y;
        g.dotTo(kStart + eng::Vec2{0, 100});
        EXPECT_TRUE(g.dotAt(kStart)) << "the finger still down moves nothing";
        g.run.release();
        g.run.seconds(1.2f);
        EXPECT_NEAR(g.fill(), 1, 1e-4f);
        EXPECT_NE(g.run.topAt("btn.win"), "btn.win");
    }
}

TEST(Gs8, AtTheEndTheDoorsGoAndTheDotStays) {
    Gs8 g;
    levels::gs8.solve(g.run);
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    EXPECT_TRUE(g.dotAt({-192, -20}));
    EXPECT_FALSE(g.run.obj("door.right").activeSelf());
    g.run.press("point");
    g.dotTo({-572, 0});
    g.run.release();
    EXPECT_TRUE(g.dotAt({-192, -20})) << "no more drags";
}

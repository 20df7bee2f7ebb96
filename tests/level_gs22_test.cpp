// Level 22, the balls and the bucket: what the bucket swallows, a stray extra ball, the
// trophy's glide, and the drop of a ball let go.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs22 {
    harness::LevelRun run{levels::gs22};
    // Sets a ball just over the water and lets physics drop it in.
    void dropIn(eng::GameObject& ball) {
        const std::string name = ball.name;   // the ball is freed once swallowed
        ball.setPosition({5.6f, 0.6f, 0});
        ball.get<eng::Body>()->setVelocity({0, -3});
        ASSERT_TRUE(run.until([&] { return run.find(name) == nullptr; }, 2)) << name;
    }
    eng::GameObject& trophy() { return run.obj("btn.win"); }
};

}  // namespace

// The fifth ball shows the trophy; one more ball tagged "win" (a stray extra report) is
// swallowed too and leaves the trophy shown and winnable.
TEST(Gs22, TheFifthBallShowsTheTrophyAndAnExtraOneChangesNothing) {
    Gs22 g;
    EXPECT_NE(g.run.topAt("btn.win"), "btn.win");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(g.trophy().activeSelf()) << "before ball " << i;
        g.dropIn(g.run.obj("ball." + std::to_string(i)));
    }
    EXPECT_TRUE(g.trophy().activeSelf());
    EXPECT_EQ(g.run.plays("gs22.splash"), 5);

    eng::GameObject& extra = g.run.engine().create("ball.extra");
    extra.tag = ControlGames::TAG_WIN;
    extra.add<eng::BoxCollider>(eng::Vec2{0.8f, 0.8f});
    extra.add<eng::Body>();
    g.run.frames(1);
    g.dropIn(extra);
    EXPECT_TRUE(g.trophy().activeSelf());
    ASSERT_TRUE(g.run.until([&] { return g.trophy().position().y > 1.49f; }, 4)) << "glides to its place";
    g.run.seconds(0.5f);
    EXPECT_NEAR(g.trophy().position().y, 1.5f, 1e-3f) << "and stays there";
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// A ball that touches anything but the water only collides with it.
TEST(Gs22, ABallOnTheBucketsRimOrTheGroundIsNotSwallowed) {
    Gs22 g;
    eng::GameObject& ball = g.run.obj("ball.4");
    ball.setPosition({4.35f, 1.0f, 0});   // right above the left tin side
    g.run.seconds(1.5f);
    EXPECT_FALSE(ball.removed());
    EXPECT_FALSE(g.trophy().activeSelf());
}

// Let go anywhere, also after a press the level ignored, a ball drops at three times the pull.
TEST(Gs22, ALetGoBallFallsAtThreeTimesThePull) {
    Gs22 g;
    eng::GameObject& ball = g.run.obj("ball.2");
    ControlGames::inStatus = ControlGames::GAMES_PAUSE;
    g.run.press("ball.2");
    g.run.pointerMove(g.run.screenOfWorld({-3.9f, 2}));
    EXPECT_LE(ball.get<eng::Body>()->velocity().y, 0.01f) << "no chase outside play";
    g.run.release();
    EXPECT_EQ(ball.get<eng::Body>()->gravityScale(), 3);
    ControlGames::inStatus = ControlGames::GAMES_PLAY;

    g.run.press("ball.2");
    g.run.pointerMove(g.run.screenOfWorld({-3.9f, 2}));
    ASSERT_TRUE(g.run.until([&] { return ball.position().y > 1.5f; }, 1)) << "chases the finger up";
    g.run.pointerMove(g.run.screenOfWorld({-6, 2.2f}));   // away from the bucket
    g.run.release();
    float y0 = ball.position().y;
    g.run.seconds(0.3f);
    // Free fall from rest for 0.3 s at 3 x 9.81: about 1.3 units.
    EXPECT_NEAR(y0 - ball.position().y, 0.5f * 3 * 9.81f * 0.09f, 0.25f);
}

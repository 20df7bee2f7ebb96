// Level 24, the concrete mixer: delivering a shape through the mouth, the presses on the
// mixer that must do nothing, and the end pose 6 s after it starts.
#include <gtest/gtest.h>

#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs24 {
    harness::LevelRun run{levels::gs24};
    // Sets a shape just above the mixer's mouth and lets it fall onto it.
    void dropIn(const std::string& name) {
        eng::Vec3 mouth = run.obj("mixer").find("mouth")->position();
        run.obj(name).setPosition({mouth.x + 0.3f, mouth.y + 1, 0});
        ASSERT_TRUE(run.until([&] { return run.find(name) == nullptr; }, 3)) << name << " never got in";
    }
    eng::GameObject& mixer() { return run.obj("mixer"); }
};

}  // namespace

// A shape that touches the mouth is set over the drum at x = 3, falls through everything
// as a trigger, ignores the finger, and is gone below y = 0.
TEST(Gs24, AShapeOnTheMouthDropsIntoTheDrum) {
    Gs24 g;
    eng::GameObject& circle = g.run.obj("circle");
    eng::Vec3 mouth = g.mixer().find("mouth")->position();
    circle.setPosition({mouth.x + 0.3f, mouth.y + 1, 0});
    ASSERT_TRUE(g.run.until([&] { return circle.get<eng::BoxCollider>()->isTrigger(); }, 2));
    EXPECT_EQ(circle.position().x, 3);
    g.run.press("circle");
    g.run.pointerMove(g.run.screenOfWorld({-6, 3}));
    EXPECT_LT(circle.get<eng::Body>()->velocity().y, 0) << "a delivered shape is no longer dragged";
    g.run.release();
    ASSERT_TRUE(g.run.until([&] { return g.run.find("circle") == nullptr; }, 2));
}

TEST(Gs24, TheMixerStartsOnlyWithBothShapesInAndOnlyOnce) {
    Gs24 g;
    const eng::Vec3 rest = g.mixer().position();
    auto pressMixer = [&] { g.run.tap("mixer"); g.run.frames(1); };

    pressMixer();
    EXPECT_EQ(g.mixer().position(), rest) << "empty";
    g.dropIn("circle");
    pressMixer();
    EXPECT_EQ(g.mixer().position(), rest) << "one shape in";
    g.dropIn("triangle");
    pressMixer();
    EXPECT_EQ(g.mixer().position(), (eng::Vec3{4.2f, -1, 0}));
    EXPECT_FLOAT_EQ(g.mixer().rotation(), -30);
    EXPECT_NE(g.run.find("smoke"), nullptr);

    const int motor = g.run.plays("gs24.motor");
    EXPECT_EQ(motor, 1);
    pressMixer();
    EXPECT_EQ(g.run.plays("gs24.motor"), motor) << "a second press starts nothing";

    g.run.seconds(5.7f);
    EXPECT_FALSE(g.run.obj("btn.win").activeSelf()) << "the star waits 6 s";
    EXPECT_NE(g.run.topAt("btn.win"), "btn.win");
    g.run.seconds(0.4f);
    ASSERT_TRUE(g.run.obj("btn.win").activeSelf());
    EXPECT_FLOAT_EQ(g.run.obj("lever").rotation(), -45);
    g.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

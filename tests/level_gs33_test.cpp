// Level 32 (scene GS33), the plunger: seating it on the bowl's axis, plunging straight up
// and down, and the fourth plunge that flings it and shows the star.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs33 {
    harness::LevelRun run{levels::gs33};
    eng::GameObject& plunger() { return run.obj("plunger"); }
    eng::Body& body() { return *plunger().get<eng::Body>(); }
    eng::Vec2 at() { return plunger().position().xy(); }
    bool seated() { return std::fabs(at().x) < 1e-3f; }
    int plunges() { return run.plays("gs33.plunge"); }
    void pointerTo(eng::Vec2 world, float seconds = 0.6f) {
        run.pointerMove(run.screenOfWorld(world));
        run.seconds(seconds);
    }
    // Carries the free plunger along the points, holding on.
    void carry(const std::vector<eng::Vec2>& path) {
        run.press("plunger");
        for (eng::Vec2 w : path) pointerTo(w);
    }
    // One plunge of the seated plunger: lift it and let it drop into the bowl.
    void plunge() {
        eng::Vec2 from = at();
        run.press("plunger");
        pointerTo(from + eng::Vec2{0, 1.5f}, 0.4f);
        run.release();
        run.seconds(0.8f);
    }
};

}  // namespace

// Carried near (0, 2), or lowered onto the water off the axis, the plunger snaps onto x = 0. The
// drag that seated it carries it no further: the player lets go and presses again.
TEST(Gs33Level, TheCarriedPlungerSnapsOntoTheBowl) {
    struct Case { const char* how; std::vector<eng::Vec2> path; };
    const Case cases[] = {{"near (0, 2)", {{-5, 2}, {-0.5f, 2}}},
                          {"lowered onto the water off the axis", {{-5, 1.2f}, {-2, 1.2f}, {-0.7f, 0.8f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Gs33 level;
        level.carry(c.path);
        ASSERT_TRUE(level.seated());
        level.pointerTo({-4, 3});
        EXPECT_TRUE(level.seated()) << "the same drag moves it no more";
        EXPECT_EQ(level.plunges(), c.path.back().y > 1 ? 1 : 0) << "seated by nearing (0, 2), it drops in";
        level.run.release();
        level.run.seconds(1);
        EXPECT_TRUE(level.seated());
    }
}

// Seated, it follows the finger's height only; the fourth plunge flings it up and to the
// right under five times the pull, and the star shows 0.2 s later (not before: an early
// press on its place does nothing).
TEST(Gs33Level, FourPlungesFlingItAndShowTheStar) {
    Gs33 level;
    level.carry({{-5, 2}, {-0.5f, 2}});
    level.run.release();
    level.run.seconds(0.8f);
    ASSERT_EQ(level.plunges(), 1) << "the drop onto the bowl is the first plunge";

    level.run.press("plunger");
    level.pointerTo({4, 2.5f});
    EXPECT_TRUE(level.seated()) << "a sideways pull";
    EXPECT_NEAR(level.at().y, 2.5f, 0.4f);
    level.run.release();
    level.run.seconds(0.8f);
    level.plunge();
    EXPECT_EQ(level.plunges(), 3);

    eng::Vec2 from = level.at();
    level.run.press("plunger");
    level.pointerTo(from + eng::Vec2{0, 1.5f}, 0.4f);
    level.run.release();
    ASSERT_TRUE(level.run.until([&] { return level.plunges() == 4; }, 2));
    EXPECT_NEAR(level.body().velocity().x, 6, 0.5f);
    EXPECT_GT(level.body().velocity().y, 20);
    EXPECT_EQ(level.body().gravityScale(), 5);
    EXPECT_FALSE(level.run.obj("btn.win").activeSelf());
    level.run.tapAt(level.run.screenOfWorld(level.run.obj("btn.win").position().xy()));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "an early press on the hidden star";
    level.run.seconds(0.25f);
    EXPECT_TRUE(level.run.obj("btn.win").activeSelf());

    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

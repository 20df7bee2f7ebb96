// Level 23 (scene GS23), the moon goes down: the moon follows the finger only downwards,
// the night fades with its height, and the sun that the moon's setting calls up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs23 {
    harness::LevelRun run{levels::gs23};
    eng::Vec2 moon() { return run.obj("moon").position().xy(); }
    float alpha(const std::string& name) { return run.obj(name).get<eng::Image>()->color.a; }
    void pointerTo(eng::Vec2 world) {
        run.pointerMove(run.screenOfWorld(world));
        run.frames(2);
    }
    int dawns() { return run.plays("gs23.dawn"); }
};

}  // namespace

// Up and sideways the moon stays put; down it keeps its x, and the stars fade to the
// share of the way left while the day sky and mountains come in to half of the rest.
TEST(Gs23Level, TheMoonOnlyGoesDownAndTheNightFadesWithIt) {
    Gs23 level;
    eng::Vec2 start = level.moon();   // (-2.6, 2.5): h = (y + 3) / 5.5
    level.run.press("moon");
    level.pointerTo({start.x + 3, start.y + 1});
    EXPECT_EQ(level.moon(), start);
    EXPECT_EQ(level.alpha("stars"), 1);
    EXPECT_EQ(level.alpha("sky.day"), 0);

    const float heights[] = {1.4f, -0.3f, 0.5f};   // the last one is up again: ignored
    float lowest = start.y;
    for (float y : heights) {
        SCOPED_TRACE(y);
        level.pointerTo({start.x + 2, y});
        lowest = std::min(lowest, y);
        float h = (lowest + 3) / 5.5f;
        EXPECT_NEAR(level.moon().x, start.x, 1e-4f);
        EXPECT_NEAR(level.moon().y, lowest, 0.02f);
        EXPECT_NEAR(level.alpha("stars"), h, 0.01f);
        EXPECT_NEAR(level.alpha("sky.day"), (1 - h) * 0.5f, 0.01f);
        EXPECT_NEAR(level.alpha("hills.day"), (1 - h) * 0.5f, 0.01f);
    }
    EXPECT_FALSE(level.run.obj("btn.win").activeSelf());
}

// Down at -3 the sun shows, once, and glides up out of the valley from its start; the
// clouds come in with it and everything is at full strength once it is there. Before, a
// press on its place does nothing.
TEST(Gs23Level, TheSetMoonCallsUpTheSun) {
    Gs23 level;
    eng::GameObject& sun = level.run.obj("btn.win");
    EXPECT_FALSE(sun.activeSelf()) << "hidden from the first frame";
    eng::Vec2 begin = sun.position().xy();
    level.run.tapAt(level.run.screenOfWorld({4.7f, 2.3f}));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    level.run.press("moon");
    level.pointerTo({-2.6f, -3.1f});
    EXPECT_TRUE(sun.activeSelf());
    EXPECT_EQ(level.alpha("stars"), 0);
    EXPECT_NEAR(level.alpha("sky.day"), 0.5f, 0.02f) << "the sun takes it on from half";
    level.run.frames(1);
    EXPECT_NEAR(sun.position().x, begin.x, 1e-4f);
    EXPECT_LT(level.alpha("cloud.0"), 0.05f) << "the clouds start from nothing";
    level.pointerTo({-2.6f, -4});
    EXPECT_EQ(level.dawns(), 1) << "shown once";
    level.run.release();

    ASSERT_TRUE(level.run.until([&] { return level.alpha("cloud.2") == 1; }, 4));
    EXPECT_EQ(level.alpha("sky.day"), 1);
    EXPECT_EQ(level.alpha("hills.day"), 1);
    EXPECT_GT(sun.position().y, 2.2f);
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

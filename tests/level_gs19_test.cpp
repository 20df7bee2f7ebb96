// Level 19 (scene GS19), the flies on the toilet: the paper roll solves nothing, the lever
// works once, and no fly's flight ever goes NaN, also when a leg has no length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kFlies = 5;

std::string flyName(int i) { return "fly." + std::to_string(i); }

int flushes(harness::Run& run) {
    auto heard = run.audio().audiblePlays();
    return int(std::count(heard.begin(), heard.end(), "gs19.flush"));
}

}  // namespace

TEST(Gs19, TheRollGoesWhereverItIsDraggedAndSolvesNothing) {
    harness::LevelRun run{levels::gs19};
    eng::Vec2 start = run.obj("roll").position().xy();
    // Over the bowl, through the flies, onto the tank and the lever, and back to the floor.
    run.dragAlong("roll", {start + eng::Vec2{3, 2}, {-1, 0.5f}, {0.5f, 1}, {1.5f, 2.5f}, {2.3f, 2.9f}, {-4, -3}}, 20);
    EXPECT_NEAR(run.obj("roll").position().x, -4, 0.05f) << "pressed at its middle, it ends under the finger";
    EXPECT_NEAR(run.obj("roll").position().y, -3, 0.05f);
    run.tapAt(run.screenOfWorld({-1.0f, 2.3f}));   // where the star comes to rest: nothing there yet
    run.seconds(6);
    EXPECT_FALSE(run.obj(level::kWin).activeInHierarchy());
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    EXPECT_EQ(run.obj("lever").rotation(), 0);
    EXPECT_EQ(flushes(run), 0);
    for (int i = 0; i < kFlies; ++i) {
        eng::Vec2 at = run.obj(flyName(i)).position().xy();
        EXPECT_LT(at.y, 3) << "fly " << i << " is still about the bowl";
    }
}

TEST(Gs19, TheLeverFlushesOnceAndTheFliesLeave) {
    harness::LevelRun run{levels::gs19};
    run.tap("lever");
    EXPECT_FLOAT_EQ(run.obj("lever").rotation(), -60);
    run.seconds(1);
    run.tap("lever");
    EXPECT_EQ(flushes(run), 1);
    EXPECT_FALSE(run.obj(level::kWin).activeInHierarchy());
    ASSERT_TRUE(run.until([&] { return run.obj(level::kWin).activeInHierarchy(); }, 3.5f));
    run.seconds(5);
    for (int i = 0; i < kFlies; ++i) EXPECT_GT(run.obj(flyName(i)).position().y, 5.4f) << "fly " << i << " has gone";
    EXPECT_NEAR(run.obj(level::kWin).position().y, 2.3f, 1e-3f) << "the star has come to rest";
    run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

// The flies start on the eight points they wander among, so over these seeds many a first
// leg, and now and then a later one, ends where the fly already is.
TEST(Gs19, NoFlyEverFliesOffToNaN) {
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::LevelRun run{levels::gs19, {.seed = seed}, 0};
        for (int frame = 0; frame < 240; ++frame) {
            run.frames(1);
            for (int i = 0; i < kFlies; ++i) {
                eng::GameObject& f = run.obj(flyName(i));
                eng::Vec2 v = f.get<eng::Body>()->velocity();
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << flyName(i) << " frame " << frame;
                ASSERT_TRUE(std::isfinite(f.position().x) && std::isfinite(f.position().y));
            }
        }
    }
}

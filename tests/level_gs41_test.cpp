// Level 40 (scene GS41), the speed-limit sign: the car that will not stop for a press, the
// 5 that falls once, and the car's stop just short of x = 0 with its sound cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs41 {
    harness::LevelRun run{levels::gs41};
    eng::GameObject& car() { return run.obj(level::kWin); }
    float carX() { return car().position().x; }
    eng::Vec2 velocity() { return car().get<eng::Body>()->velocity(); }
    int engineSounds() {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), "gs41.engine"));
    }
    bool soundCut() {
        int source = run.obj("ControlAudioS").get<eng::AudioSource>()->sourceId();
        for (auto& ev : run.audio().events)
            if (ev.kind == eng::RecordingAudioDevice::Event::Stop && ev.sourceId == source) return true;
        return false;
    }
};

}  // namespace

TEST(Gs41, TheDrivingCarIgnoresPressesAndWrapsRoundAtItsHeight) {
    Gs41 level;
    float y = level.car().position().y;
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "a press on the driving car does nothing";
    ASSERT_TRUE(level.run.until([&] { return level.carX() < 0 && level.carX() > -12.2f && level.velocity().x > 0 &&
                                             level.run.engine().time().now > 3; }, 10));
    EXPECT_NEAR(level.car().position().y, y, 1e-4f) << "it came round again at the same height";
    EXPECT_EQ(level.engineSounds(), 1) << "the engine sound plays at once, then every 18 s";
    level.run.seconds(18);
    EXPECT_EQ(level.engineSounds(), 2);

    // The 5 drops once, just after the car has passed the middle: the car drives on until
    // its next pass left of x = -4, and a press on it does nothing until then.
    ASSERT_TRUE(level.run.until([&] { return level.carX() > 0 && level.carX() < 1; }, 7));
    level.run.tap("digit.5");
    auto& digit = level.run.obj("digit.5");
    ASSERT_TRUE(level.run.until([&] { return digit.get<eng::Body>()->gravityScale() == 0 && digit.position().y < 0; }, 2));
    eng::Vec2 landed = digit.position().xy();
    level.run.tapAt(level.run.screenOfWorld(landed));   // pressed again where it lies: nothing
    level.run.frames(10);
    EXPECT_NEAR(digit.position().y, landed.y, 1e-4f) << "it stays where it landed";
    EXPECT_GT(level.velocity().x, 3.9f);
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "still driving after the 5 has landed";
}

TEST(Gs41, TheCarSlowsIntoZeroWithoutPassingItAndFallsSilent) {
    Gs41 level;
    level.run.tap("digit.5");
    ASSERT_TRUE(level.run.until([&] { return level.velocity().x < 3.9f; }, 10)) << "the stop begins";
    float before = level.carX();
    EXPECT_LT(before, 0);
    bool passed = false;
    level.run.until([&] {
        passed = passed || level.carX() > 0;
        return level.velocity().x == 0;
    }, 10);
    EXPECT_FALSE(passed);
    EXPECT_GT(level.carX(), -0.1f);
    EXPECT_TRUE(level.soundCut());
    int heard = level.engineSounds();
    level.run.seconds(20);
    EXPECT_EQ(level.engineSounds(), heard) << "no engine sound once it has stopped";
    level.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

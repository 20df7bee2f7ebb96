// Level 1 (scene GS1), the car and the stone: the finish sign's turn-over at any frame
// rate, the presses that must do nothing, the stone's drag, the crash, and the car's exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_games.h"
#include "engine/components.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Gs1 {
    harness::LevelRun run;
    explicit Gs1(float frameSeconds = 1.f / 60.f) : run(levels::gs1, {.frameSeconds = frameSeconds}) {}
    eng::GameObject& obj(const std::string& name) { return run.obj(name); }
    eng::Vec2 at(const std::string& name) { return obj(name).anchoredPosition(); }
    eng::Vec2 velocity(const std::string& name) { return obj(name).get<eng::Body>()->velocity(); }
    float carX() {
        eng::GameObject* car = run.find("car");
        return car ? car->anchoredPosition().x : 1e9f;
    }
    int plays(const std::string& clip) {
        auto heard = run.audio().audiblePlays();
        return int(std::count(heard.begin(), heard.end(), clip));
    }
    // Moves the held pointer to a canvas point.
    void pointerTo(eng::Vec2 canvas) {
        run.pointerMove(run.screenOfWorld(canvas / 100));
        run.frames(2);
    }
    // Starts the car and holds the stone high until the car is past it.
    void driveUnderTheStone() {
        run.tap("car");
        run.press("stone");
        pointerTo({100, 150});
        ASSERT_TRUE(run.until([&] { return carX() > 340; }));
        run.release();
    }
};

}  // namespace

// The sign closes, swaps to the trophy and opens again. Its x-scale stays within 0..1 in
// every frame, also when the frame that passes the middle overshoots it and the frames
// after it are short (here a header panel slows time to 0.02 right then): no mirrored
// sign. It ends at 1 with the trophy at its native size.
TEST(Gs1Level, TheSignTurnsOverWithoutAMirroredFrame) {
    for (float frame : {1 / 60.f, 0.07f, 0.1f}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Gs1 level(frame);
        level.driveUnderTheStone();
        eng::GameObject& sign = level.obj("btn.win");
        auto* image = sign.get<eng::Image>();
        bool turned = false;
        auto scaleIsSound = [&] {
            float sx = sign.localScale().x;
            EXPECT_TRUE(std::isfinite(sx) && sx >= 0 && sx <= 1) << "scale " << sx;
            turned = turned || sx < 1;
        };
        ASSERT_TRUE(level.run.until([&] { scaleIsSound(); return image->sprite == "i/1_finish_win"; }, 4));
        level.run.engine().time().scale = 0.02f;
        for (int i = 0; i < 10; ++i) {
            level.run.frames(1);
            scaleIsSound();
        }
        level.run.engine().time().scale = 1;
        EXPECT_TRUE(level.run.until([&] { scaleIsSound(); return sign.localScale().x == 1; }, 2));
        EXPECT_TRUE(turned);
        EXPECT_EQ(sign.rectSize(), (eng::Vec2{240, 200}));
    }
}

TEST(Gs1Level, PressesThatDoNothing) {
    Gs1 level;
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the finish before the car is through";

    ControlGames::inStatus = ControlGames::GAMES_PAUSE;
    level.run.tap("car");
    level.run.seconds(0.5f);
    EXPECT_EQ(level.velocity("car").x, 0) << "a car pressed outside play stays put";
    EXPECT_EQ(level.plays("gs1_horn"), 0);
    ControlGames::inStatus = ControlGames::GAMES_PLAY;

    level.run.tap("car");
    level.run.frames(5);
    level.run.tap("car");
    EXPECT_EQ(level.plays("gs1_horn"), 1) << "a second press on the driving car";
    EXPECT_NEAR(level.velocity("car").x, 3, 0.01f);
}

// The stone keeps to its column and never goes below where it lay; once let go it falls
// back into the road, also when the level ended while it was held.
TEST(Gs1Level, TheStoneRisesOnItsColumnAndFallsWhenLetGo) {
    Gs1 level;
    eng::Vec2 start = level.at("stone");
    level.run.press("stone");
    level.pointerTo({400, 120});
    EXPECT_NEAR(level.at("stone").x, start.x, 0.5f) << "a sideways pull only lifts it";
    EXPECT_NEAR(level.at("stone").y, 120, 0.5f);
    level.pointerTo({100, -500});
    EXPECT_NEAR(level.at("stone").y, 120, 0.5f) << "a pull below its start leaves it where it is";
    level.run.seconds(1);
    EXPECT_NEAR(level.at("stone").y, 120, 0.5f) << "held, it does not fall";

    ControlGames::inStatus = ControlGames::GAMES_WIN;
    level.run.release();
    level.run.seconds(1.5f);
    EXPECT_NEAR(level.at("stone").y, start.y, 3) << "let go, it lies in the road again";
    EXPECT_NEAR(level.at("stone").x, start.x, 0.5f);
}

// Left in the road, the stone stops the car: a bang, the loss, a roll back at 3 units a
// second for 1 s, and then the car stands still for good.
TEST(Gs1Level, ACrashRollsTheCarBackAndStopsIt) {
    Gs1 level;
    level.run.tap("car");
    ASSERT_TRUE(level.run.until([] { return ControlGames::inStatus == ControlGames::GAMES_LOSE; }, 4));
    EXPECT_EQ(level.plays("gs1_crash"), 1);
    EXPECT_NE(level.run.find("crash"), nullptr);
    level.run.frames(1);
    EXPECT_NEAR(level.velocity("car").x, -3, 0.01f);
    float crashX = level.carX();
    level.run.seconds(1.2f);
    EXPECT_NEAR(level.velocity("car").x, 0, 0.01f);
    EXPECT_NEAR(level.carX(), crashX - 300, 20) << "rolled back about 3 units";
    level.run.seconds(1.2f);
    EXPECT_NEAR(level.velocity("car").x, 0, 0.01f) << "no drive step after the crash";
    EXPECT_EQ(level.run.find("crash"), nullptr) << "the bang cleans itself up";
}

// Through the finish the car drives into the tunnel and is removed beyond x = 1000; the
// sign still wins afterwards.
TEST(Gs1Level, TheCarLeavesThroughTheTunnelAndTheSignStillWins) {
    Gs1 level;
    level.driveUnderTheStone();
    ASSERT_TRUE(level.run.until([&] { return level.run.find("car") == nullptr; }, 6));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    level.run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

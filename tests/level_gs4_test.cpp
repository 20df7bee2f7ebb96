// Level 4, the doorbell: the shutter's rise, hold and fall, the bell during the motion and
// during a pause, and the win button's click.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

constexpr float kRest = -190, kTop = 20;  // the shutter's anchored y, canvas units

struct DoorbellTest : ::testing::Test {
    harness::LevelRun run{levels::gs4};
    float doorY() { return run.obj("door").anchoredPosition().y; }
    int plays(const std::string& clip) {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), clip));
    }
};

}  // namespace

TEST_F(DoorbellTest, TheShutterUncoversTheStarOnlyWhileItIsUp) {
    EXPECT_EQ(run.topAt("btn.win"), "door");
    run.tap("door");
    run.seconds(0.5f);
    EXPECT_EQ(doorY(), kRest) << "the shutter itself does nothing";

    run.tap("bell");
    EXPECT_EQ(plays("doorbell"), 1);
    ASSERT_TRUE(run.until([&] { return doorY() == kTop; }, 2)) << "stops exactly at the top";
    EXPECT_EQ(run.topAt("btn.win"), "btn.win");
    run.seconds(0.15f);
    EXPECT_EQ(doorY(), kTop) << "holds at the top for 0.2 s";
    run.seconds(0.1f);
    EXPECT_LT(doorY(), kTop);
    ASSERT_TRUE(run.until([&] { return doorY() == kRest; }, 2)) << "comes to rest exactly at the bottom";
    run.seconds(0.3f);
    EXPECT_EQ(doorY(), kRest);
    EXPECT_EQ(run.topAt("btn.win"), "door");
}

TEST_F(DoorbellTest, RingingAgainDuringTheMotionRingsButDoesNotSendItBackUp) {
    run.tap("bell");
    ASSERT_TRUE(run.until([&] { return doorY() == kTop; }, 2));
    ASSERT_TRUE(run.until([&] { return doorY() < kTop - 30; }, 2));  // falling now
    float y = doorY();
    run.tap("bell");
    EXPECT_EQ(plays("doorbell"), 2);
    EXPECT_LT(doorY(), y) << "keeps falling";
    EXPECT_TRUE(run.until([&] { return doorY() == kRest; }, 1.5f));
}

TEST_F(DoorbellTest, APauseFreezesTheShutterAndSilencesTheBell) {
    run.tap("bell");
    run.seconds(0.5f);
    run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    float y = doorY();
    run.obj("bell").get<eng::Button>()->click();  // the panel covers the bell; press it anyway
    run.seconds(1);
    EXPECT_EQ(doorY(), y);
    EXPECT_EQ(plays("doorbell"), 1);
    run.tap("pause.resume");
    run.seconds(0.25f);
    EXPECT_GT(doorY(), y) << "rises on from where it stopped";
    EXPECT_LT(doorY(), y + 120 * 0.3f);
}

TEST_F(DoorbellTest, TheStarClicksOnEveryPressButWinsOnce) {
    levels::gs4.solve(run);
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    run.tap("btn.win");  // the shutter stays up once the level is won
    EXPECT_EQ(plays("click"), 2);
    EXPECT_EQ(plays("pass"), 1);
}

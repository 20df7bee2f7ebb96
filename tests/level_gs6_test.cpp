// Level 6, the train: the push, the sound cut a second after it started, and the star
// behind the train.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Pushes the train by touch and follows its speed, its sound and what lies on top of the win
// button. Sounds are judged from the recorded audio events, which are cleared before each test so
// that nothing from the level's start is counted. Touching the train sets it rolling until the
// star behind it can be pressed.
struct TrainTest : ::testing::Test {
    harness::LevelRun run{levels::gs6};
    int source = 0;
    void SetUp() override {
        source = run.obj("ControlAudioS").get<eng::AudioSource>()->sourceId();
        run.audio().clear();
    }
    int trainSounds() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "train"));
    }
    bool cut() {
        // Only a stop on the level's own sound source counts. The events stay recorded, so once
        // this is true it remains true until they are cleared.
        for (auto& ev : run.audio().events)
            if (ev.kind == eng::RecordingAudioDevice::Event::Stop && ev.sourceId == source) return true;
        return false;
    }
    eng::Vec2 velocity() { return run.obj("train").get<eng::Body>()->velocity(); }
};

}  // namespace

TEST_F(TrainTest, TouchesWithinASecondGiveOneSoundCutASecondAfterTheFirst) {
    EXPECT_EQ(run.topAt("btn.win"), "train");
    double start = run.engine().time().now;
    for (int i = 0; i < 3; ++i) {
        run.tap("train");
        // The speed is set and not added to: three touches still give 3, not 9.
        EXPECT_NEAR(velocity().x, 3, 1e-4) << "touch " << i;
        EXPECT_NEAR(velocity().y, 0, 1e-4) << "touch " << i;
        run.seconds(0.25f);
    }
    EXPECT_EQ(trainSounds(), 1);
    ASSERT_TRUE(run.until([&] { return cut(); }, 1));
    // The touches came about 0.25 s apart. A timer restarted by each of them would cut the sound
    // near 1.5 s instead of 1.
    EXPECT_NEAR(run.engine().time().now - start, 1.0, 0.05) << "the press frame plus one second";
    run.tap("train");
    EXPECT_EQ(trainSounds(), 2) << "a touch after the cut starts the sound again";
}

TEST_F(TrainTest, TheStarShowsOnceTheTrainHasRolledClear) {
    run.seconds(1);
    EXPECT_EQ(run.topAt("btn.win"), "train") << "the train waits until it is touched";
    run.tap("train");
    ASSERT_TRUE(run.until([&] { return run.topAt("btn.win") == "btn.win"; }, 2));
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "uncovering it is not the win";
    // At 3 units a second this adds about 15 units to the distance already rolled.
    run.seconds(5);
    EXPECT_GT(run.obj("train").position().x, 9.6f + 5) << "gone off the right edge";
    run.tap("btn.win");
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

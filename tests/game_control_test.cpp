// The game control: status rules, the pass sound, touch marks and the win bursts.
#include <gtest/gtest.h>

#include "core/control_games.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"

namespace {

// Each test gets a fresh Run whose scene holds a camera and a ControlGames. In place of real
// effects, the touch hook and the four burst makers just tag the object they are handed, so tests
// can count marks and bursts by tag.
struct GameControlTest : ::testing::Test {
    harness::Run run;
    ControlGames* games = nullptr;
    void SetUp() override {
        run.engine().registerScene("GSTest", [this](eng::Engine& e) {
            e.create("camera").add<eng::Camera>();
            games = e.create("ControlGames").add<ControlGames>();
            games->mTouch = [](eng::GameObject& o) { o.tag = "touch"; };
            for (int i = 0; i < 4; ++i)
                games->arrExplo.push_back([i](eng::GameObject& o) { o.tag = "burst" + std::to_string(i); });
        });
        run.load("GSTest");
        run.frames(1);
    }
    // Counts plays heard since the recording was last cleared, so a caller that wants one case's
    // sounds must clear it first.
    int passSounds() {
        auto plays = run.audio().audiblePlays();
        return int(std::count(plays.begin(), plays.end(), "pass"));
    }
};

}  // namespace

TEST_F(GameControlTest, StartingALevelPublishesTheControlAndPlays) {
    EXPECT_EQ(ControlGames::mGames, games);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
}

// The cases share one scene, so status and recorded sounds are put back before each. For reports w
// then l, the win sets GAMES_WIN and plays one pass, and the later loss changes neither.
TEST_F(GameControlTest, OnlyTheFirstReportCounts) {
    struct Case { const char* name; std::vector<char> reports; int status; int passes; };
    for (const Case& c : std::vector<Case>{
             {"two wins in a frame", {'w', 'w'}, ControlGames::GAMES_WIN, 1},
             {"loss after a win", {'w', 'l'}, ControlGames::GAMES_WIN, 1},
             {"win after a loss", {'l', 'w'}, ControlGames::GAMES_LOSE, 0},
             {"win while a panel is open", {'p', 'w'}, ControlGames::GAMES_PAUSE, 0},
         }) {
        ControlGames::inStatus = ControlGames::GAMES_PLAY;
        run.audio().clear();
        for (char r : c.reports) {
            if (r == 'w') games->sendGameWin();
            if (r == 'l') games->sendGameLose();
            if (r == 'p') ControlGames::inStatus = ControlGames::GAMES_PAUSE;
        }
        EXPECT_EQ(ControlGames::inStatus, c.status) << c.name;
        EXPECT_EQ(passSounds(), c.passes) << c.name;
    }
}

TEST_F(GameControlTest, APressLeavesATouchMarkOnlyAtFullSpeed) {
    // The screen centre (960, 540) is the world origin at 100 pixels per unit, so an offset of
    // (100, 50) lands at (1.0, 0.5).
    run.tapAt({960 + 100, 540 + 50});
    auto marks = run.engine().findAllWithTag("touch");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->position().x, 1.0f, 1e-4);
    EXPECT_NEAR(marks[0]->position().y, 0.5f, 1e-4);
    // Slowed time stands for a game that is not at full speed: the tap adds nothing and the count
    // stays at 1.
    run.engine().time().scale = 0.02f;
    run.tapAt({100, 100});
    EXPECT_EQ(run.engine().findAllWithTag("touch").size(), 1u);
    run.engine().time().scale = 1;
    games->sendGameWin();
    run.tapAt({100, 100});
    EXPECT_EQ(run.engine().findAllWithTag("touch").size(), 2u) << "the mark itself goes away after a win";
}

TEST_F(GameControlTest, WinBurstsLandOnWholeUnitsInsideTheScreen) {
    std::set<int> xs, ys, kinds;
    // With 600 draws, missing one of twelve columns or eight rows is very unlikely, so both
    // extremes of each range can be checked exactly. The run's fixed seed keeps the outcome
    // repeatable.
    for (int i = 0; i < 600; ++i) games->bornEffectWin();
    for (int k = 0; k < 4; ++k) {
        for (auto* o : run.engine().findAllWithTag("burst" + std::to_string(k))) {
            kinds.insert(k);
            xs.insert(int(o->position().x));
            ys.insert(int(o->position().y));
            EXPECT_EQ(o->position().x, std::round(o->position().x));
        }
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(*xs.begin(), -6);
    EXPECT_EQ(*xs.rbegin(), 5);
    EXPECT_EQ(*ys.begin(), -4);
    EXPECT_EQ(*ys.rbegin(), 3);
}

TEST_F(GameControlTest, StopEffectWinCancelsPendingCallsAndSendSceneGoesToTheMenu) {
    int n = 0;
    // Replacing the operation with a counter shows whether a cancelled call still fires. Half a
    // second outlasts both delays, 0.2 and 0.4.
    games->defineOp("bornEffectWin", [&] { ++n; });
    games->invoke("bornEffectWin", 0.2f);
    games->invoke("bornEffectWin", 0.4f);
    games->stopEffectWin();
    run.seconds(0.5f);
    EXPECT_EQ(n, 0);
    games->sendScene();
    // The scene name is read after a frame has run, giving the requested change time to happen.
    run.frames(1);
    EXPECT_EQ(run.engine().sceneName(), "SceneMenu");
}

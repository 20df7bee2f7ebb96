// A loss is always seen: once a level is lost, "Try again!" stays in view until the replay,
// which comes 3 s later. No header panel opens over it, whatever the player presses, and
// the level does not play on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

using CG = ControlGames;

std::vector<std::string> panelsShown(eng::Engine& e) {
    std::vector<std::string> out;
    for (eng::GameObject* o : e.roots())
        if (o->name.rfind("panel.", 0) == 0 && o->activeInHierarchy()) out.push_back(o->name);
    return out;
}

struct LossSeen : ::testing::TestWithParam<const level::Definition*> {};

}  // namespace

TEST_P(LossSeen, NoPanelOpensOverTheLossAndTheReplayComesOnTime) {
    const level::Definition& def = *GetParam();
    harness::LevelRun run{def};
    ControlData::mHintAmount = 3;   // the hint and skip would open their questions
    ControlData::mSkipAmount = 3;
    run.seconds(1);
    def.lose(run);
    ASSERT_EQ(CG::inStatus, CG::GAMES_LOSE);
    run.frames(1);
    const uint64_t header = run.obj("GameHeader").id();
    ASSERT_TRUE(run.obj("header.lost").activeInHierarchy());

    // The player reaches for the header while "Try again!" shows, as one who had looked away.
    for (const char* press : {"header.hint", "header.pause", "header.skip", "header.hint"}) {
        SCOPED_TRACE(press);
        run.tap(press);
        run.frames(2);
        EXPECT_EQ(panelsShown(run.engine()), std::vector<std::string>{});
        EXPECT_TRUE(run.obj("header.lost").activeInHierarchy());
        EXPECT_EQ(eng::time().scale, 1) << "the replay's wait is not slowed";
        EXPECT_EQ(CG::inStatus, CG::GAMES_LOSE) << "the level does not play on";
    }
    // 3 s of game time after the loss (a few frames went by above) the level starts over,
    // under the ad cover's 0.2 s, with the look in view until then.
    run.seconds(2.6f);
    EXPECT_EQ(run.obj("GameHeader").id(), header);
    EXPECT_TRUE(run.obj("header.lost").activeInHierarchy());
    EXPECT_TRUE(run.until([&] { return run.obj("GameHeader").id() != header; }, 1)) << "replayed";
    run.frames(2);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_FALSE(run.obj("header.lost").activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Levels, LossSeen, ::testing::Values(&levels::gs1, &levels::gs7, &levels::gs9),
                         [](const auto& info) { return info.param->sceneName(); });

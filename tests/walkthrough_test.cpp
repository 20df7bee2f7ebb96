// Every level played to its win by its own walkthrough, through the real pointer routing,
// one test entry per level; levels that can be lost also play their tempting wrong move.
#include <gtest/gtest.h>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/level.h"
#include "tests/harness/harness.h"

namespace {

class Walkthrough : public ::testing::TestWithParam<const level::Definition*> {};

// gtest wants test names that are unique and made of letters, digits and underscores, so scene
// names have to keep to that.
std::string nameOf(const ::testing::TestParamInfo<const level::Definition*>& info) {
    return info.param->sceneName();
}

}  // namespace

TEST_P(Walkthrough, SolvesTheLevel) {
    const level::Definition& def = *GetParam();
    ASSERT_TRUE(def.solve) << def.sceneName() << " has no walkthrough";
    // A fixed seed, so that the level's random draws repeat from run to run.
    harness::LevelRun run{def, {.seed = 7}};
    const int lv = run.lv;
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    def.solve(run);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << "the walkthrough's last press reports the win";
    // GameHeader stores the win half a second after the status changes; 0.6 s covers that.
    run.seconds(0.6f);
    if (lv == 0) return;  // the template level stores nothing
    EXPECT_EQ(ControlData::getLevelStatus(lv), ControlGames::LEVEL_WIN_PERFECT);
    // The last level has no next one to unlock.
    if (lv < ControlGames::LEVEL_AMOUNT) {
        EXPECT_EQ(ControlData::getLevelStatus(lv + 1), ControlGames::LEVEL_PLAY);
    }
}

// A suite of its own, so that it can be given the losable levels alone.
class WrongMove : public Walkthrough {};

std::vector<const level::Definition*> losable() {
    std::vector<const level::Definition*> out;
    for (const level::Definition* d : level::allWithTemplate())
        if (d->lose) out.push_back(d);
    return out;
}

TEST_P(WrongMove, LosesAndReplays) {
    const level::Definition& def = *GetParam();
    harness::LevelRun run{def, {.seed = 7}};
    const int lv = run.lv;
    def.lose(run);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_LOSE);
    run.seconds(2.8f);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_LOSE) << "the replay waits 3 s";
    // 2.8 + 0.6 = 3.4 s, past the 3 s wait and the 0.2 s the cover stands before the load.
    run.seconds(0.6f);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the level was loaded again";
    EXPECT_EQ(run.engine().sceneName(), def.sceneName());
    if (lv) {
        // Level 1 reads 1 without having been won; the others read 0.
        EXPECT_EQ(ControlData::getLevelStatus(lv), lv == 1 ? 1 : 0) << "a loss records nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Walkthrough, ::testing::ValuesIn(level::allWithTemplate()), nameOf);
INSTANTIATE_TEST_SUITE_P(Levels, WrongMove, ::testing::ValuesIn(losable()), nameOf);
// losable() may return nothing, and gtest reports a parameterized test without instances as a
// failure unless told otherwise.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrongMove);

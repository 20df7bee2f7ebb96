// A new player's whole road: a fresh install starts on the start scene, opens level 1 from
// the menu, plays its walkthrough, presses next on the level-complete panel, and so on
// through every level of the table in level order, none skipped. On the way it checks the stored
// statuses, the unlocks and the rate screen's schedule; at the end, the menu shows every
// level solved.
#include <gtest/gtest.h>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/level.h"
#include "tests/harness/harness.h"
#include "ui/menu.h"

namespace {

std::string sceneOf(int lv) { return "GS" + std::to_string(ControlData::sceneOfLevel(lv)); }

}  // namespace

TEST(PlayThrough, EveryLevelInOrderFromTheMenu) {
    harness::Run run{harness::RunOptions{.seed = 11, .longLived = false}};
    eng::Engine& e = run.engine();
    run.load("SceneStart");
    run.frames(3);
    ASSERT_EQ(e.sceneName(), "SceneMenu");

    // Level 1 is opened from the menu; every later one comes from the previous one's next.
    run.tap("level.1");
    run.frames(2);

    int nexts = 0;
    std::vector<int> rateAt;
    for (int lv = 1; lv <= ControlGames::LEVEL_AMOUNT; ++lv) {
        const level::Definition* def = level::byLevel(lv);
        ASSERT_TRUE(def && def->solve) << "level " << lv << " (" << sceneOf(lv) << ") is not built";
        SCOPED_TRACE("level " + std::to_string(lv) + " (" + sceneOf(lv) + ")");
        ASSERT_EQ(e.sceneName(), sceneOf(lv));
        ASSERT_EQ(ControlGames::mLevel, lv);
        ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
        EXPECT_EQ(ControlData::getLevelStatus(lv), ControlGames::LEVEL_PLAY) << "open, not yet solved";

        def->solve(run);
        ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
        run.seconds(0.7f);
        EXPECT_EQ(ControlData::getLevelStatus(lv), ControlGames::LEVEL_WIN_PERFECT);
        if (lv == ControlGames::LEVEL_AMOUNT) break;
        EXPECT_EQ(ControlData::getLevelStatus(lv + 1), ControlGames::LEVEL_PLAY);

        // Next; it may lead to the rate screen first, which goes on to the next level when left.
        run.tap("gameover.next");
        ++nexts;
        run.seconds(0.5f);
        if (e.sceneName() == "SceneRate") {
            rateAt.push_back(nexts);
            run.tap("rate.leave");
            run.frames(2);
        }
    }
    EXPECT_EQ(rateAt, (std::vector<int>{4, 10, 19, 31, 46})) << "the rate screen comes on the 4th, 10th, 19th, 31st and 46th next";

    // The menu shows every level solved, on every page.
    ASSERT_TRUE(e.loadScene("SceneMenu"));
    run.frames(2);
    for (int lv = 1; lv <= ControlGames::LEVEL_AMOUNT; ++lv) {
        auto* btn = run.obj("level." + std::to_string(lv)).get<MenuBtn>();
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->mIcBig->sprite, "ui/level_solved") << lv;
        EXPECT_EQ(ControlData::getLevelStatus(lv), ControlGames::LEVEL_WIN_PERFECT) << lv;
    }
    const std::string all = std::to_string(ControlGames::LEVEL_AMOUNT);
    EXPECT_EQ(run.comp<eng::Text>("menu.progress").text, all + " / " + all) << "all solved";
}

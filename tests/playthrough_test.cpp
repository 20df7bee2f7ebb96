// A new player's whole road: a fresh install starts on the start scene, opens level 1 from
// the menu, plays its walkthrough, presses next on the level-complete panel, and so on
// through all 52 levels, in level order, and ends on a menu that shows them all solved. (A
// build that lacks a level fails it; the level after the missing one is then reached as a
// skip would reach it, so the rest is still played.) On the way it checks the stored
// statuses, the unlocks and the rate screen's schedule.
#include <gtest/gtest.h>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/level.h"
#include "tests/harness/harness.h"
#include "ui/menu.h"

namespace {

const level::Definition* builtLevel(int lv) {
    const level::Definition* d = level::byScene(ControlData::sceneOfLevel(lv));
    return d && d->solve ? d : nullptr;
}

std::string sceneOf(int lv) { return "GS" + std::to_string(ControlData::sceneOfLevel(lv)); }

}  // namespace

TEST(PlayThrough, EveryBuiltLevelInOrderFromTheMenu) {
    harness::Run run{harness::RunOptions{.seed = 11, .longLived = false, .dataDir = {}}};
    eng::Engine& e = run.engine();
    run.load("SceneStart");
    run.frames(3);
    ASSERT_EQ(e.sceneName(), "SceneMenu");

    int nexts = 0, played = 0;
    std::vector<int> rateAt;
    auto fromMenu = [&](int lv) {
        if (e.sceneName() != "SceneMenu") {
            ASSERT_TRUE(e.loadScene("SceneMenu"));
            run.frames(2);
        }
        ASSERT_EQ(e.sceneName(), "SceneMenu");
        for (int page = 0; page < (lv - 1) / 24; ++page) {
            run.tap("menu.next");
            run.seconds(0.6f);
        }
        run.tap("level." + std::to_string(lv));
        run.frames(2);
    };

    for (int lv = 1; lv <= ControlGames::LEVEL_AMOUNT; ++lv) {
        const level::Definition* def = builtLevel(lv);
        if (!def) continue;
        SCOPED_TRACE("level " + std::to_string(lv) + " (" + sceneOf(lv) + ")");
        ASSERT_GE(ControlData::getLevelStatus(lv), ControlGames::LEVEL_PLAY) << "reachable by now";
        if (e.sceneName() != sceneOf(lv)) fromMenu(lv);
        ASSERT_EQ(e.sceneName(), sceneOf(lv));
        ASSERT_EQ(ControlGames::mLevel, lv);
        ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

        def->solve(run);
        ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
        run.seconds(0.7f);
        EXPECT_EQ(ControlData::getLevelStatus(lv), ControlGames::LEVEL_WIN_PERFECT);
        ++played;
        if (lv == ControlGames::LEVEL_AMOUNT) break;
        EXPECT_GE(ControlData::getLevelStatus(lv + 1), ControlGames::LEVEL_PLAY);

        // Next; it may lead to the rate screen first. Onto a level not built yet it is not
        // taken (and not counted towards the rate screen): the player stays on this level.
        run.tap("gameover.next");
        if (builtLevel(lv + 1)) ++nexts;
        run.seconds(0.5f);
        if (e.sceneName() == "SceneRate") {
            rateAt.push_back(nexts);
            run.tap("rate.leave");
            run.frames(2);
        }
        // The next level is not built yet: skip it as a skip would, then on from the menu.
        if (!builtLevel(lv + 1)) {
            EXPECT_EQ(e.sceneName(), sceneOf(lv));
            EXPECT_EQ(ControlGames::mLevel, lv);
            int k = lv + 1;
            for (; k <= ControlGames::LEVEL_AMOUNT && !builtLevel(k); ++k) {
                ControlData::setLevelStatusSkip(k);
                ControlData::setLevelUnlock(k + 1);
            }
        }
    }
    EXPECT_EQ(played, int(level::all().size()));
    EXPECT_EQ(played, ControlGames::LEVEL_AMOUNT) << "every level is built and played, none skipped";
    std::vector<int> expected;
    for (int n = 4, gap = 6; n <= nexts; n += gap, gap += 3) expected.push_back(n);
    EXPECT_EQ(rateAt, expected) << "the rate screen comes on the 4th next, then 6, 9, 12, 15 … nexts later";

    // The menu shows every played level solved.
    ASSERT_TRUE(e.loadScene("SceneMenu"));
    run.frames(2);
    for (int lv = 1; lv <= ControlGames::LEVEL_AMOUNT; ++lv) {
        if (!builtLevel(lv)) continue;
        auto* btn = run.obj("level." + std::to_string(lv)).get<MenuBtn>();
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->mIcBig->sprite, "ui/level_solved") << lv;
    }
    EXPECT_EQ(run.comp<eng::Text>("menu.progress").text, "52 / 52") << "all solved";
}

// The end of the game: winning the last unsolved level (or the last level, once every level
// is solved) dresses the level-complete panel as the end of the game, with the tally of
// levels solved without help; the menu then shows the game as complete.
#include <gtest/gtest.h>

#include <string>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "tests/harness/harness.h"
#include "tests/harness/test_level.h"

namespace {

using CG = ControlGames;

// Every level solved, alternately without and with a hint, except `unsolved` (0: none),
// which is open.
void solveAllBut(int unsolved) {
    for (int l = 1; l <= CG::LEVEL_AMOUNT; ++l) {
        int status = l % 2 ? CG::LEVEL_WIN_PERFECT : CG::LEVEL_WIN_HINTS;
        eng::settings().setInt("pbh" + std::to_string(l), l == unsolved ? CG::LEVEL_PLAY : status);
    }
}

}  // namespace

TEST(GameEnd, TheLastUnsolvedLevelOrTheLastLevelEndsTheGame) {
    const std::string all = "All " + std::to_string(CG::LEVEL_AMOUNT) + " levels solved!";
    struct Case {
        const char* name;
        int unsolved, won;
        bool ends;
    };
    const int last = CG::LEVEL_AMOUNT;
    for (const Case& c : {
             Case{"the last unsolved level, in the middle", 30, 30, true},
             Case{"the last unsolved level, the last level", last, last, true},
             Case{"the last level again, all solved", 0, last, true},
             Case{"another level again, all solved", 0, 10, false},
             Case{"the last level, one still unsolved", 30, last, false},
         }) {
        SCOPED_TRACE(c.name);
        harness::Run run;
        harness::registerAllTestLevels(run.engine());
        solveAllBut(c.unsolved);
        // Levels solved without a hint: the odd ones (the one won just now is won cleanly).
        int clean = (CG::LEVEL_AMOUNT + 1) / 2 + (c.unsolved && c.unsolved % 2 == 0 ? 1 : 0);
        CG::mLevel = c.won;
        run.load(harness::sceneOfLevel(c.won));
        run.frames(1);
        run.tap("level.win");
        run.seconds(0.7f);
        ASSERT_TRUE(run.obj("panel.gameover").activeInHierarchy());
        EXPECT_EQ(run.obj("panel.gameover").find("card/title")->get<eng::Text>()->text, c.ends ? all : "Level complete!");
        eng::GameObject& tally = *run.obj("panel.gameover").find("card/gameover.tally");
        EXPECT_EQ(tally.activeInHierarchy(), c.ends);
        if (c.ends) {
            EXPECT_EQ(tally.get<eng::Text>()->text, std::to_string(clean) + " solved without a hint or a skip");
        }
    }
}

TEST(GameEnd, TheMenuShowsTheGameCompleteOnceEveryLevelIsSolved) {
    for (int unsolved : {0, 7}) {
        SCOPED_TRACE(unsolved);
        harness::Run run;
        solveAllBut(unsolved);
        run.load("SceneMenu");
        run.frames(2);
        EXPECT_EQ(run.obj("menu.complete").activeInHierarchy(), unsolved == 0);
        EXPECT_EQ(run.obj("menu.progressRoot").activeInHierarchy(), unsolved != 0);
        if (unsolved) {
            EXPECT_EQ(run.comp<eng::Text>("menu.progress").text,
                      std::to_string(CG::LEVEL_AMOUNT - 1) + " / " + std::to_string(CG::LEVEL_AMOUNT));
        }
    }
}

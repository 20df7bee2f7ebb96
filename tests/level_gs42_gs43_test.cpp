// Levels 41 and 42, the paint sums and the card suits: the patches cycle with wrap-around,
// the start pictures and the answers agree with what the hint says, and once solved the
// patches are locked and silent while the win button takes the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Runs the same two tests over both levels, with each level's differences held in one table row. A
// patch's object name is the prefix plus its index, and that index also picks its entry in the
// start and right lists. The tests tap patches and compare sprites, first round one whole cycle,
// then up to the right pictures and past them to the win.
struct Level {
    const level::Definition* def;
    const char* patch;                   // name prefix of the patches
    std::vector<std::string> start;      // what each patch shows at start
    // Pictures may repeat between patches: suit.0 and suit.1 both need i/43_black.
    std::vector<std::string> right;      // what the hint makes each patch's right picture
    int n;                               // pictures per cycle
};

const std::vector<Level>& cases() {
    static const std::vector<Level> c = {
        {&levels::gs42, "mix.", {"i/42_empty", "i/42_empty", "i/42_empty"},
         {"i/42_orange", "i/42_purple", "i/42_green"}, 6},
        {&levels::gs43, "suit.", {"i/43_red", "i/43_blue", "i/43_black", "i/43_green"},
         {"i/43_black", "i/43_black", "i/43_red", "i/43_red"}, 4},
    };
    return c;
}

std::string sprite(harness::Run& run, const std::string& name) { return run.comp<eng::Image>(name).sprite; }
int clicks(harness::Run& run) {
    auto p = run.audio().audiblePlays();
    return int(std::count(p.begin(), p.end(), "click"));
}

}  // namespace

TEST(Patches, EachPressShowsTheNextPictureAndWrapsToTheFirst) {
    for (const Level& c : cases()) {
        SCOPED_TRACE(c.def->sceneName());
        harness::LevelRun run{*c.def};
        // The prefix is made a std::string first because two char pointers cannot be added.
        const std::string p0 = std::string(c.patch) + "0";
        ASSERT_EQ(sprite(run, p0), c.start[0]);
        std::vector<std::string> seen;
        for (int k = 0; k < c.n; ++k) {
            run.tap(p0);
            seen.push_back(sprite(run, p0));
        }
        // This has to come before the sort below, which loses the order of the presses.
        EXPECT_EQ(seen.back(), c.start[0]) << c.n << " presses come round to the start";
        std::sort(seen.begin(), seen.end());
        // Sorting puts equal pictures side by side so that unique() can drop the repeats. If one
        // of six pictures came up twice, five would be left and the check would fail.
        EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), c.n) << "every picture once";
        EXPECT_EQ(clicks(run), c.n);
        EXPECT_EQ(sprite(run, std::string(c.patch) + "1"), c.start[1]) << "the other patches stay";
    }
}

TEST(Patches, TheRightPicturesUnlockTheWinButtonAndLockThePatches) {
    for (const Level& c : cases()) {
        SCOPED_TRACE(c.def->sceneName());
        harness::LevelRun run{*c.def};
        // A patch that began right would need no tap in the loop below, and the hidden win picture
        // would not be checked for it.
        for (size_t i = 0; i < c.start.size(); ++i)
            EXPECT_NE(c.start[i], c.right[i]) << "patch " << i << " starts wrong";
        EXPECT_EQ(run.comp<eng::Image>(level::kWin).color.a, 0) << "the win picture is hidden";
        run.tap(level::kWin);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "the win button checks the patches";

        for (size_t i = 0; i < c.right.size(); ++i) {
            const std::string name = c.patch + std::to_string(i);
            // At most n presses, one full cycle, so a picture that never comes up ends in the
            // failed assert below instead of an endless loop. The win picture is checked before
            // each tap, so the tap that solves the level is the only one not followed by a check
            // that it is still hidden.
            for (int k = 0; k < c.n && sprite(run, name) != c.right[i]; ++k) {
                EXPECT_EQ(run.comp<eng::Image>(level::kWin).color.a, 0) << "not solved before the last patch";
                run.tap(name);
            }
            ASSERT_EQ(sprite(run, name), c.right[i]);
        }
        EXPECT_EQ(run.comp<eng::Image>(level::kWin).color, eng::Color::white());
        EXPECT_EQ(run.comp<eng::Text>("question").color.a, 0);

        // Counted after solving, so only a sound from the locked patch could change it.
        const int before = clicks(run);
        const std::string last = c.patch + std::to_string(c.right.size() - 1);
        run.tap(last);
        EXPECT_EQ(sprite(run, last), c.right.back()) << "locked once solved";
        EXPECT_EQ(clicks(run), before) << "and silent";
        run.tap(level::kWin);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

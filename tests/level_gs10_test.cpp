// Level 10, the band: a right musician adds a note with its sound, a wrong one wipes the
// notes silently, the golden notes come with the fourth note and are the only way to win,
// and the order is a new shuffle of all four musicians at every start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

std::string musician(int i) { return "musician." + std::to_string(i); }

struct Band {
    harness::LevelRun run;
    explicit Band(uint64_t seed = 1) : run(levels::gs10, {.seed = seed}) {}
    int notesShown() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += run.obj("note." + std::to_string(i)).activeSelf();
        return n;
    }
    int notePlays() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "gs10.note"));
    }
    // The musicians in the order they play, found by trying each in turn.
    std::vector<int> order() {
        std::vector<int> known;
        while (known.size() < 4) {
            for (int m = 0; m < 4; ++m) {
                if (std::count(known.begin(), known.end(), m)) continue;
                run.tap(musician(m));
                if (notesShown() > int(known.size())) {
                    known.push_back(m);
                    break;
                }
                for (int k : known) run.tap(musician(k));
            }
        }
        return known;
    }
};

}  // namespace

TEST(Band, RightMusiciansAddNotesAndAWrongOneWipesThemSilently) {
    std::vector<int> order;
    {
        Band b;
        order = b.order();
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u) << "every musician plays one note";
        EXPECT_TRUE(b.run.obj(level::kWin).activeSelf()) << "the fourth note brings the golden notes";
    }
    Band again;   // the same seed draws the same order
    again.run.tap(musician(order[0]));
    again.run.tap(musician(order[1]));
    EXPECT_EQ(again.notesShown(), 2);
    EXPECT_EQ(again.notePlays(), 2);
    again.run.tap(musician(order[3]));
    EXPECT_EQ(again.notesShown(), 0);
    EXPECT_EQ(again.notePlays(), 2) << "a wrong musician makes no sound";
    EXPECT_FALSE(again.run.obj(level::kWin).activeSelf());
    again.run.tap(musician(order[0]));
    EXPECT_EQ(again.notesShown(), 1) << "the order starts over from its first note";
}

TEST(Band, TheGoldenNotesAreOutOfReachUntilTheLastNoteAndLaterPressesAreIgnored) {
    Band b;
    eng::Vec2 at = b.run.screenOf(level::kWin);
    EXPECT_FALSE(b.run.obj(level::kWin).activeInHierarchy());
    b.run.tapAt(at);
    b.run.seconds(0.2f);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);

    b.order();
    int plays = b.notePlays();
    for (int m = 0; m < 4; ++m) b.run.tap(musician(m));   // past the end of the answer
    EXPECT_EQ(b.notesShown(), 4) << "after the reveal no press wipes";
    EXPECT_TRUE(b.run.obj(level::kWin).activeSelf());
    EXPECT_EQ(b.notePlays(), plays) << "nor plays";
    b.run.tap(level::kWin);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
}

TEST(Band, APressUnderAnOpenPanelDoesNothing) {
    Band b;
    b.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    for (int m = 0; m < 4; ++m) b.run.obj(musician(m)).get<eng::Button>()->click();   // as if a press got through
    EXPECT_EQ(b.notesShown(), 0);
    EXPECT_EQ(b.notePlays(), 0);
}

TEST(Band, EachStartShufflesTheOrder) {
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 6; ++seed) orders.insert(Band(seed).order());
    EXPECT_GT(orders.size(), 1u);
}
